#include <gtest/gtest.h>

#include "backend/stats_report_fixture.h"

namespace vendello::test {
namespace {

class ReportCompanyTest : public StatsReportTest {
protected:
    void SetUp() override {
        const Id dairy = add_category("Молочка");
        milk = add_product("Молоко", 40, 60, 10, false, dairy);
        bread = add_product("Хлеб", 20, 30, 5, false, std::nullopt, "");  // exactly 5
        cheese = add_product("Сыр", 300, 450, 0);
        add_product("Ремонт", 0, 500, 0, /*service=*/true);
        add_product("Йогурт", 50, 80, 2.5, false, dairy, "кг");
        add_product("Старый", 10, 20, 3, false, std::nullopt, "шт", /*active=*/false);

        ivan = add_client("Иван", "+7900");
        bob = add_client("bob");
        add_client("Alice");

        const Id first = add_sale("2026-03-01 00:00:00", 120, 40, "completed", ivan);
        add_line(first, milk, "Молоко", 2, 60, 40);
        const Id last = add_sale("2026-03-31 23:59:59", 90, 30, "credit", ivan);
        add_line(last, bread, "Хлеб", 1, 30, 20);
        const Id returned = add_sale("2026-03-10 12:00:00", 500, 0, "returned", bob);
        add_line(returned, std::nullopt, "Ремонт", 1, 500);
        add_line(add_sale("2026-02-28 23:59:59", 60, 20, "completed", ivan), milk, "Молоко", 1, 60);
        add_line(add_sale("2026-04-01 00:00:00", 70, 10, "completed", bob), milk, "Молоко", 1, 60);
        sale_ids = {first, last, returned};

        add_operation("2026-03-01 00:00:00", "income", "Молоко × 2.0", "Продажа #1", 120);
        add_operation("2026-03-31 23:59:59", "income", "Хлеб × 1.0", "продажа #2", 90);
        add_operation("2026-03-10 12:00:00", "expense", "Возврат товара", "продажа #3", 500);
        add_operation("2026-02-28 23:59:59", "income", "Молоко × 1.0", "Продажа #4", 60);
        add_operation("2026-04-01 00:00:00", "expense", "Аренда", "Аренда", 70);

        add_order("2026-03-01 00:00:00", "done", 10);
        add_order("2026-03-31 23:59:59", "new", 10);
        add_order("2026-04-01 00:00:00", "new", 10);

        accepted = add_supply("Сыр", 4, "accepted", "2026-03-15 10:00:00");
        add_supply("Сыр", 9, "pending", std::nullopt);
        add_supply("Хлеб", 9, "accepted", "2026-04-01 00:00:00");
    }

