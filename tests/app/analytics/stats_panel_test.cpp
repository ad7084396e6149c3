// The statistics page against the real server: its cards, the periods and the interval.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

#include "app/analytics/sales_chart.h"
#include "app/analytics/stat_card.h"
#include "app/analytics/stats_panel.h"
#include "app/served_app_test.h"
#include "app/ui/interval_date_edit.h"

namespace vendello::test {
namespace {

using namespace vendello::app;

TEST(StatMetricsTest, CreditCaptionAndValues) {
    backend::StatsDashboard stats;
    stats.sales_count = 1234;
    stats.turnover = 1'500'000.5;
    stats.profit = -2500;
    const auto paid = stat_metrics(stats, QStringLiteral("За сегодня"));
    EXPECT_EQ(paid[0].caption, QStringLiteral("Оплаченные и в долг"));
    EXPECT_EQ(paid[0].value, QStringLiteral("1234"));
    EXPECT_EQ(paid[1].value, QStringLiteral("1 500 000 ₽"));
    EXPECT_EQ(paid[1].caption, QStringLiteral("За сегодня"));
    EXPECT_EQ(paid[2].value, QStringLiteral("-2 500 ₽"));
    stats.credit_count = 2;
    stats.credit_total = 3000;
    EXPECT_EQ(stat_metrics(stats, {})[0].caption, QStringLiteral("В долг: 2 · 3 000 ₽"));
}

class StatsPanelTest : public ServedAppTest {};

TEST_F(StatsPanelTest, PeriodsMarkTheirButtonAndFetchTheirSeries) {
    StatsPanel page(QStringLiteral("stats"), QStringLiteral("Статистика"));
    page.resize(1180, 740);
    QSignalSpy changed(&page, &StatsPanel::period_changed);
    page.refresh();
    EXPECT_EQ(page.cards().size(), 6);
    EXPECT_EQ(page.cards()[1]->value_text(), QStringLiteral("0 ₽"));
    EXPECT_EQ(page.chart()->shown_values().size(), 6u);  // "День": six 4-hour buckets
    page.findChild<QPushButton*>(QStringLiteral("periodBtn_year"))->click();
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toString(), QStringLiteral("Год"));
    EXPECT_EQ(page.findChild<QPushButton*>(QStringLiteral("periodBtn_year"))
                  ->property("active")
                  .toString(),
              QStringLiteral("true"));
    EXPECT_TRUE(page.findChild<QWidget*>(QStringLiteral("statsIntervalRow"))->isHidden());
    EXPECT_EQ(page.cards()[1]->caption_text(), QStringLiteral("За текущий год"));
    ASSERT_TRUE(wait_until([&] { return !page.chart()->animating(); }, 3000));
    EXPECT_EQ(page.chart()->shown_values().size(), 12u);
}

TEST_F(StatsPanelTest, ReversedIntervalDatesAreSwapped) {
    StatsPanel page(QStringLiteral("stats"), QStringLiteral("Статистика"));
    page.choose_period(4);
    auto* from = page.findChild<IntervalDateEdit*>(QStringLiteral("statsDateFrom"));
    auto* to = page.findChild<IntervalDateEdit*>(QStringLiteral("statsDateTo"));
    EXPECT_FALSE(page.findChild<QWidget*>(QStringLiteral("statsIntervalRow"))->isHidden());
    from->setDate(QDate(2025, 3, 20));
    to->setDate(QDate(2025, 3, 1));
    page.refresh();
    EXPECT_EQ(from->date(), QDate(2025, 3, 1));
    EXPECT_EQ(to->date(), QDate(2025, 3, 20));
    EXPECT_EQ(page.findChild<QLabel*>(QStringLiteral("statsPeriodCaption"))->text(),
              QStringLiteral("С 01.03.2025 по 20.03.2025"));
    EXPECT_EQ(page.chart()->shown_values().size(), 20u);
}

}  // namespace
}  // namespace vendello::test
