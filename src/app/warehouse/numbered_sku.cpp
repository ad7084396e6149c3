/*
 * Scans existing articles for the highest number in a series and formats the one after it,
 * starting from a floor.
 */
#include "app/warehouse/numbered_sku.h"

#include <algorithm>
#include <limits>

namespace vendello::app {

QString suggest_numbered_sku(const std::vector<QString>& skus, const QString& prefix,
                             long long floor) {
    long long next = floor;
    for (const QString& sku : skus) {
        // The bare prefix must be skipped here, since all_of below is true for an empty range.
        if (!sku.startsWith(prefix, Qt::CaseInsensitive) || sku.size() == prefix.size()) {
            continue;
        }
        const QStringView digits = QStringView(sku).mid(prefix.size());
        if (!std::all_of(digits.begin(), digits.end(),
                         [](QChar c) { return c >= u'0' && c <= u'9'; })) {
            continue;
        }
        bool ok = false;
        const long long number = digits.toLongLong(&ok);
        // A number too long to count is no part of the series.
        if (ok && number < std::numeric_limits<long long>::max()) {
            next = std::max(next, number + 1);
        }
    }
    // With floor 10001, "ART-10004" and "art-10007" give 10008, while "ART-12b" is ignored; 42
    // would be padded to 00042.
    return prefix + QStringLiteral("%1").arg(next, 5, 10, QLatin1Char('0'));
}

}  // namespace vendello::app
