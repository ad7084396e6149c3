#include "app/terminal/till_store.h"

#include <QSet>

#include <fstream>
#include <sstream>

#include "app/api/product_json.h"
#include "backend/config/storage.h"

namespace vendello::app {

namespace {

using Json = nlohmann::json;

// Used for both writing and reading paused_at. A stamp in another format loads as an invalid date,
// though its receipt is still kept.
constexpr const char* kTimeFormat = "yyyy-MM-dd HH:mm:ss";

std::string utf8(const QString& text) {
    return text.toStdString();
}

Json receipt_json(const Receipt& receipt) {
    Json lines = Json::array();
    for (const CartItem& item : receipt.items) {
        Json line = product_json(item.product);
        line["qty"] = item.qty;
        lines.push_back(std::move(line));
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
    receipt.discount = json_number(object, "discount");
    receipt.received = json_number(object, "received");
    receipt.request_id = json_text(object, "request_id");
    const auto lines = object.find("items");
    if (lines == object.end() || !lines->is_array()) {
        return receipt;
    }
    for (const Json& line : *lines) {
        if (!line.is_object() || json_text(line, "id").isEmpty()) {
            continue;
        }
        CartItem item;
        item.product = product_of_json(line);
        const double qty = json_number(line, "qty");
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
        // The time sits beside the receipt's own keys, so receipt_of can read a paused entry as it
        // is and ignore the extra key.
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
                QDateTime::fromString(json_text(entry, "paused_at"), QLatin1String(kTimeFormat))};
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
    // Sets the flag both ways, so a product that comes back to the catalogue is cleared again.
    // With goods A and B held and a catalogue of A and C, known is {A} and B is marked; an empty
    // catalogue marks all the goods.
    for (CartItem* item : goods) {
        item->unavailable = !known.contains(item->product.id);
    }
}

}  // namespace vendello::app
