// Selling dishes: ingredient stock taken by weight, the portion cost as the line's purchase price.
#include <gtest/gtest.h>

#include "backend/catalog/menu_service.h"
#include "backend/sales/sales_service.h"
#include "backend/task_kiosk_fixtures.h"
#include "backend/test_support.h"

using namespace vendello;
using namespace vendello::backend;

namespace {

class MenuSaleTest : public test::ServiceTest {
protected:
    MenuSaleTest() {
        test::add_account(db(), "Касса", 0);
        m_beef = test::add_product(db(), "Говядина", "кг", 800, 0, 10);
        m_salt = test::add_product(db(), "Соль", "г", 0.05, 0, 1000);
        m_bun = test::add_product(db(), "Булочка", "шт", 20, 0, 3);
        MenuDishCreate in;
        in.name = "Бургер";
        in.sale_price = 350;
        in.ingredients = {{m_beef, 150}, {m_salt, 4}, {m_bun, 1000}};
        m_dish = service().menu().create_menu_dish(in).id;
    }
    Database& db() { return service().core().db(); }
    double stock(std::int64_t product_id) {
        return db().scalar_real("SELECT stock FROM products WHERE id = ?", product_id).value();
    }
    SaleOut sell(std::int64_t dish_id, double qty) {
        SaleCreate in;
        in.items.push_back({std::nullopt, dish_id, qty});
        return service().sales().create_sale(in);
    }

    std::int64_t m_beef = 0, m_salt = 0, m_bun = 0, m_dish = 0;
};

TEST_F(MenuSaleTest, PortionsTakeIngredientStockByWeight) {
    const SaleOut sale = sell(m_dish, 2);
    EXPECT_NEAR(stock(m_beef), 9.7, 1e-9);
    EXPECT_NEAR(stock(m_salt), 992, 1e-9);
    EXPECT_NEAR(stock(m_bun), 1, 1e-9);

    ASSERT_EQ(sale.items.size(), 1u);
    EXPECT_FALSE(sale.items[0].product_id.has_value());
    EXPECT_EQ(sale.items[0].name, "Бургер");
    EXPECT_DOUBLE_EQ(sale.items[0].price, 350);
    EXPECT_NEAR(sale.items[0].purchase_price, 140.2, 1e-9);
    EXPECT_DOUBLE_EQ(sale.total, 700);
    EXPECT_NEAR(sale.profit, 2 * (350 - 140.2), 1e-9);
}

TEST_F(MenuSaleTest, NotEnoughOfAnIngredientOrAnInactiveDishSellsNothing) {
    EXPECT_EQ(test::rule_message([&] { sell(m_dish, 4); }),
              "Недостаточно «Булочка» на складе. Доступно: 3 шт, нужно: 4 шт");
    MenuDishUpdate off;
    off.is_active = false;
    service().menu().update_menu_dish(m_dish, off);
    EXPECT_EQ(test::rule_message([&] { sell(m_dish, 1); }),
              "Блюдо #" + std::to_string(m_dish) + " не найдено");
    EXPECT_EQ(test::count_rows(db(), "sales"), 0);
    EXPECT_DOUBLE_EQ(stock(m_beef), 10);
}

TEST_F(MenuSaleTest, DeletingTheDishKeepsItsSoldLines) {
    const SaleOut sale = sell(m_dish, 1);
    service().menu().delete_menu_dish(m_dish);
    const SaleOut kept = service().sales().get_sale(sale.id).value();
    ASSERT_EQ(kept.items.size(), 1u);
    EXPECT_EQ(kept.items[0].name, "Бургер");
}

}  // namespace
