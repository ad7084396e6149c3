#include "app/terminal/receipt.h"

#include <algorithm>

namespace vendello::app {

double Receipt::goods_total() const {
    double total = 0;
    for (const CartItem& item : items) {
        total += item.line_total();
    }
    return total;
}

double Receipt::to_pay() const {
    return std::max(0.0, goods_total() - std::max(0.0, discount));
}

double Receipt::change() const {
    return std::max(0.0, received - to_pay());
}

bool Receipt::has_task() const {
    return std::any_of(items.begin(), items.end(),
                       [](const CartItem& item) { return is_task_id(item.product.id); });
}

bool Receipt::only_tasks() const {
    return !items.empty() && std::all_of(items.begin(), items.end(), [](const CartItem& item) {
        return is_task_id(item.product.id);
    });
}

bool Receipt::has_unavailable() const {
    return std::any_of(items.begin(), items.end(),
                       [](const CartItem& item) { return item.unavailable; });
}

AddOutcome Receipt::add(const Product& product) {
    const bool task = is_task_id(product.id);
    if (task && !items.empty() && !has_task()) {
        return AddOutcome::task_with_goods;
    }
    if (!task && has_task()) {
        return AddOutcome::goods_with_task;
    }
    const auto line = std::find_if(items.begin(), items.end(), [&product](const CartItem& item) {
        return item.product.id == product.id;
    });
    if (line != items.end()) {
        if (task) {
            return AddOutcome::task_already_there;
        }
        ++line->qty;
        return AddOutcome::grown;
    }
    items.push_back({product, 1});
    return AddOutcome::added;
}

void Receipt::remove(const QString& product_id) {
    std::erase_if(items,
                  [&product_id](const CartItem& item) { return item.product.id == product_id; });
}

void Receipt::clear() {
    items.clear();
    discount = 0;
    received = 0;
}

nlohmann::json Receipt::sale_items() const {
    nlohmann::json out = nlohmann::json::array();
    for (const CartItem& item : items) {
        const QString& id = item.product.id;
        if (is_dish_id(id)) {
            out.push_back({{"dish_id", id.mid(5).toLongLong()}, {"qty", item.qty}});
        } else {
            out.push_back({{"product_id", id.toLongLong()}, {"qty", item.qty}});
        }
    }
    return out;
}

std::optional<QString> add_refusal_text(AddOutcome outcome) {
    switch (outcome) {
        case AddOutcome::task_with_goods:
            return QStringLiteral(
                "Нельзя смешивать задачи с товарами в одном чеке.\nОформите продажу задач "
                "отдельно.");
        case AddOutcome::goods_with_task:
            return QStringLiteral(
                "В чеке уже есть задача. Оформите её продажу отдельно от товаров.");
        case AddOutcome::task_already_there:
            return QStringLiteral("Эта задача уже в чеке.");
        case AddOutcome::added:
        case AddOutcome::grown:
            break;
    }
    return std::nullopt;
}

QString sale_channel(const QString& account_name) {
    return account_name.isEmpty() ? QStringLiteral("Касса")
                                  : QStringLiteral("Касса · %1").arg(account_name);
}

}  // namespace vendello::app
