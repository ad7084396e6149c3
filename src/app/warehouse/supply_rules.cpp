/*
 * Turns a supply order, or the draft of a new one, into the numbers and texts the page shows and
 * the JSON it sends. The functions keep no state: those that need the clock take `now` from the
 * caller, so views given the same moment agree on a date that does not read. The details rows are
 * put together from the same small helpers the table cells use. For a new order
 * supply_draft_problem comes first, since supply_payload checks nothing itself.
 */
#include "app/warehouse/supply_rules.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "app/terminal/receipt.h"
#include "app/terminal/sale_texts.h"
#include "app/ui/money_text.h"

namespace vendello::app {

namespace {

const QString kShownTime = QStringLiteral("dd.MM.yyyy HH:mm");

}  // namespace

QDateTime supply_moment(const std::string& stored, const QDateTime& now) {
    // 26 characters hold a date, a separator, the time, a dot and six fraction digits (10 + 1 + 8
    // + 1 + 6), so a zone suffix after them is cut off before the text is read.
    const QString text = QString::fromStdString(stored).left(26);
    return read_stored_time(text).value_or(now);
}

double supply_sum(const backend::SupplyOut& order) {
    return order.total != 0 ? order.total : order.qty * order.purchase_price;
}

QString supply_qty(double qty) {
    return quantity_text(qty) + QStringLiteral(" шт");
}

bool supply_pending(const backend::SupplyOut& order) {
    // A status other than "pending" counts as accepted; the labels, the table's badge and its
    // accept button all hang on this one test.
    return order.status == "pending";
}

QString supply_status_short(const backend::SupplyOut& order) {
    return supply_pending(order) ? QStringLiteral("Ожидает") : QStringLiteral("Принят");
}

QString supply_product(const backend::SupplyOut& order, const QString& fallback) {
    const QString name = QString::fromStdString(order.product_name).trimmed();
    return name.isEmpty() ? fallback : name;
}

int supply_card_columns(int viewport_width, int page_width) {
    const int available = viewport_width < kSupplyCardWidth ? page_width - 48 : viewport_width;
    if (available <= 0) {
        return 4;
    }
    // The last card has no gap after it, so one gap is added before dividing: 995 px gives 1007 /
    // 252 = 3 cards, 996 px gives 4. A width below one card would divide to 0 and is raised to 1.
    return std::max(1, (available + kSupplyCardSpacing) / (kSupplyCardWidth + kSupplyCardSpacing));
}

std::vector<std::pair<QString, QString>> supply_details(const backend::SupplyOut& order,
                                                        const QDateTime& now) {
    const auto text = [](const std::optional<std::string>& value) {
        return value ? QString::fromStdString(*value) : QString();
    };
    QString accepted = QStringLiteral("—");
    if (order.accepted_at) {
        accepted = supply_moment(*order.accepted_at, now).toString(kShownTime);
    }
    return {
        {QStringLiteral("Статус"), supply_status_short(order)},
        {QStringLiteral("Дата"), supply_moment(order.created_at, now).toString(kShownTime)},
        {QStringLiteral("Категория"), text(order.category)},
        {QStringLiteral("Поставщик"), text(order.supplier)},
        {QStringLiteral("Кол-во"), supply_qty(order.qty)},
        {QStringLiteral("Закупка"), signed_money_text(order.purchase_price)},
        {QStringLiteral("Продажа"),
         order.sale_price == 0 ? QStringLiteral("—") : signed_money_text(order.sale_price)},
        {QStringLiteral("Сумма"), signed_money_text(supply_sum(order))},
        {QStringLiteral("Принят"), accepted},
    };
}

QString supply_accepted_text(const backend::SupplyOut& accepted) {
    const QString category = accepted.category && !accepted.category->empty()
                                 ? QString::fromStdString(*accepted.category)
                                 : QStringLiteral("категорию");
    return QStringLiteral("Товар принят и добавлен на склад в категорию «%1».").arg(category);
}

std::optional<QString> supply_draft_problem(const SupplyDraft& draft) {
    if (draft.product_name.trimmed().isEmpty()) {
        return QStringLiteral("Укажите название товара.");
    }
    if (!draft.category_id) {
        return QStringLiteral("Выберите категорию склада.");
    }
    // An order with a purchase price of 0 passes without an account, as there is nothing to
    // charge.
    if (!draft.account_id && draft.purchase_price > 0) {
        return QStringLiteral("Выберите счёт списания.");
    }
    return std::nullopt;
}

nlohmann::json supply_payload(const SupplyDraft& draft) {
    // An unset category still goes out, as null, while the keys of an unset supplier or account
    // are left out below.
    nlohmann::json out{
        {"product_name", draft.product_name.trimmed().toStdString()},
        {"category_id", draft.category_id ? nlohmann::json(*draft.category_id) : nlohmann::json()},
        {"qty", draft.qty},
        {"purchase_price", draft.purchase_price},
        {"sale_price", draft.sale_price == 0 ? draft.purchase_price : draft.sale_price},
    };
    if (draft.supplier_id) {
        out["supplier_id"] = *draft.supplier_id;
    }
    if (draft.account_id) {
        out["account_id"] = *draft.account_id;
    }
    return out;
}

}  // namespace vendello::app
