#include "app/terminal/receipt.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>
#include <QUuid>

#include <algorithm>
#include <cmath>

#include "app/devices/print_documents.h"
#include "app/terminal/sale_texts.h"
#include "app/ui/number_text.h"

namespace vendello::app {

double Receipt::goods_total() const {
    double total = 0;
    for (const CartItem& item : items) {
        total += item.line_total();
    }
    return total;
}

// A negative discount counts as none, and 600 off goods worth 500 leaves 0 to pay.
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

// all_of is true for an empty list, so emptiness is tested first.
bool Receipt::only_tasks() const {
    return !items.empty() && std::all_of(items.begin(), items.end(), [](const CartItem& item) {
        return is_task_id(item.product.id);
    });
}

bool Receipt::has_unavailable() const {
    return std::any_of(items.begin(), items.end(),
                       [](const CartItem& item) { return item.unavailable; });
}

AddOutcome Receipt::add(const Product& product, double qty) {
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
        line->qty = std::round((line->qty + qty) * 1000) / 1000;
        request_id.clear();
        return AddOutcome::grown;
    }
    // A job is sold once, whatever quantity came with it.
    items.push_back({product, task ? 1.0 : qty});
    request_id.clear();
    return AddOutcome::added;
}

void Receipt::remove(const QString& product_id) {
    std::erase_if(items,
                  [&product_id](const CartItem& item) { return item.product.id == product_id; });
    request_id.clear();
}

bool Receipt::set_qty(const QString& product_id, double qty) {
    const auto line = std::find_if(items.begin(), items.end(), [&product_id](const CartItem& item) {
        return item.product.id == product_id;
    });
    // The negated comparison refuses NaN as well as zero and negative quantities.
    if (line == items.end() || !(qty > 0)) {
        return false;
    }
    line->qty = qty;
    request_id.clear();
    return true;
}

void Receipt::set_discount(double value) {
    // Setting the same discount again keeps the key, so it does not turn a retry into a new sale.
    if (value != discount) {
        discount = value;
        request_id.clear();
    }
}

void Receipt::clear() {
    items.clear();
    discount = 0;
    received = 0;
    request_id.clear();
}

const QString& Receipt::sale_request_id() {
    if (request_id.isEmpty()) {
        request_id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    }
    return request_id;
}

nlohmann::json Receipt::sale_items() const {
    nlohmann::json out = nlohmann::json::array();
    for (const CartItem& item : items) {
        const QString& id = item.product.id;
        if (is_dish_id(id)) {
            // A dish id has five characters in front of its number; only the number is sent.
            out.push_back({{"dish_id", id.mid(5).toLongLong()}, {"qty", item.qty}});
        } else {
            out.push_back({{"product_id", id.toLongLong()}, {"qty", item.qty}});
        }
    }
    return out;
}

QString mixed_receipt_rule() {
    return QStringLiteral("Нельзя смешивать задачи с товарами в одном чеке.");
}

std::optional<QString> add_refusal_text(AddOutcome outcome) {
    switch (outcome) {
        case AddOutcome::task_with_goods:
            return mixed_receipt_rule() + QStringLiteral("\nОформите продажу задач отдельно.");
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

bool is_weighed_unit(const QString& unit) {
    static const QStringList weighed = {QStringLiteral("кг"), QStringLiteral("г"),
                                        QStringLiteral("л"), QStringLiteral("м")};
    return weighed.contains(unit.trimmed().toLower());
}

std::optional<double> parse_quantity(const QString& text, const QString& unit) {
    const std::optional<double> typed = parse_number(text);
    if (!typed) {
        return std::nullopt;
    }
    const double value = *typed;
    const double rounded = is_weighed_unit(unit) ? std::round(value * 1000) / 1000 : value;
    if (!(rounded > 0) || (!is_weighed_unit(unit) && rounded != std::floor(rounded))) {
        return std::nullopt;
    }
    return rounded;
}

// Three fixed decimals guarantee a point, so the pattern cuts only zeros after it: "10.000"
// becomes "10" and "1.500" becomes "1.5".
QString quantity_text(double qty) {
    return QString::number(std::round(qty * 1000) / 1000, 'f', 3)
        .remove(QRegularExpression(QStringLiteral("\\.?0+$")));
}

QString sale_channel(const QString& account_name) {
    // An account named "Касса" adds nothing to the till's own word.
    return sale_meta_text({QStringLiteral("Касса"), account_name});
}

PrintedSale sale_from_receipt(const Receipt& receipt, const QString& payment_type) {
    PrintedSale out;
    out.total = receipt.to_pay();
    out.discount = receipt.discount;
    out.payment_type = payment_type;
    out.status = QStringLiteral("draft");
    out.created_at = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    for (const CartItem& item : receipt.items) {
        out.items.push_back({item.product.name, static_cast<double>(item.qty), item.product.price});
    }
    return out;
}

QString receipt_lines_text(const Receipt& receipt) {
    QStringList lines;
    for (const CartItem& item : receipt.items) {
        lines << QStringLiteral("%1 × %2").arg(item.product.name, quantity_text(item.qty));
    }
    return lines.join(QStringLiteral(", "));
}

}  // namespace vendello::app
