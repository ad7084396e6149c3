#include "app/analytics/report_cells.h"

#include <cmath>

#include "app/ui/money_text.h"
#include "backend/wire/value_text.h"

namespace vendello::app {

namespace {

using nlohmann::json;

const QString kDash = QStringLiteral("—");

bool is_money_word(const std::string& header) {
    static const QStringList words{QStringLiteral("прибыль"), QStringLiteral("продажа"),
                                   QStringLiteral("итого"),   QStringLiteral("выручка"),
                                   QStringLiteral("сальдо"),  QStringLiteral("сумма"),
                                   QStringLiteral("расход"),  QStringLiteral("закупка"),
                                   QStringLiteral("приход"),  QStringLiteral("стоимость")};
    return words.contains(QString::fromStdString(header).toCaseFolded());
}

}  // namespace

std::vector<bool> money_columns_of(const std::vector<std::string>& columns,
                                   const nlohmann::ordered_json& summary) {
    std::vector<bool> money(columns.size(), false);
    if (summary.is_object()) {
        const auto listed = summary.find("money_columns");
        if (listed != summary.end() && listed->is_array()) {
            for (const auto& index : *listed) {
                if (index.is_number_integer() && index.get<std::int64_t>() >= 0 &&
                    index.get<std::size_t>() < money.size()) {
                    money[index.get<std::size_t>()] = true;
                }
            }
        }
    }
    for (std::size_t c = 0; c < columns.size(); ++c) {
        money[c] = money[c] || is_money_word(columns[c]);
    }
    return money;
}

QString money_cell_text(const json& value) {
    if (value.is_null() || (value.is_string() && value.get_ref<const std::string&>().empty())) {
        return kDash;
    }
    // The server writes counts as whole numbers and amounts with a fraction (12 and 12.0):
    // a count in a money column, as the company report's "Количество продаж", is no amount.
    if (value.is_number_integer()) {
        const auto count = value.get<std::int64_t>();
        const QString grouped = QString::fromStdString(backend::whole_grouped(double(count)));
        return count < 0 ? QLatin1Char('-') + grouped : grouped;
    }
    if (!value.is_number()) {
        return plain_cell_text(value);
    }
    const double amount = value.get<double>();
    if (std::fabs(amount) < 0.005) {
        return kDash;
    }
    return whole_money_text(amount);
}

QString plain_cell_text(const json& value) {
    if (value.is_null()) {
        return kDash;
    }
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        return text.empty() ? kDash : QString::fromStdString(text);
    }
    if (value.is_boolean()) {
        return value.get<bool>() ? QStringLiteral("True") : QStringLiteral("False");
    }
    // The dump keeps the fraction a whole amount came with ("3.0").
    return QString::fromStdString(value.dump());
}

}  // namespace vendello::app
