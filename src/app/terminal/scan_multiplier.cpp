#include "app/terminal/scan_multiplier.h"

#include <QRegularExpression>

#include <cmath>

#include "app/terminal/receipt.h"

namespace vendello::app {

std::optional<TypedMultiplier> split_multiplier(const QString& text) {
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(\\d+(?:[.,]\\d+)?)\\s*[*×]\\s*([^\\s*×]\\S*)?\\s*$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch() || !parse_quantity(match.captured(1), QStringLiteral("кг"))) {
        return std::nullopt;
    }
    return TypedMultiplier{match.captured(1), match.captured(2)};
}

std::optional<double> multiplied_quantity(const QString& count, const Product& product,
                                          double measured) {
    const std::optional<double> times = parse_quantity(count, product.unit);
    if (!times || (is_task_id(product.id) && *times != 1)) {
        return std::nullopt;
    }
    const double qty = std::round(*times * measured * 1000) / 1000;
    return qty > 0 ? std::optional<double>(qty) : std::nullopt;
}

QString multiplier_refusal(const QString& count, const Product& product) {
    if (is_task_id(product.id)) {
        return QStringLiteral("Задача продаётся один раз: количество %1 не подходит.").arg(count);
    }
    return QStringLiteral("«%1» продаётся поштучно: количество %2 не подходит.")
        .arg(product.name, count);
}

QString multiplier_badge(const QString& count) {
    return QStringLiteral("× %1").arg(quantity_text(*parse_quantity(count, QStringLiteral("кг"))));
}

}  // namespace vendello::app
