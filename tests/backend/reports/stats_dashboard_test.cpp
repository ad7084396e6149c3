#include <gtest/gtest.h>

#include "backend/reports/stats_buckets.h"
#include "backend/stats_report_fixture.h"

namespace vendello::test {
namespace {

using backend::StatsWindow;

StatsWindow window_for(const std::string& period, std::optional<std::string> from = std::nullopt,
                       std::optional<std::string> to = std::nullopt,
                       const std::string& today = "2026-03-15") {
    return backend::stats_window(period, from, to, *backend::parse_iso_day(today));
}

std::vector<std::string> labels(const StatsWindow& w) {
    std::vector<std::string> out;
    for (const auto& b : w.buckets) {
        out.push_back(b.label);
    }
    return out;
}

// Buckets must tile the window without gaps.
void expect_tiled(const StatsWindow& w) {
    ASSERT_FALSE(w.buckets.empty());
    EXPECT_EQ(w.buckets.front().from, w.first_day + " 00:00:00");
    EXPECT_EQ(w.buckets.back().to, w.end_day + " 00:00:00");
    for (std::size_t i = 1; i < w.buckets.size(); ++i) {
        EXPECT_EQ(w.buckets[i - 1].to, w.buckets[i].from) << i;
    }
}

TEST(StatsWindowTest, CalendarPeriods) {
    // 2026-03-15 is a Sunday.
    const auto day = window_for("day");
    EXPECT_EQ(day.code, "day");
    EXPECT_EQ(day.first_day, "2026-03-15");
    EXPECT_EQ(day.end_day, "2026-03-16");
    EXPECT_EQ(labels(day),
              (std::vector<std::string>{"00:00", "04:00", "08:00", "12:00", "16:00", "20:00"}));
    EXPECT_EQ(day.buckets[1].from, "2026-03-15 04:00:00");
    expect_tiled(day);

    const auto week = window_for("week");
    EXPECT_EQ(week.first_day, "2026-03-09");
    EXPECT_EQ(labels(week), (std::vector<std::string>{"Пн", "Вт", "Ср", "Чт", "Пт", "Сб", "Вс"}));
    expect_tiled(week);
    EXPECT_EQ(labels(window_for("week", {}, {}, "2026-03-18")).front(), "Чт");

    const auto month = window_for("month");
    EXPECT_EQ(month.first_day, "2026-03-01");
    EXPECT_EQ(month.end_day, "2026-04-01");
    ASSERT_EQ(month.buckets.size(), 31u);
    EXPECT_EQ(month.buckets[0].label, "1");
    EXPECT_EQ(month.buckets[30].label, "31");
    expect_tiled(month);
    EXPECT_EQ(window_for("month", {}, {}, "2024-02-10").buckets.size(), 29u);

    const auto year = window_for("year");
    EXPECT_EQ(year.first_day, "2026-01-01");
    EXPECT_EQ(year.end_day, "2027-01-01");
    EXPECT_EQ(labels(year), (std::vector<std::string>{"Янв", "Фев", "Мар", "Апр", "Май", "Июн",
                                                      "Июл", "Авг", "Сен", "Окт", "Ноя", "Дек"}));
    expect_tiled(year);
}

TEST(StatsWindowTest, CodesAreLowerCasedAndUnknownOnesAreDay) {
    EXPECT_EQ(window_for("MONTH").code, "month");
    EXPECT_EQ(window_for("DAY").code, "day");
    EXPECT_EQ(window_for("fortnight").code, "day");
    EXPECT_EQ(window_for("").buckets.size(), 6u);
}

struct IntervalCase {
    std::optional<std::string> from;
    std::optional<std::string> to;
    std::string first_day;
    std::string end_day;
    std::size_t buckets;
    std::string first_label;
    std::string last_label;
};

TEST(StatsWindowTest, IntervalBuckets) {
    const std::vector<IntervalCase> cases = {
        // No dates: the last 14 days.
        {std::nullopt, std::nullopt, "2026-03-02", "2026-03-16", 14, "02.03", "15.03"},
        {"garbage", "2026-13-40", "2026-03-02", "2026-03-16", 14, "02.03", "15.03"},
        {"2025-01-10", "2025-01-10", "2025-01-10", "2025-01-11", 6, "00:00", "20:00"},
        {"2025-01-01", "2025-02-14", "2025-01-01", "2025-02-15", 45, "01.01", "14.02"},
        // 46 days: six weeks and a last bucket of 4 days.
        {"2025-01-01", "2025-02-15", "2025-01-01", "2025-02-16", 7, "01.01", "12.02"},
        // Reverse order is swapped; the time part is ignored.
        {"2025-02-15T10:00:00", "2025-01-01", "2025-01-01", "2025-02-16", 7, "01.01", "12.02"},
        {"2025-01-01", "2025-06-29", "2025-01-01", "2025-06-30", 26, "01.01", "25.06"},
        // Over 180 days: calendar months clipped to the window.
        {"2025-01-15", "2025-08-10", "2025-01-15", "2025-08-11", 8, "Янв 2025", "Авг 2025"},
        // Exactly 730 days before the last day are kept; one more is cut.
        {"2024-01-01", "2025-12-31", "2024-01-01", "2026-01-01", 24, "Янв 2024", "Дек 2025"},
        {"2023-12-31", "2025-12-31", "2024-01-01", "2026-01-01", 24, "Янв 2024", "Дек 2025"},
        // Three years are cut to the last day and the 730 days before it.
        {"2023-01-01", "2025-12-15", "2023-12-16", "2025-12-16", 25, "Дек 2023", "Дек 2025"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from.value_or("<none>") + " .. " + c.to.value_or("<none>"));
        const auto w = window_for("interval", c.from, c.to);
        EXPECT_EQ(w.code, "interval");
        EXPECT_EQ(w.first_day, c.first_day);
        EXPECT_EQ(w.end_day, c.end_day);
        ASSERT_EQ(w.buckets.size(), c.buckets);
        EXPECT_EQ(w.buckets.front().label, c.first_label);
        EXPECT_EQ(w.buckets.back().label, c.last_label);
        expect_tiled(w);
    }
    const auto weekly = window_for("interval", "2025-01-01", "2025-02-15");
    EXPECT_EQ(weekly.buckets.back().from, "2025-02-12 00:00:00");
    const auto monthly = window_for("interval", "2025-01-15", "2025-08-10");
    EXPECT_EQ(monthly.buckets[0].to, "2025-02-01 00:00:00");
    EXPECT_EQ(monthly.buckets[7].from, "2025-08-01 00:00:00");
}

class StatsDashboardTest : public StatsReportTest {
protected:
    backend::StatsDashboard dashboard(const std::string& period,
                                      std::optional<std::string> from = std::nullopt,
                                      std::optional<std::string> to = std::nullopt) {
        return service().stats().stats_dashboard(period, from, to);
    }
    static std::vector<double> values(const backend::StatsDashboard& d) {
        std::vector<double> out;
        for (const auto& p : d.series) {
            out.push_back(p.value);
        }
        return out;
    }
};

TEST_F(StatsDashboardTest, EmptyShop) {
    const auto d = dashboard("day");
    EXPECT_EQ(d.period, "day");
    EXPECT_EQ(d.sales_count, 0);
    EXPECT_EQ(d.avg_check, 0);
    EXPECT_EQ(values(d), std::vector<double>(6, 0.0));
    EXPECT_EQ(d.goal, 1.0);
}

TEST_F(StatsDashboardTest, DayCountsTodayOnly) {
    add_sale("2026-03-15 09:30:00", 1000, 300);
    EXPECT_DOUBLE_EQ(dashboard("day").goal, 1150);  // max(1150, 1000 / 6 × 1.5, 1)

    add_sale("2026-03-15 00:00:00", 10, 1);
    add_sale("2026-03-15 23:59:59", 20, 2);
    add_sale("2026-03-15T13:00:00", 40, 4);  // a "T" is read as a blank
    add_sale("2026-03-15 17:00:00", 5000, 100, "credit", std::nullopt, 2000);
    add_sale("2026-03-15 18:00:00", 700, 70, "returned");
    add_sale("2026-03-14 23:59:59", 80, 8);
    add_sale("2026-03-16 00:00:00", 160, 16);
    add_task("2026-03-15 08:00:00", "done", true, "2026-03-15 08:30:00");
    add_task("2026-03-15 09:00:00", "new", false, "2026-03-15 09:30:00");
    add_task("2026-03-15 10:00:00", "new", true);
    add_task("2026-03-14 10:00:00", "done", false, "2026-03-14 11:00:00");
    // Made earlier, finished today: it counts today.
    add_task("2026-03-10 10:00:00", "done", false, "2026-03-15 23:00:00");
    add_product("Молоко", 40, 60, 10);
    add_product("Удалён", 40, 60, 10, false, std::nullopt, "шт", false);

    const auto d = dashboard("day");
    EXPECT_EQ(d.sales_count, 5);
    EXPECT_DOUBLE_EQ(d.turnover, 6070);
    EXPECT_DOUBLE_EQ(d.profit, 407);
    EXPECT_DOUBLE_EQ(d.avg_check, 6070.0 / 5);
    EXPECT_EQ(d.credit_count, 1);
    EXPECT_DOUBLE_EQ(d.credit_total, 3000);
    EXPECT_EQ(d.tasks_done, 3);
    EXPECT_DOUBLE_EQ(d.warehouse_value, 400);
    EXPECT_EQ(values(d), (std::vector<double>{10, 0, 1000, 40, 5000, 20}));
    EXPECT_DOUBLE_EQ(d.goal, 5750);
}

TEST_F(StatsDashboardTest, CreditPaidBeyondItsTotalCountsNothing) {
    add_sale("2026-03-15 10:00:00", 100, 10, "credit", std::nullopt, 150);
    add_sale("2026-03-15 11:00:00", 100, 10, "credit", std::nullopt, 30);
    const auto d = dashboard("day");
    EXPECT_EQ(d.credit_count, 2);
    EXPECT_DOUBLE_EQ(d.credit_total, 70);
}

TEST_F(StatsDashboardTest, WeekMonthAndYearBuckets) {
    add_sale("2026-03-09 00:00:00", 1, 0);   // Monday, first day of the week
    add_sale("2026-03-08 23:59:59", 2, 0);   // before the week
    add_sale("2026-03-01 00:00:00", 4, 0);   // first of the month
    add_sale("2026-03-31 23:59:59", 8, 0);   // after today, still in the month
    add_sale("2026-02-28 23:59:59", 16, 0);  // before the month
    add_sale("2026-04-01 00:00:00", 32, 0);  // after the month
    add_sale("2026-01-01 00:00:00", 64, 0);
    add_sale("2026-12-31 23:59:59", 128, 0);
    add_sale("2025-12-31 23:59:59", 256, 0);
    add_sale("2027-01-01 00:00:00", 512, 0);

    const auto week = dashboard("week");
    EXPECT_EQ(week.sales_count, 1);
    EXPECT_EQ(values(week), (std::vector<double>{1, 0, 0, 0, 0, 0, 0}));

    const auto month = dashboard("month");
    EXPECT_EQ(month.sales_count, 4);
    EXPECT_DOUBLE_EQ(month.turnover, 1 + 2 + 4 + 8);
    EXPECT_EQ(month.series[0].value, 4);
    EXPECT_EQ(month.series[7].value, 2);
    EXPECT_EQ(month.series[8].value, 1);
    EXPECT_EQ(month.series[30].value, 8);

    const auto year = dashboard("year");
    EXPECT_EQ(year.sales_count, 8);
    EXPECT_EQ(values(year), (std::vector<double>{64, 16, 15, 32, 0, 0, 0, 0, 0, 0, 0, 128}));

    const auto overview = service().stats().stats_overview();
    EXPECT_EQ(overview.sales_count, month.sales_count);
    EXPECT_DOUBLE_EQ(overview.turnover, month.turnover);
    EXPECT_DOUBLE_EQ(overview.avg_check, month.avg_check);
}

TEST_F(StatsDashboardTest, ClockDecidesToday) {
    add_sale("2024-02-29 10:00:00", 100, 10);
    clock().set_fixed_local("2024-02-29 23:00:00");
    const auto month = dashboard("month");
    ASSERT_EQ(month.series.size(), 29u);
    EXPECT_EQ(month.series[28].value, 100);
    EXPECT_EQ(dashboard("day").series[2].value, 100);
    clock().set_fixed_local("2024-03-01 00:00:00");
    EXPECT_EQ(dashboard("day").sales_count, 0);
    EXPECT_EQ(dashboard("week").series[5].value, 100);  // the 29th is the sixth of the seven days
}

TEST_F(StatsDashboardTest, IntervalBucketsCollectTheirSales) {
    // 46 days: weekly buckets starting on 1 January; the last holds 12..15 February.
    add_sale("2025-01-01 00:00:00", 1, 0);
    add_sale("2025-01-07 23:59:59", 2, 0);
    add_sale("2025-01-08 00:00:00", 4, 0);
    add_sale("2025-02-15 23:59:59", 8, 0);
    add_sale("2025-02-16 00:00:00", 16, 0);
    add_sale("2024-12-31 23:59:59", 32, 0);
    const auto weekly = dashboard("interval", "2025-01-01", "2025-02-15");
    EXPECT_EQ(weekly.period, "interval");
    EXPECT_EQ(weekly.sales_count, 4);
    EXPECT_EQ(values(weekly), (std::vector<double>{3, 4, 0, 0, 0, 0, 8}));

    // Over 180 days: months clipped to the window.
    const auto monthly = dashboard("interval", "2024-12-31", "2025-08-10");
    EXPECT_EQ(monthly.series.front().label, "Дек 2024");
    EXPECT_EQ(monthly.series.front().value, 32);
    EXPECT_EQ(monthly.series[1].value, 7);
    EXPECT_EQ(monthly.series[2].value, 24);

    const auto single = dashboard("interval", "2025-01-07", "2025-01-07");
    EXPECT_EQ(values(single), (std::vector<double>{0, 0, 0, 0, 0, 2}));
}

}  // namespace
}  // namespace vendello::test
