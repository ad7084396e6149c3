#include "app/analytics/stats_texts.h"

#include "app/ui/money_text.h"

namespace vendello::app {

const std::vector<StatsPeriod>& stats_periods() {
    static const std::vector<StatsPeriod> periods{
        {QStringLiteral("День"), QStringLiteral("day"), QStringLiteral("За сегодня")},
        {QStringLiteral("Неделя"), QStringLiteral("week"), QStringLiteral("За 7 дней")},
        {QStringLiteral("Месяц"), QStringLiteral("month"), QStringLiteral("За текущий месяц")},
        {QStringLiteral("Год"), QStringLiteral("year"), QStringLiteral("За текущий год")},
        {QStringLiteral("Интервал"), QStringLiteral("interval"),
         QStringLiteral("За выбранный интервал")},
    };
    return periods;
}

QString stats_caption(const StatsPeriod& period, QDate first, QDate last) {
    if (period.code != QLatin1String("interval")) {
        return period.caption;
    }
    const QString format = QStringLiteral("dd.MM.yyyy");
    return QStringLiteral("С %1 по %2").arg(first.toString(format), last.toString(format));
}

std::vector<StatMetric> stat_metrics(const backend::StatsDashboard& stats, const QString& caption) {
    const QString credit = stats.credit_count > 0 ? QStringLiteral("В долг: %1 · %2")
                                                        .arg(stats.credit_count)
                                                        .arg(whole_money_text(stats.credit_total))
                                                  : QStringLiteral("Оплаченные и в долг");
    return {
        {QStringLiteral("sales_count"), QString::number(stats.sales_count),
         QStringLiteral("ПРОДАЖ"), credit, QColor(0x6E4BF8), QColor(0xEDE9FE), StatIcon::dollar},
        {QStringLiteral("turnover"), whole_money_text(stats.turnover), QStringLiteral("ОБОРОТ"),
         caption, QColor(0x22A06B), QColor(0xE3F6EC), StatIcon::chart},
        {QStringLiteral("profit"), whole_money_text(stats.profit), QStringLiteral("ЧИСТАЯ ПРИБЫЛЬ"),
         QStringLiteral("По себестоимости товаров"), QColor(0x6E4BF8), QColor(0xEDE9FE),
         StatIcon::wallet},
        {QStringLiteral("avg_check"), whole_money_text(stats.avg_check),
         QStringLiteral("СРЕДНИЙ ЧЕК"), QStringLiteral("Средний размер покупки"), QColor(0x3B82F6),
         QColor(0xDBEAFE), StatIcon::report},
        {QStringLiteral("tasks_done"), QString::number(stats.tasks_done),
         QStringLiteral("ЗАВЕРШЕНО ЗАДАЧ"), caption, QColor(0x14B8A6), QColor(0xCCFBF1),
         StatIcon::tasks},
        {QStringLiteral("warehouse_value"), whole_money_text(stats.warehouse_value),
         QStringLiteral("СТОИМОСТЬ СКЛАДА"), QStringLiteral("Закупочная стоимость остатков"),
         QColor(0xD97706), QColor(0xFEF3C7), StatIcon::box},
    };
}

}  // namespace vendello::app
