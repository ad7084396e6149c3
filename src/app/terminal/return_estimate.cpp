#include "app/terminal/return_estimate.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>

#include "app/terminal/sale_texts.h"
#include "app/ui/money_text.h"
#include "backend/wire/value_text.h"

namespace vendello::app {

using backend::kMoneyTolerance;

namespace {

// Half of 0.001, the smallest step of a three-decimal quantity, so rounding noise counts neither
// as a fraction nor as a chosen amount.
constexpr double kWholeTolerance = 0.0005;

bool on_credit(const backend::SaleOut& sale) {
    return sale.status == "credit" || sale.payment_type == "credit";
}

const backend::SaleLineOut* find_line(const backend::SaleOut& sale, std::int64_t line_id) {
    for (const backend::SaleLineOut& line : sale.items) {
        if (line.id == line_id) {
            return &line;
        }
    }
    return nullptr;
}

}  // namespace

bool has_returnable(const backend::SaleOut& sale) {
    if (sale.status == "returned") {
        return false;
    }
    // The remainders are summed before the comparison: 0 and 0.5 pass, 0 and 0.004 do not.
    double left = 0;
    for (const backend::SaleLineOut& line : sale.items) {
        left += line.returnable_qty;
    }
    return left > kMoneyTolerance;
}

QString return_sale_title(const backend::SaleOut& sale) {
    return sale_title(sale, QStringLiteral("Продажа"));
}

QString return_sale_description(const backend::SaleOut& sale) {
    QStringList parts{shown_time(sale.created_at, QDateTime::currentDateTime().toString(
                                                      QStringLiteral("dd.MM.yyyy HH:mm"))),
                      money_text(sale.total)};
    if (on_credit(sale)) {
        parts << QStringLiteral("в долг");
    }
    if (sale.client_name && !sale.client_name->empty()) {
        parts << QString::fromStdString(*sale.client_name);
    }
    if (sale.returned_amount > kMoneyTolerance) {
        parts << QStringLiteral("уже возврат %1").arg(money_text(sale.returned_amount));
    }
    return parts.join(QStringLiteral(" · "));
}

bool sale_matches_search(const backend::SaleOut& sale, const QString& search) {
    const QString needle = search.trimmed().toLower();
    if (needle.isEmpty()) {
        return true;
    }
    QString haystack = return_sale_title(sale) + QLatin1Char(' ') + return_sale_description(sale);
    for (const backend::SaleLineOut& line : sale.items) {
        haystack += QLatin1Char(' ') + QString::fromStdString(line.name);
    }
    return haystack.toLower().contains(needle);
}

std::optional<std::int64_t> sale_number_in(const QString& search) {
    // At most eighteen digits, so the conversion below cannot overflow 64 bits; a longer number is
    // treated as plain text.
    static const QRegularExpression kNumber(QStringLiteral(R"(^#?(\d{1,18})$)"));
    const QRegularExpressionMatch match = kNumber.match(search.trimmed());
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    return match.captured(1).toLongLong();
}

ReturnQtyField return_qty_field(double returnable) {
    const double maximum = std::max(0.0, returnable);
    // A remainder of 3 gives whole units with step 1, 2.5 gives three decimals with step 1, and
    // 0.4 gives three decimals with step 0.1.
    const bool whole = std::fabs(maximum - std::round(maximum)) < kWholeTolerance;
    return {maximum, maximum >= 1 ? 1.0 : 0.1, whole ? 0 : 3};
}

// Lines of 2 × 500 and 1 × 200 make a subtotal of 1200; with a total of 1080, returning one of the
// first gives 500 × 0.9 = 450. If 900 was already paid back, 180 is left and caps the result.
double return_estimate(const backend::SaleOut* sale, const std::vector<ReturnChoice>& chosen) {
    if (!sale) {
        return 0;
    }
    double subtotal = 0;
    for (const backend::SaleLineOut& line : sale->items) {
        subtotal += line.qty * line.price;
    }
    double gross = 0;
    for (const auto& [line_id, qty] : chosen) {
        const backend::SaleLineOut* line = find_line(*sale, line_id);
        if (line && qty > 0) {
            gross += qty * line->price;
        }
    }
    // There is no subtotal to divide by, so the undiscounted sum goes back without the cap.
    if (subtotal <= 0) {
        return gross;
    }
    const double left = sale->total - sale->returned_amount;
    // std::clamp needs an upper bound not below the lower one, hence the max with 0 when more was
    // returned than the total.
    return std::clamp(gross * (sale->total / subtotal), 0.0, std::max(0.0, left));
}

std::optional<nlohmann::json> return_payload(const std::vector<ReturnChoice>& chosen,
                                             std::optional<std::int64_t> account_id,
                                             const QString& note) {
    nlohmann::json items = nlohmann::json::array();
    for (const auto& [line_id, qty] : chosen) {
        if (qty > kWholeTolerance) {
            items.push_back({{"sale_item_id", line_id}, {"qty", qty}});
        }
    }
    if (items.empty()) {
        return std::nullopt;
    }
    nlohmann::json payload{{"items", std::move(items)}};
    if (account_id) {
        payload["account_id"] = *account_id;
    }
    if (!note.trimmed().isEmpty()) {
        payload["note"] = note.trimmed().toStdString();
    }
    return payload;
}

QString return_account_entry(const backend::AccountOut& account) {
    return QStringLiteral("%1 (%2)").arg(
        QString::fromStdString(account.name),
        account.kind == "cash" ? QStringLiteral("наличные") : QStringLiteral("безнал"));
}

QString return_done_text(std::optional<double> amount) {
    if (!amount || *amount <= 0) {
        return QStringLiteral("Возврат оформлен.");
    }
    return QStringLiteral("Возврат оформлен на %1.").arg(money_text(*amount));
}

}  // namespace vendello::app
