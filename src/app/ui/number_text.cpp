#include "app/ui/number_text.h"

#include <QRegularExpression>

#include <cmath>

namespace vendello::app {

std::optional<double> parse_number(const QString& text) {
    // Digits with at most one decimal mark; no exponent, no thousands marks.
    static const QRegularExpression kPlain(QStringLiteral("^[+-]?(\\d+([.,]\\d*)?|[.,]\\d+)$"));
    QString clean = text.trimmed();
    if (!kPlain.match(clean).hasMatch()) {
        return std::nullopt;
    }
    clean.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = clean.toDouble(&ok);
    return ok && std::isfinite(value) ? std::optional(value) : std::nullopt;
}

}  // namespace vendello::app
