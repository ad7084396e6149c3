#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace vendello::app {

// A shift's `opened_at` as local time: date and time separated by a blank or a "T".
std::optional<QDateTime> parse_shift_time(const QString& text);
// Hours, minutes and seconds, each at least two digits ("27:03:09", "101:00:00"); a negative
// span counts as zero.
QString format_elapsed(qint64 seconds);

}  // namespace vendello::app
