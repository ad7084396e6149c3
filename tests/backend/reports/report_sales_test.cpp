#include <gtest/gtest.h>

#include "backend/stats_report_fixture.h"

namespace vendello::test {
namespace {

// March 2026 with sales on its first and last second, one the day before and one the day after.
class ReportSalesTest : public StatsReportTest {
protected:
    void SetUp() override {
        milk = add_product("Молоко", 40, 60, 10);
        bread = add_product("Хлеб", 20, 30, 10);
        repair = add_product("Ремонт", 0, 500, 0, /*service=*/true);
        ivan = add_client("Иван");

        const Id a = add_sale("2026-03-01 00:00:00", 120, 40);
        add_line(a, milk, "Молоко", 2, 60, 40);

        const Id b = add_sale("2026-03-31 23:59:59", 90, 30, "credit", ivan, 20);
        add_line(b, milk, "Молоко", 1, 60, 40);
        const Id b_bread = add_line(b, bread, "Хлеб", 1, 30, 20);
        // The bread is brought back: its 30 comes off the revenue.
        add_return(b, b_bread, 1, 30, "2026-03-31 23:59:59");

        const Id c = add_sale("2026-03-10 12:00:00", 500, 0, "returned");
        add_line(c, repair, "Ремонт", 1, 500, 0);

        // A dish line (no product) and a line whose blank name falls back to the product's.
        const Id d = add_sale("2026-03-12 09:00:00", 215, 145);
        add_line(d, std::nullopt, "Кофе", 2, 100, 30);
        add_line(d, bread, "  ", 0.5, 30, 20);

        // A free line with neither name nor product.
        const Id g = add_sale("2026-03-20 10:00:00", 50, 50);
        add_line(g, std::nullopt, "", 1, 50, 0);

        const Id before = add_sale("2026-02-28 23:59:59", 300, 100);
        add_line(before, milk, "Молоко", 5, 60, 40);
        add_line(before, repair, "Ремонт", 1, 500, 0);
        const Id after = add_sale("2026-04-01 00:00:00", 150, 50);
        add_line(after, bread, "Хлеб", 5, 30, 20);
        add_line(after, std::nullopt, "Кофе", 1, 100, 30);
    }

