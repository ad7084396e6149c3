#include <gtest/gtest.h>

#include "backend/db/calendar_periods.h"
#include "backend/reports/report_builders.h"
#include "backend/reports/report_service.h"
#include "backend/stats_report_fixture.h"
#include "backend/wire/errors.h"

namespace vendello::test {
namespace {

using backend::RuleError;

struct PeriodCase {
    std::optional<std::string> from;
    std::optional<std::string> to;
    std::string expected;  // period text, or the error message
};

TEST(ReportPeriodTest, ParsesDatesAndFallsBackToTheMonthOfTheEnd) {
    const auto today = *backend::parse_iso_day("2026-03-15");
    const std::vector<PeriodCase> cases = {
        {std::nullopt, std::nullopt, "01.03.2026 — 15.03.2026"},
        {"", "", "01.03.2026 — 15.03.2026"},
        {std::nullopt, "2025-02-10", "01.02.2025 — 10.02.2025"},
        {"2025-01-05", std::nullopt, "05.01.2025 — 15.03.2026"},
        {"2025-03-01T08:00:00", "2025-03-05 anything", "01.03.2025 — 05.03.2025"},
        {"2025-03-05", "2025-03-05", "05.03.2025 — 05.03.2025"},
        {"2024-02-29", "2024-03-01", "29.02.2024 — 01.03.2024"},
        {"2025-03-05", "2025-03-01", "Дата начала позже даты окончания"},
        {std::nullopt, "2025-02-30", "Некорректная дата окончания"},
        {std::nullopt, "10.02.2025", "Некорректная дата окончания"},
        {std::nullopt, "2025-2-10", "Некорректная дата окончания"},
        {"abc", std::nullopt, "Некорректная дата начала"},
        {"2025-13-01", "2025-12-31", "Некорректная дата начала"},
        // The end is read first.
        {"bad", "worse", "Некорректная дата окончания"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from.value_or("<none>") + " / " + c.to.value_or("<none>"));
        std::string got;
        try {
            got = backend::parse_report_period(c.from, c.to, today).text;
        } catch (const RuleError& e) {
            got = e.what();
        }
        EXPECT_EQ(got, c.expected);
    }
}

TEST(ReportPeriodTest, BoundsCoverWholeDays) {
    const auto period = backend::parse_report_period("2025-12-31", "2026-02-28",
                                                     *backend::parse_iso_day("2026-03-15"));
    EXPECT_EQ(period.first, "2025-12-31");
    EXPECT_EQ(period.last, "2026-02-28");
    EXPECT_EQ(period.after_last, "2026-03-01");
}

using ReportServiceTest = StatsReportTest;

TEST_F(ReportServiceTest, KeyIsCheckedBeforeTheDates) {
    try {
        service().reports().build_report("abc", "bad", "2020-01-01");
        FAIL() << "no error";
    } catch (const RuleError& e) {
        EXPECT_STREQ(e.what(), "Неизвестный отчёт");
    }
    try {
        service().reports().build_report("goods", "2025-03-05", "2025-03-01");
        FAIL() << "no error";
    } catch (const RuleError& e) {
        EXPECT_STREQ(e.what(), "Дата начала позже даты окончания");
    }
}

TEST_F(ReportServiceTest, EveryKeyAnswersItsTitleAndTheDefaultPeriod) {
    struct Expected {
        const char* key;
        const char* answered_key;
        const char* title;
        const char* description;
    };
    const std::vector<Expected> reports = {
        {"company", "company", "Сводный отчёт по компании", "Ключевые показатели за период"},
        {"finance_articles", "finance_articles", "Отчёт по статьям приходов и расходов",
         "Сводка по статьям за период"},
        {"finance", "finance_articles", "Отчёт по статьям приходов и расходов",
         "Сводка по статьям за период"},
        {"finance_order_profit", "finance_order_profit", "Прибыль по заказам",
         "Выручка и прибыль по заказам киоска"},
        {"finance_sales_profit", "finance_sales_profit", "Прибыль от продаж",
         "Выручка и прибыль по продажам"},
        {"finance_payments", "finance_payments", "Сводка платежей",
         "Все операции по счетам за период"},
        {"finance_returns", "finance_returns", "Возвраты",
         "Операции и расходы со словом «возврат»"},
        {"goods", "goods", "Отчёт по товарам", "Продажи товаров за период"},
        {"services", "services", "Отчёт по услугам", "Продажи услуг за период"},
        {"staff", "staff", "Зарплата", "Начисления и выплаты сотрудникам (из расходов)"},
        {"orders", "orders", "Отчёт по заказам", "Заказы киоска за период"},
        {"clients", "clients", "Клиенты по полю", "Клиенты и активность за период"},
        {"warehouse", "warehouse", "Остатки на складе",
         "Текущие остатки; в summary — движение за период"},
        {"kiz", "kiz", "Проданные коды маркировки",
         "Журнал КИЗ (модуль Честного знака пока не подключён)"},
    };
    // Something for every report to list, so that each row's width is checked.
    const Id coffee = add_product("Кофе", 40, 150, 10, false, add_category("Напитки"));
    const Id repair = add_product("Ремонт", 0, 500, 0, true);
    const Id sale = add_sale("2026-03-10 10:00:00", 800, 720, "completed", add_client("Анна"));
    add_line(sale, coffee, "Кофе", 2, 150, 40);
    add_line(sale, repair, "Ремонт", 1, 500);
    add_operation("2026-03-10 10:00:00", "income", "Продажа", "Продажа #1", 800);
    add_operation("2026-03-11 12:00:00", "expense", "Возврат товара", "Возврат · продажа #1", 150);
    add_expense("2026-03-12 09:00:00", "Заработная плата", "Зарплата администратора", 20000);
    add_order_item(add_order("2026-03-13 15:00:00", "done", 150, sale), "Кофе", 1, 150);
    add_supply("Кофе", 5, "accepted", "2026-03-14 08:00:00");

    for (const auto& r : reports) {
        SCOPED_TRACE(r.key);
        const auto out = report(r.key, std::nullopt, std::nullopt);
        EXPECT_EQ(out["key"], r.answered_key);
        EXPECT_EQ(out["title"], r.title);
        EXPECT_EQ(out["description"], r.description);
        EXPECT_EQ(out["period"], "01.03.2026 — 15.03.2026");
        ASSERT_TRUE(out["rows"].is_array());
        EXPECT_EQ(out["rows"].empty(), std::string(r.key) == "kiz");
        for (const auto& row : out["rows"]) {
            EXPECT_EQ(row.size(), out["columns"].size());
        }
        EXPECT_EQ(out["summary"].contains("money_columns"), std::string(r.key) != "kiz");
    }
    EXPECT_EQ(backend::ReportService::report_keys().size(), 13u);
}

TEST_F(ReportServiceTest, KizIsAlwaysEmpty) {
    const std::string sale_at = "2026-03-10 10:00:00";
    add_line(add_sale(sale_at, 100, 10), std::nullopt, "Товар", 1, 100);
    const auto out = report("kiz");
    EXPECT_EQ(out["columns"], rows_of(R"j(["Дата продажи", "Код КИЗ", "Товар", "Артикул",
                                          "Статус проверки", "Ответ ЦРПТ"])j"));
    EXPECT_TRUE(out["rows"].empty());
    EXPECT_EQ(out["summary"], rows_of(R"j({"count": 0,
                                          "note": "Журнал КИЗ недоступен: коды маркировки не сохраняются, пока модуль Честного знака не подключён",
                                          "available": false})j"));
}

TEST(ReportCellsTest, QuantityTexts) {
    EXPECT_EQ(backend::sale_quantity_text(2), "2");
    EXPECT_EQ(backend::sale_quantity_text(0.5), "0.5");
    EXPECT_EQ(backend::sale_quantity_text(1.23456), "1.235");
    EXPECT_EQ(backend::order_quantity_text(1), "1.0");
    EXPECT_EQ(backend::order_quantity_text(2.5), "2.5");
    EXPECT_EQ(backend::order_quantity_text(0.125), "0.125");
}

TEST(ReportCellsTest, StatusLabels) {
    const std::vector<std::pair<std::string, std::string>> sales = {
        {"completed", "Завершена"},
        {"credit", "В долг"},
        {"returned", "Возврат"},
        {"partial_return", "Частичный возврат"},
        {"", "—"},
        {"odd", "odd"}};
    for (const auto& [status, label] : sales) {
        EXPECT_EQ(backend::sale_status_label(status), label) << status;
    }
    const std::vector<std::pair<std::string, std::string>> orders = {
        {"new", "Новый"},         {"accepted", "Принят"}, {"ready", "Готов"}, {"done", "Выдан"},
        {"cancelled", "Отменён"}, {"", "Новый"},          {"odd", "odd"}};
    for (const auto& [status, label] : orders) {
        EXPECT_EQ(backend::order_status_label(status), label) << status;
    }
}

}  // namespace
}  // namespace vendello::test
