#include <gtest/gtest.h>

#include "backend/stats_report_fixture.h"

namespace vendello::test {
namespace {

class ReportOrdersTest : public StatsReportTest {
protected:
    void SetUp() override {
        // A paid order of seven dishes with its sale.
        const Id burger_sale = add_sale("2026-03-05 10:00:00", 300, 120);
        add_line(burger_sale, std::nullopt, "Бургер", 2, 150, 90);
        const Id seven = add_order("2026-03-05 10:00:00", "done", 300, burger_sale);
        for (int i = 1; i <= 7; ++i) {
            add_order_item(seven, "Блюдо " + std::to_string(i), 1);
        }
        // Newest, on the last second of the period; no sale yet.
        const Id tea = add_order("2026-03-31 23:59:59", "new", 150);
        add_order_item(tea, "Чай", 2.5);
        // Oldest, on the first second; no items of its own: the sale's item list is shown.
        const Id juice_sale = add_sale("2026-03-01 00:00:00", 80, 30);
        add_line(juice_sale, std::nullopt, "Сок", 1, 80, 50);
        add_order("2026-03-01 00:00:00", "cancelled", 80, juice_sale);
        // Neither items nor sale.
        add_order("2026-03-10 12:00:00", "ready", 0);
        // Outside the period.
        add_order_item(add_order("2026-02-28 23:59:59", "done", 999), "Вне", 1);
        add_order_item(add_order("2026-04-01 00:00:00", "done", 999), "Вне", 1);
    }
};

TEST_F(ReportOrdersTest, OrderProfitJoinsTheSale) {
    const auto out = report("finance_order_profit");
    EXPECT_EQ(out["columns"],
              rows_of(R"j(["Наименование", "Дата", "Статус", "Сумма", "Прибыль"])j"));
    EXPECT_EQ(out["rows"], rows_of(R"j([
        ["Чай × 2.5", "2026-03-31 23:59:59", "Новый", 150, 0],
        ["—", "2026-03-10 12:00:00", "Готов", 0, 0],
        ["Блюдо 1 × 1.0, Блюдо 2 × 1.0, Блюдо 3 × 1.0, Блюдо 4 × 1.0, Блюдо 5 × 1.0, Блюдо 6 × 1.0…",
         "2026-03-05 10:00:00", "Выдан", 300, 120],
        ["Сок × 1", "2026-03-01 00:00:00", "Отменён", 80, 30]])j"));
    EXPECT_EQ(out["summary"],
              rows_of(R"j({"total": 530, "profit": 150, "money_columns": [3, 4]})j"));
}

TEST_F(ReportOrdersTest, OrdersListFiveItems) {
    const auto out = report("orders");
    EXPECT_EQ(out["columns"], rows_of(R"j(["Наименование", "Дата", "Статус", "Сумма"])j"));
    EXPECT_EQ(out["rows"], rows_of(R"j([
        ["Чай × 2.5", "2026-03-31 23:59:59", "Новый", 150],
        ["—", "2026-03-10 12:00:00", "Готов", 0],
        ["Блюдо 1 × 1.0, Блюдо 2 × 1.0, Блюдо 3 × 1.0, Блюдо 4 × 1.0, Блюдо 5 × 1.0…",
         "2026-03-05 10:00:00", "Выдан", 300],
        ["—", "2026-03-01 00:00:00", "Отменён", 80]])j"));
    EXPECT_EQ(out["summary"], rows_of(R"j({"count": 4, "total": 530, "money_columns": [3]})j"));
}

TEST_F(ReportOrdersTest, ExactlyTheShownNumberOfItemsHasNoEllipsis) {
    const Id six = add_order("2026-05-01 10:00:00", "accepted", 60);
    for (int i = 1; i <= 6; ++i) {
        add_order_item(six, "x" + std::to_string(i), 1);
    }
    const auto profit = report("finance_order_profit", "2026-05-01", "2026-05-01");
    EXPECT_EQ(profit["rows"][0][0], "x1 × 1.0, x2 × 1.0, x3 × 1.0, x4 × 1.0, x5 × 1.0, x6 × 1.0");
    EXPECT_EQ(profit["rows"][0][2], "Принят");
    const auto orders = report("orders", "2026-05-01", "2026-05-01");
    EXPECT_EQ(orders["rows"][0][0], "x1 × 1.0, x2 × 1.0, x3 × 1.0, x4 × 1.0, x5 × 1.0…");
    EXPECT_EQ(report("orders", "2026-05-02", "2026-05-31")["summary"],
              rows_of(R"j({"count": 0, "total": 0, "money_columns": [3]})j"));
}

}  // namespace
}  // namespace vendello::test
