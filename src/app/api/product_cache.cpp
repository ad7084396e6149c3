#include "app/api/product_cache.h"

#include "app/api/api_client.h"

namespace vendello::app {

namespace {

std::vector<Product>& products_cache() {
    static std::vector<Product> products;
    return products;
}

QStringList& categories_cache() {
    static QStringList categories{QString::fromUtf8(kAllCategories)};
    return categories;
}

QString text_of(const Json& row, const char* key) {
    const auto it = row.find(key);
    if (it == row.end() || it->is_null()) {
        return {};
    }
    if (it->is_string()) {
        return QString::fromStdString(it->get<std::string>());
    }
    return QString::fromStdString(it->dump());
}

double number_of(const Json& row, const char* key) {
    const auto it = row.find(key);
    return it != row.end() && it->is_number() ? it->get<double>() : 0.0;
}

bool flag_of(const Json& row, const char* key) {
    const auto it = row.find(key);
    if (it == row.end()) {
        return false;
    }
    if (it->is_boolean()) {
        return it->get<bool>();
    }
    return it->is_number() && it->get<double>() != 0;
}

Product product_from_row(const Json& row) {
    Product p;
    p.id = text_of(row, "id");
    p.name = text_of(row, "name");
    p.sku = text_of(row, "sku");
    p.price = number_of(row, "sale_price");
    p.category = text_of(row, "category");
    if (p.category.isEmpty()) {
        p.category = QStringLiteral("Без категории");
    }
    p.unit = text_of(row, "unit");
    if (p.unit.isEmpty()) {
        p.unit = QStringLiteral("шт");
    }
    p.stock = number_of(row, "stock");
    p.is_service = flag_of(row, "is_service");
    p.purchase_price = number_of(row, "purchase_price");
    p.barcode = text_of(row, "barcode");
    return p;
}

}  // namespace

const std::vector<Product>& reload_products_from_api() {
    try {
        const Json rows = get_api()->products();
        if (!rows.is_array()) {
            return products_cache();
        }
        std::vector<Product> loaded;
        loaded.reserve(rows.size());
        for (const Json& row : rows) {
            if (row.is_object()) {
                loaded.push_back(product_from_row(row));
            }
        }
        products_cache() = std::move(loaded);
    } catch (const std::exception&) {
        return products_cache();
    }
    reload_categories_from_api();
    return products_cache();
}

const QStringList& reload_categories_from_api() {
    try {
        const Json rows = get_api()->categories();
        if (!rows.is_array()) {
            return categories_cache();
        }
        QStringList names{QString::fromUtf8(kAllCategories)};
        for (const Json& row : rows) {
            if (!row.is_object()) {
                continue;
            }
            const QString name = text_of(row, "name").trimmed();
            if (!name.isEmpty() && !names.mid(1).contains(name)) {
                names.append(name);
            }
        }
        categories_cache() = names;
    } catch (const std::exception&) {
    }
    return categories_cache();
}

const std::vector<Product>& cached_products() {
    return products_cache();
}

const QStringList& cached_categories() {
    return categories_cache();
}

}  // namespace vendello::app
