#pragma once

// The periods of the balance page and the local moments that bound them.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace vendello::app {

enum class BalancePeriod { day, week, month, year, interval };

// "День", "Неделя", "Месяц", "Год", "Интервал", in that order.
const QStringList& balance_period_labels();

// Local "YYYY-MM-DD HH:MM:SS" bounds, both inclusive; empty means open.
struct PeriodBounds {
    QString from;
    QString to;
};

// "День" starts at local midnight of today, whatever the zone; a week, a month and a year are
// the last 7, 31 and 366 days up to now, with no upper end; an interval runs from its first
// day's midnight to the end of its last day (days given in either order).
PeriodBounds balance_period_bounds(BalancePeriod period, const QDateTime& now, QDate first,
                                   QDate last);

// "за день" … "за год"; for an interval "С DD.MM.YYYY по DD.MM.YYYY".
QString balance_period_hint(BalancePeriod period, QDate first, QDate last);

}  // namespace vendello::app
