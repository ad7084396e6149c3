#include "app/money/balance_period.h"

#include <utility>

namespace vendello::app {

namespace {

QString moment(const QDateTime& at) {
    return at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

}  // namespace

const QStringList& balance_period_labels() {
    static const QStringList labels{QStringLiteral("День"), QStringLiteral("Неделя"),
                                    QStringLiteral("Месяц"), QStringLiteral("Год"),
                                    QStringLiteral("Интервал")};
    return labels;
}

PeriodBounds balance_period_bounds(BalancePeriod period, const QDateTime& now, QDate first,
                                   QDate last) {
    const QDateTime local = now.toLocalTime();
    switch (period) {
        case BalancePeriod::day:
            return {moment(local.date().startOfDay()), {}};
        case BalancePeriod::week:
            return {moment(local.addDays(-7)), {}};
        case BalancePeriod::month:
            return {moment(local.addDays(-31)), {}};
        case BalancePeriod::year:
            return {moment(local.addDays(-366)), {}};
        case BalancePeriod::interval:
            break;
    }
    if (last < first) {
        std::swap(first, last);
    }
    return {first.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00"),
            last.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:59")};
}

QString balance_period_hint(BalancePeriod period, QDate first, QDate last) {
    switch (period) {
        case BalancePeriod::day:
            return QStringLiteral("за день");
        case BalancePeriod::week:
            return QStringLiteral("за неделю");
        case BalancePeriod::month:
            return QStringLiteral("за месяц");
        case BalancePeriod::year:
            return QStringLiteral("за год");
        case BalancePeriod::interval:
            break;
    }
    return QStringLiteral("С %1 по %2")
        .arg(first.toString(QStringLiteral("dd.MM.yyyy")), last.toString(QStringLiteral("dd.MM.yyyy")));
}

}  // namespace vendello::app
