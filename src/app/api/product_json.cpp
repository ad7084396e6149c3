#include "app/api/product_json.h"

namespace vendello::app {

namespace {

using Json = nlohmann::json;

bool flag_of(const Json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_boolean() && it->get<bool>();
}

}  // namespace

QString json_text(const Json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? QString::fromStdString(it->get<std::string>())
                                                 : QString();
}

double json_number(const Json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_number() ? it->get<double>() : 0.0;
}

Json product_json(const Product& p) {
    Json row{{"id", p.id.toStdString()},
             {"name", p.name.toStdString()},
             {"sku", p.sku.toStdString()},
             {"price", p.price},
             {"category", p.category.toStdString()},
             {"unit", p.unit.toStdString()},
             {"stock", p.stock},
             {"is_service", p.is_service},
             {"purchase_price", p.purchase_price},
             {"barcode", p.barcode.toStdString()},
             {"is_kit", p.is_kit}};
    if (p.category_id) {
        row["category_id"] = *p.category_id;
    }
    return row;
}

Product product_of_json(const Json& row) {
    Product p;
    p.id = json_text(row, "id");
    p.name = json_text(row, "name");
    p.sku = json_text(row, "sku");
    p.price = json_number(row, "price");
    p.category = json_text(row, "category");
    const QString unit = json_text(row, "unit");
    p.unit = unit.isEmpty() ? QStringLiteral("шт") : unit;
    p.stock = json_number(row, "stock");
    p.is_service = flag_of(row, "is_service");
    p.purchase_price = json_number(row, "purchase_price");
    p.barcode = json_text(row, "barcode");
    p.is_kit = flag_of(row, "is_kit");
    if (const auto id = row.find("category_id"); id != row.end() && id->is_number_integer()) {
        p.category_id = id->get<std::int64_t>();
    }
    return p;
}

}  // namespace vendello::app
