/*
 * Picks the noun form from the last two digits and puts it after the number.
 */
#include "app/ui/count_text.h"

namespace vendello::app {

QString count_text(std::int64_t count, const QString& one, const QString& few,
                   const QString& many) {
    const std::int64_t n = count < 0 ? -count : count;
    const std::int64_t last = n % 10;
    const std::int64_t last_two = n % 100;
    // The teens go first: 111 ends in 11 and takes `many`, though its last digit is 1.
    const QString& noun = last_two >= 11 && last_two <= 14 ? many
                          : last == 1                      ? one
                          : last >= 2 && last <= 4         ? few
                                                           : many;
    return QString::number(count) + QLatin1Char(' ') + noun;
}

}  // namespace vendello::app
