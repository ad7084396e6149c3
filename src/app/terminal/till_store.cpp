#include "app/terminal/till_store.h"

#include <QSet>

#include <fstream>
#include <sstream>

#include "backend/config/storage.h"

namespace vendello::app {

namespace {

using Json = nlohmann::json;

constexpr const char* kTimeFormat = "yyyy-MM-dd HH:mm:ss";

std::string utf8(const QString& text) {
    return text.toStdString();
}

QString text_of(const Json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? QString::fromStdString(it->get<std::string>())
                                                 : QString();
}

double number_of(const Json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_number() ? it->get<double>() : 0.0;
}

Json receipt_json(const Receipt& receipt) {
    Json lines = Json::array();
    for (const CartItem& item : receipt.items) {
        const Product& p = item.product;
        lines.push_back({{"id", utf8(p.id)},
                         {"name", utf8(p.name)},
                         {"sku", utf8(p.sku)},
                         {"price", p.price},
                         {"category", utf8(p.category)},
                         {"unit", utf8(p.unit)},
                         {"stock", p.stock},
                         {"is_service", p.is_service},
                         {"purchase_price", p.purchase_price},
                         {"barcode", utf8(p.barcode)},
                         {"qty", item.qty}});
    }
    return {{"items", lines},
            {"discount", receipt.discount},
            {"received", receipt.received},
            {"request_id", utf8(receipt.request_id)}};
}

Receipt receipt_of(const Json& object) {
    Receipt receipt;
    if (!object.is_object()) {
        return receipt;
    }
    receipt.discount = number_of(object, "discount");
    receipt.received = number_of(object, "received");
    receipt.request_id = text_of(object, "request_id");
    const auto lines = object.find("items");
    if (lines == object.end() || !lines->is_array()) {
        return receipt;
    }
    for (const Json& line : *lines) {
        if (!line.is_object() || text_of(line, "id").isEmpty()) {
            continue;
        }
        CartItem item;
        item.product.id = text_of(line, "id");
        item.product.name = text_of(line, "name");
        item.product.sku = text_of(line, "sku");
        item.product.price = number_of(line, "price");
        item.product.category = text_of(line, "category");
        item.product.unit =
            text_of(line, "unit").isEmpty() ? QStringLiteral("шт") : text_of(line, "unit");
        item.product.stock = number_of(line, "stock");
        item.product.is_service = line.value("is_service", false);
        item.product.purchase_price = number_of(line, "purchase_price");
        item.product.barcode = text_of(line, "barcode");
        const double qty = number_of(line, "qty");
        item.qty = qty > 0 ? qty : 1;
        receipt.items.push_back(std::move(item));
    }
    return receipt;
}

}  // namespace

std::filesystem::path till_state_path() {
    return backend::app_config_path().parent_path() / "till.json";
}

void save_till_state(const TillState& state, const std::filesystem::path& path) {
    Json paused = Json::array();
    for (const PausedReceipt& entry : state.paused) {
        Json object = receipt_json(entry.receipt);
        object["paused_at"] = utf8(entry.paused_at.toString(QLatin1String(kTimeFormat)));
        paused.push_back(std::move(object));
    }
    const Json document{{"current", receipt_json(state.current)}, {"paused", paused}};
    backend::replace_file(path, document.dump(2, ' ', false));
}

TillState load_till_state(const std::filesystem::path& path) {
    TillState state;
    std::ifstream in(path);
    if (!in) {
        return state;
    }
    std::stringstream text;
    text << in.rdbuf();
    const Json document = Json::parse(text.str(), nullptr, false);
    if (!document.is_object()) {
        return state;
    }
    state.current = receipt_of(document.value("current", Json()));
    const auto paused = document.find("paused");
    if (paused != document.end() && paused->is_array()) {
        for (const Json& entry : *paused) {
            PausedReceipt kept{
                receipt_of(entry),
                QDateTime::fromString(text_of(entry, "paused_at"), QLatin1String(kTimeFormat))};
            if (!kept.receipt.empty()) {
                state.paused.push_back(std::move(kept));
            }
        }
    }
    return state;
}

void mark_unavailable(TillState& state, const std::vector<Product>& catalogue) {
    // Runs after every product reload, so the catalogue is walked only for the few goods ids
    // the till holds, and not at all when it holds none.
    std::vector<CartItem*> goods;
    const auto collect = [&goods](Receipt& receipt) {
        for (CartItem& item : receipt.items) {
            if (!is_task_id(item.product.id) && !is_dish_id(item.product.id)) {
                goods.push_back(&item);
            }
        }
    };
    collect(state.current);
    for (PausedReceipt& entry : state.paused) {
        collect(entry.receipt);
    }
    if (goods.empty()) {
        return;
    }
    QSet<QString> wanted;
    for (const CartItem* item : goods) {
        wanted.insert(item->product.id);
    }
    QSet<QString> known;
    for (const Product& product : catalogue) {
        if (wanted.contains(product.id)) {
            known.insert(product.id);
        }
    }
    for (CartItem* item : goods) {
        item->unavailable = !known.contains(item->product.id);
    }
}

}  // namespace vendello::app