    Id milk = 0, bread = 0, cheese = 0, ivan = 0, bob = 0, accepted = 0;
    std::vector<Id> sale_ids;
};

TEST_F(ReportCompanyTest, KeyFigures) {
    const auto out = report("company");
    EXPECT_EQ(out["columns"], rows_of(R"j(["Показатель", "Значение"])j"));
    // Warehouse over the five active products: value 40×10 + 20×5 + 50×2.5 = 625; expected
    // profit 20×10 + 10×5 + 30×2.5 = 325; low stock the yoghurt and the bread (5 is running out
    // too).
    EXPECT_EQ(out["rows"], rows_of(R"j([
        ["Выручка (продажи)", 710],
        ["Прибыль (продажи)", 70],
        ["Количество продаж", 3],
        ["Продаж в долг", 1],
        ["Приходы по операциям", 210],
        ["Расходы по операциям", 500],
        ["Заказы киоска", 2],
        ["Клиентов в базе", 3],
        ["Товаров на складе", 5],
        ["Стоимость склада", 625],
        ["Ожидаемая прибыль склада", 325],
        ["Заканчивается (≤5)", 2],
        ["Нет на складе", 1]])j"));
    EXPECT_EQ(out["summary"], rows_of(R"j({"revenue": 710, "profit": 70, "sales_count": 3,
                                          "money_columns": [1]})j"));
}

TEST_F(ReportCompanyTest, ClientsWithTheirSales) {
    const auto out = report("clients");
    EXPECT_EQ(out["columns"], rows_of(R"j(["Имя", "Телефон", "Email", "Комментарий", "Создан",
                                          "Продаж за период", "Выручка за период", "Продаж всего"])j"));
    EXPECT_EQ(out["rows"], rows_of(R"j([
        ["Alice", "", "", "", "2026-01-01 10:00:00", 0, 0, 0],
        ["bob", "", "", "", "2026-01-01 10:00:00", 1, 500, 2],
        ["Иван", "+7900", "", "", "2026-01-01 10:00:00", 2, 210, 3]])j"));
    EXPECT_EQ(out["summary"], rows_of(R"j({"clients": 3, "money_columns": [6]})j"));
}

TEST_F(ReportCompanyTest, WarehouseStockAndMovement) {
    const auto out = report("warehouse");
    EXPECT_EQ(out["columns"], rows_of(R"j(["Артикул", "Наименование", "Категория", "Остаток", "Ед.",
                                          "Закупка", "Продажа", "Стоимость", "Статус"])j"));
    EXPECT_EQ(out["rows"], rows_of(R"j([
        ["SKU-5", "Йогурт", "Молочка", 2.5, "кг", 50, 80, 125, "мало"],
        ["SKU-1", "Молоко", "Молочка", 10, "шт", 40, 60, 400, "в наличии"],
        ["SKU-3", "Сыр", "Без категории", 0, "шт", 300, 450, 0, "нет"],
        ["SKU-2", "Хлеб", "Без категории", 5, "шт", 20, 30, 100, "мало"]])j"));
    const auto& summary = out["summary"];
    EXPECT_EQ(summary["products"], 4);
    EXPECT_EQ(summary["warehouse_value"], 625);
    EXPECT_EQ(summary["low_stock"], 2);
    EXPECT_EQ(summary["out_of_stock"], 1);
    EXPECT_EQ(summary["movement_columns"],
              rows_of(R"j(["Дата", "Тип", "Товар", "Кол-во", "Документ"])j"));
    backend::ordered_json movement = backend::ordered_json::array();
    movement.push_back({"2026-03-31 23:59:59", "Продажа", "Хлеб", -1, sale_ids[1]});
    movement.push_back({"2026-03-15 10:00:00", "Поставка", "Сыр", 4, accepted});
    movement.push_back({"2026-03-10 12:00:00", "Продажа", "Ремонт", -1, sale_ids[2]});
    movement.push_back({"2026-03-01 00:00:00", "Продажа", "Молоко", -2, sale_ids[0]});
    EXPECT_EQ(summary["movement_rows"], movement);
    EXPECT_EQ(summary["money_columns"], rows_of("[5, 6, 7]"));
}

TEST_F(ReportCompanyTest, MovementStopsAtFiveHundredRows) {
    const Id big = add_sale("2026-03-20 10:00:00", 0, 0);
    db().exec("BEGIN");
    for (int i = 0; i < 520; ++i) {
        add_line(big, std::nullopt, "Штучка", 1, 0);
    }
    db().exec("COMMIT");
    EXPECT_EQ(report("warehouse")["summary"]["movement_rows"].size(), 500u);
}

TEST_F(ReportCompanyTest, OutsideThePeriodOnlyTheStockRemains) {
    const auto company = report("company", "2026-05-01", "2026-05-31");
    EXPECT_EQ(company["rows"][0][1], 0);
    EXPECT_EQ(company["rows"][2][1], 0);
    EXPECT_EQ(company["rows"][7][1], 3);
    EXPECT_EQ(company["rows"][9][1], 625);
    const auto warehouse = report("warehouse", "2026-05-01", "2026-05-31");
    EXPECT_EQ(warehouse["rows"].size(), 4u);
    EXPECT_TRUE(warehouse["summary"]["movement_rows"].empty());
}

}  // namespace
}  // namespace vendello::test
