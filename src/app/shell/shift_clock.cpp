/*
 * Reads a shift's opening time from text and formats elapsed seconds for display.
 */
#include "app/shell/shift_clock.h"

namespace vendello::app {

std::optional<QDateTime> parse_shift_time(const QString& text) {
    QString normalized = text.trimmed();
    normalized.replace(QLatin1Char('T'), QLatin1Char(' '));
    // Each format must match the whole text. "2024-05-01T09:30" becomes "2024-05-01 09:30", fails
    // the first two and matches the third with zero seconds; a trailing zone offset matches none
    // and gives nullopt.
    for (const char* format :
         {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm"}) {
        QDateTime parsed = QDateTime::fromString(normalized, QLatin1String(format));
        if (parsed.isValid()) {
            parsed.setTimeSpec(Qt::LocalTime);
            return parsed;
        }
    }
    return std::nullopt;
}

QString format_elapsed(qint64 seconds) {
    seconds = std::max<qint64>(0, seconds);
    // For 97389 seconds: 27 hours leave 189, which is 3 minutes and 9 seconds, so "27:03:09".
    const qint64 hours = seconds / 3600;
    const qint64 minutes = seconds % 3600 / 60;
    const qint64 rest = seconds % 60;
    return QStringLiteral("%1:%2:%3")
        .arg(hours, 2, 10, QLatin1Char('0'))
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(rest, 2, 10, QLatin1Char('0'));
}

}  // namespace vendello::app