    Id milk = 0, bread = 0, repair = 0, ivan = 0;
};

TEST_F(ReportSalesTest, SalesProfitListsEverySaleNewestFirst) {
    const auto out = report("finance_sales_profit");
    EXPECT_EQ(out["columns"],
              rows_of(R"j(["Наименование", "Дата", "Клиент", "Статус", "Выручка", "Прибыль"])j"));
    EXPECT_EQ(out["rows"], rows_of(R"j([
        ["Молоко, Хлеб", "2026-03-31 23:59:59", "Иван", "В долг", 60, 30],
        ["Товар × 1", "2026-03-20 10:00:00", "—", "Завершена", 50, 50],
        ["Кофе × 2, Хлеб × 0.5", "2026-03-12 09:00:00", "—", "Завершена", 215, 145],
        ["Ремонт × 1", "2026-03-10 12:00:00", "—", "Возврат", 500, 0],
        ["Молоко × 2", "2026-03-01 00:00:00", "—", "Завершена", 120, 40]])j"));
    EXPECT_EQ(out["summary"],
              rows_of(R"j({"revenue": 945, "profit": 265, "money_columns": [4, 5]})j"));
}

TEST_F(ReportSalesTest, GoodsGroupProductLinesByRevenue) {
    const auto out = report("goods");
    EXPECT_EQ(out["columns"], rows_of(R"j(["Товар", "Кол-во", "Продаж", "Выручка", "Прибыль"])j"));
    // Молоко: 2 + 1 pieces in two sales; Хлеб: 0.5 in one sale (the blank-named line takes
    // the product's name); the bread brought back is not sold.
    EXPECT_EQ(out["rows"], rows_of(R"j([
        ["Молоко", 3, 2, 180, 60],
        ["Хлеб", 0.5, 1, 15, 5]])j"));
    EXPECT_EQ(out["summary"],
              rows_of(R"j({"items": 2, "revenue": 195, "money_columns": [3, 4]})j"));
}

TEST_F(ReportSalesTest, ServicesTakeServiceAndProductlessLines) {
    const auto out = report("services");
    EXPECT_EQ(out["columns"], rows_of(R"j(["Услуга", "Кол-во", "Продаж", "Выручка", "Прибыль"])j"));
    EXPECT_EQ(out["rows"], rows_of(R"j([
        ["Ремонт", 1, 1, 500, 500],
        ["Кофе", 2, 1, 200, 140],
        ["Услуга #?", 1, 1, 50, 50]])j"));
    EXPECT_EQ(out["summary"],
              rows_of(R"j({"items": 3, "revenue": 750, "money_columns": [3, 4]})j"));
}

TEST_F(ReportSalesTest, GoodsCountASaleOnceAndKeepEachNameOfAProductApart) {
    // May: milk twice in one sale, and under another name in a second sale.
    const Id a = add_sale("2026-05-02 10:00:00", 180, 60);
    add_line(a, milk, "Молоко", 1, 60, 40);
    add_line(a, milk, " Молоко\t", 2, 60, 40);
    const Id b = add_sale("2026-05-03 10:00:00", 65, 25);
    add_line(b, milk, "Молоко 1 л", 1, 65, 40);
    // Equal revenue: the name decides the order.
    const Id c = add_sale("2026-05-04 10:00:00", 65, 25);
    add_line(c, bread, "Батон", 1, 65, 40);
    EXPECT_EQ(report("goods", "2026-05-01", "2026-05-31")["rows"], rows_of(R"j([
        ["Молоко", 3, 1, 180, 60],
        ["Батон", 1, 1, 65, 25],
        ["Молоко 1 л", 1, 1, 65, 25]])j"));
}

TEST_F(ReportSalesTest, GoodsAndServicesFindProductsNumberedFarApart) {
    // An imported catalog may number its products far beyond how many there are.
    db().run(
        "INSERT INTO products (id, sku, name, purchase_price, sale_price, is_service) VALUES "
        "(9000000000, 'FAR-1', 'Далёкий товар', 5, 10, 0), "
        "(7777777, 'FAR-2', 'Далёкая услуга', 0, 10, 1)");
    const Id sale = add_sale("2026-05-02 10:00:00", 20, 15);
    add_line(sale, 9000000000, "", 1, 10, 5);
    add_line(sale, 7777777, "Далёкая услуга", 1, 10, 0);
    add_line(sale, std::nullopt, "Без товара", 2, 10, 0);
    EXPECT_EQ(report("goods", "2026-05-01", "2026-05-31")["rows"],
              rows_of(R"j([["Далёкий товар", 1, 1, 10, 5]])j"));
    EXPECT_EQ(report("services", "2026-05-01", "2026-05-31")["rows"], rows_of(R"j([
        ["Без товара", 2, 1, 20, 20],
        ["Далёкая услуга", 1, 1, 10, 10]])j"));
}

TEST_F(ReportSalesTest, GoodsAndServicesKeepEveryGroupOverManyLines) {
    // Lines of a product that no longer exists, as an import without its catalog leaves them.
    db().run("PRAGMA foreign_keys = OFF");
    // 300 sales in May, 1,350 lines: milk under three names in turn, bread in every sale,
    // "Доставка" both without a product and with a missing one, and on even sales a
    // nameless line of a missing product.
    for (int i = 0; i < 300; ++i) {
        const Id sale = add_sale("2026-05-02 10:00:00", 0, 0);
        const char* milk_names[] = {"Молоко", "Молоко 1 л", "Молоко 2 л"};
        add_line(sale, milk, milk_names[i % 3], 1, 60, 40);
        add_line(sale, bread, "Хлеб", 2, 30, 20);
        add_line(sale, std::nullopt, "Доставка", 1, 100, 0);
        add_line(sale, 999999, "Доставка", 1, 50, 0);
        if (i % 2 == 0) {
            add_line(sale, 888888, "", 1, 10, 0);
        }
    }
    EXPECT_EQ(report("goods", "2026-05-01", "2026-05-31")["rows"], rows_of(R"j([
        ["Хлеб", 600, 300, 18000, 6000],
        ["Молоко", 100, 100, 6000, 2000],
        ["Молоко 1 л", 100, 100, 6000, 2000],
        ["Молоко 2 л", 100, 100, 6000, 2000]])j"));
    EXPECT_EQ(report("services", "2026-05-01", "2026-05-31")["rows"], rows_of(R"j([
        ["Доставка", 300, 300, 30000, 30000],
        ["Доставка", 300, 300, 15000, 15000],
        ["Услуга #888888", 150, 150, 1500, 1500]])j"));
}

TEST_F(ReportSalesTest, RetiredProductsStillCountAndDeletedClientsShowADash) {
    db().run("UPDATE products SET is_active = 0 WHERE id = ?", milk);
    db().run("DELETE FROM clients WHERE id = ?", ivan);
    EXPECT_EQ(report("goods")["rows"][0][0], "Молоко");
    EXPECT_EQ(report("finance_sales_profit")["rows"][0][2], "—");
}

TEST_F(ReportSalesTest, OnlyTheLastDay) {
    const auto out = report("finance_sales_profit", "2026-03-31", "2026-03-31");
    ASSERT_EQ(out["rows"].size(), 1u);
    EXPECT_EQ(out["rows"][0][1], "2026-03-31 23:59:59");
    EXPECT_EQ(report("goods", "2026-04-02", "2026-04-30")["rows"], rows_of("[]"));
    EXPECT_EQ(report("services", "2026-04-02", "2026-04-30")["summary"]["revenue"], 0);
}

TEST_F(ReportSalesTest, SalesNewestFirstWhateverTheTimeSeparator) {
    const auto names = [&](const char* from, const char* to) {
        std::vector<std::string> out;
        const auto rows = report("finance_sales_profit", from, to)["rows"];
        for (const auto& row : rows) {
            out.push_back(row[0]);
        }
        return out;
    };
    // June: written in an order unlike their times, two in the same second.
    add_line(add_sale("2026-06-05 10:00:00", 60, 20), milk, "Молоко", 1, 60, 40);
    add_line(add_sale("2026-06-01 10:00:00", 30, 10), bread, "Хлеб", 1, 30, 20);
    add_line(add_sale("2026-06-03 10:00:00", 30, 10), bread, "Батон", 1, 30, 20);
    add_line(add_sale("2026-06-03 10:00:00", 60, 20), milk, "Кефир", 1, 60, 40);
    EXPECT_EQ(names("2026-06-01", "2026-06-30"),
              (std::vector<std::string>{"Молоко × 1", "Кефир × 1", "Батон × 1", "Хлеб × 1"}));
    // July: a time imported with "T" takes its place among the others.
    add_line(add_sale("2026-07-02 10:00:00", 60, 20), milk, "А", 1, 60, 40);
    add_line(add_sale("2026-07-02T09:00:00", 60, 20), milk, "Б", 1, 60, 40);
    add_line(add_sale("2026-07-02 09:30:00", 60, 20), milk, "В", 1, 60, 40);
    add_line(add_sale("2026-07-02T11:00:00", 60, 20), milk, "Г", 1, 60, 40);
    EXPECT_EQ(names("2026-07-01", "2026-07-31"),
              (std::vector<std::string>{"Г × 1", "А × 1", "В × 1", "Б × 1"}));
}

TEST_F(ReportSalesTest, ItemListTexts) {
    const Id two = add_sale("2026-05-02 10:00:00", 90, 0);
    add_line(two, milk, "Молоко", 1, 60);
    add_line(two, bread, "Хлеб", 1, 30);
    const Id odd = add_sale("2026-05-01 10:00:00", 0, 0);
    add_line(odd, std::nullopt, "Чай", 1.0004, 10);
    add_line(odd, std::nullopt, "Сахар", 0.3333, 10);
    add_sale("2026-04-30 10:00:00", 0, 0);
    const auto rows = report("finance_sales_profit", "2026-04-30", "2026-05-31")["rows"];
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0][0], "Молоко, Хлеб");
    EXPECT_EQ(rows[1][0], "Чай, Сахар × 0.333");
    EXPECT_EQ(rows[2][0], "—");
}

}  // namespace
}  // namespace vendello::test
