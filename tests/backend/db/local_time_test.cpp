// Stamps in zones away from UTC, one of them with summer time: every writer stamps local time,
// and "today" is the local calendar day at night too, when the local date and the UTC date
// differ.
#include <gtest/gtest.h>

#include "backend/money/expense_service.h"
#include "backend/reports/report_service.h"
#include "backend/reports/stats_service.h"
#include "backend/sales/sales_service.h"
#include "backend/sales/shift_service.h"
#include "backend/task_kiosk_fixtures.h"
#include "backend/test_support.h"

using namespace vendello;
using namespace vendello::backend;

namespace {

struct NightCase {
    const char* zone;
    const char* local;  // the moment, local time
    const char* utc;    // the same moment in UTC
    const char* later;  // a minute later, local time
    // What follows from the local date.
    const char* default_period;
    std::size_t day_bucket;  // the 4-hour bucket of the day dashboard that holds `local`
    const char* month_first;
    const char* month_last;
    const char* next_rent_date;
};

void PrintTo(const NightCase& c, std::ostream* out) {
    *out << c.zone << " " << c.local;
}

const NightCase kNights[] = {
    // Three hours ahead of UTC: 01:30 on the 1st of April is still the 31st of March in UTC.
    {test::kMoscow, "2026-04-01 01:30:00", "2026-03-31 22:30:00", "2026-04-01 01:31:00",
     "01.04.2026 — 01.04.2026", 0, "2026-04-01", "2026-04-30", "2026-05-01"},
    // Four hours behind in summer time: 21:00 on the 31st of March is already April in UTC.
    {test::kNewYork, "2026-03-31 21:00:00", "2026-04-01 01:00:00", "2026-03-31 21:01:00",
     "01.03.2026 — 31.03.2026", 5, "2026-03-01", "2026-03-31", "2026-04-01"},
    // Nine hours ahead: 08:30 on the 1st of April is still the 31st of March in UTC.
    {test::kTokyo, "2026-04-01 08:30:00", "2026-03-31 23:30:00", "2026-04-01 08:31:00",
     "01.04.2026 — 01.04.2026", 2, "2026-04-01", "2026-04-30", "2026-05-01"},
};

class NightTest : public test::ServiceTest, public ::testing::WithParamInterface<NightCase> {
protected:
    NightTest() : m_zone(GetParam().zone) { clock().set_fixed_local(GetParam().local); }

    Database& db() { return service().core().db(); }
    ordered_json report(const std::string& key, std::optional<std::string> from = std::nullopt,
                        std::optional<std::string> to = std::nullopt) {
        return write_record(service().reports().build_report(key, from, to));
    }

private:
    test::LocalZone m_zone;
};

INSTANTIATE_TEST_SUITE_P(Zones, NightTest, ::testing::ValuesIn(kNights));

TEST_P(NightTest, SaleAndLaterExpenseAreStampedLocalAndFallInTheLocalDay) {
    const NightCase& c = GetParam();
    const std::string utc_day = std::string(c.utc).substr(0, 10);
    const auto cash = test::add_account(db(), "Касса", 1000);
    const auto coffee = test::add_product(db(), "Кофе", "шт", 40, 150, 10);

    SaleCreate sale;
    sale.items = {{coffee, std::nullopt, 2}};
    const SaleOut sold = service().sales().create_sale(sale);
    EXPECT_EQ(sold.created_at, c.local);

    clock().set_fixed_local(c.later);
    ExpenseCreate expense;
    expense.category = "Закупки";
    expense.name = "Пакеты";
    expense.amount = 50;
    expense.account_id = cash;
    EXPECT_EQ(service().expenses().create_expense(expense).created_at, c.later);

    auto journal = db().query("SELECT kind, created_at FROM operations ORDER BY id");
    ASSERT_TRUE(journal.step());
    EXPECT_EQ(journal.text(0), "income");
    EXPECT_EQ(journal.text(1), c.local);
    ASSERT_TRUE(journal.step());
    EXPECT_EQ(journal.text(0), "expense");
    EXPECT_EQ(journal.text(1), c.later);

    // The default period ends on the local date and holds both, the later expense first; the
    // UTC date holds neither.
    const auto payments = report("finance_payments");
    EXPECT_EQ(payments["period"], c.default_period);
    ASSERT_EQ(payments["rows"].size(), 2u);
    EXPECT_EQ(payments["rows"][0][0], c.later);
    EXPECT_EQ(payments["rows"][0][1], "Расход");
    EXPECT_EQ(payments["rows"][0][5], 50.0);
    EXPECT_EQ(payments["rows"][1][0], c.local);
    EXPECT_EQ(payments["rows"][1][1], "Приход");
    EXPECT_EQ(payments["rows"][1][5], 300.0);
    if (utc_day != std::string(c.local).substr(0, 10)) {
        EXPECT_TRUE(report("finance_payments", utc_day, utc_day)["rows"].empty());
        EXPECT_TRUE(report("finance_sales_profit", utc_day, utc_day)["rows"].empty());
    }

    const StatsDashboard today = service().stats().stats_dashboard("day");
    EXPECT_EQ(today.sales_count, 1);
    ASSERT_EQ(today.series.size(), 6u);
    for (std::size_t i = 0; i < today.series.size(); ++i) {
        EXPECT_EQ(today.series[i].value, i == c.day_bucket ? 300.0 : 0.0) << i;
    }
}

TEST_P(NightTest, MonthAndNextRentDateComeFromTheLocalDate) {
    const NightCase& c = GetParam();
    EXPECT_EQ(service().expenses().rent_summary().next_rent_date, c.next_rent_date);

    EmployeeCreate in;
    in.name = "Лена";
    in.monthly_salary = 30000;
    service().expenses().create_employee(in);
    const SalaryOverviewOut overview = service().expenses().salary_overview();
    ASSERT_EQ(overview.employees.size(), 1u);
    EXPECT_EQ(overview.employees[0].period_from, c.month_first);
    EXPECT_EQ(overview.employees[0].period_to, c.month_last);
}

// A shift over the night the clocks go forward lasts the time that really passed.
struct SpringCase {
    const char* zone;
    int elapsed_sec;  // from 01:00 to 04:00 local time
};

void PrintTo(const SpringCase& c, std::ostream* out) {
    *out << c.zone;
}

class SpringNightTest : public test::ServiceTest, public ::testing::WithParamInterface<SpringCase> {
protected:
    SpringNightTest() : m_zone(GetParam().zone) {}

private:
    test::LocalZone m_zone;
};

INSTANTIATE_TEST_SUITE_P(Zones, SpringNightTest,
                         ::testing::Values(SpringCase{test::kMoscow, 3 * 3600},
                                           SpringCase{test::kNewYork, 2 * 3600}));

TEST_P(SpringNightTest, ShiftDurationIsTheElapsedTime) {
    clock().set_fixed_local("2026-03-08 01:00:00");
    const ShiftOut opened = service().shifts().open_shift();
    EXPECT_EQ(opened.opened_at, "2026-03-08 01:00:00");

    clock().set_fixed_local("2026-03-08 04:00:00");
    EXPECT_EQ(service().shifts().current_shift()->duration_sec, GetParam().elapsed_sec);
    const auto closed = service().shifts().close_shift();
    ASSERT_TRUE(closed);
    EXPECT_EQ(closed->closed_at, "2026-03-08 04:00:00");
    EXPECT_EQ(closed->duration_sec, GetParam().elapsed_sec);
}

}  // namespace
