#include "app/warehouse/sku_suggestion.h"

#include <algorithm>
#include <limits>

namespace vendello::app {

namespace {

const QString kPrefix = QStringLiteral("ART-");
constexpr quint64 kFirstNumber = 10000;

bool all_digits(const QString& text) {
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
}

}  // namespace

QString suggest_sku(const std::vector<QString>& skus) {
    quint64 next = kFirstNumber;
    for (const QString& sku : skus) {
        if (!sku.startsWith(kPrefix, Qt::CaseInsensitive)) {
            continue;
        }
        const QString number = sku.mid(kPrefix.size());
        bool ok = false;
        const quint64 n = number.toULongLong(&ok);
        // A number too long to count is no part of the series.
        if (all_digits(number) && ok && n < std::numeric_limits<quint64>::max()) {
            next = std::max(next, n + 1);
        }
    }
    return kPrefix + QStringLiteral("%1").arg(next, 5, 10, QLatin1Char('0'));
}

}  // namespace vendello::app
