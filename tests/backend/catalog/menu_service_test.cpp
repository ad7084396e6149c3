// Menu dishes: recipes by weight, their cost per portion, refusals that leave nothing behind.
#include <gtest/gtest.h>

#include "backend/catalog/menu_service.h"
#include "backend/task_kiosk_fixtures.h"
#include "backend/test_support.h"

using namespace vendello;
using namespace vendello::backend;

namespace {

class MenuServiceTest : public test::ServiceTest {
protected:
    MenuService& menu() { return service().menu(); }
    Database& db() { return service().core().db(); }

    MenuDishOut create(const json& body) {
        return menu().create_menu_dish(parse_record<MenuDishCreate>(body, "body"));
    }
    MenuDishOut update(std::int64_t id, const json& body) {
        return menu().update_menu_dish(id, parse_record<MenuDishUpdate>(body, "body"));
    }
    static json ingredient(std::int64_t product_id, double grams) {
        return {{"product_id", product_id}, {"grams", grams}};
    }
};

TEST(MenuIngredientTest, GramsTurnIntoStockQuantityAndCostByUnit) {
    struct Case {
        std::string unit;
        double stock_qty;
        double cost;  // of 250 g at a purchase price of 400
    };
    const Case cases[] = {
        {"кг", 0.25, 100},        {"Кг ", 0.25, 100}, {"г", 250, 100000}, {" ГР", 250, 100000},
        {"граммов", 250, 100000}, {"g", 250, 100000}, {"шт", 0.25, 100},  {"", 0.25, 100},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(ingredient_stock_qty(c.unit, 250), c.stock_qty) << c.unit;
        EXPECT_DOUBLE_EQ(ingredient_cost(400, c.unit, 250), c.cost) << c.unit;
    }
}

TEST_F(MenuServiceTest, DishCostIsTheSumOfIngredientCosts) {
    const auto beef = test::add_product(db(), "Говядина", "кг", 800, 0, 10);
    const auto salt = test::add_product(db(), "Соль", "г", 0.05, 0, 1000);
    const auto bun = test::add_product(db(), "Булочка", "", 20, 0, 50);
    const MenuDishOut dish = create(
        {{"name", " Бургер "},
         {"sale_price", 350},
         {"note", "  "},
         {"ingredients", {ingredient(beef, 150), ingredient(salt, 4), ingredient(bun, 1000)}}});
    EXPECT_EQ(dish.name, "Бургер");
    EXPECT_FALSE(dish.note.has_value());
    EXPECT_TRUE(dish.is_active);
    ASSERT_EQ(dish.ingredients.size(), 3u);
    // By product name.
    EXPECT_EQ(dish.ingredients[0].product_name, "Булочка");
    EXPECT_EQ(dish.ingredients[0].unit, "шт");
    EXPECT_DOUBLE_EQ(dish.ingredients[0].cost, 20);
    EXPECT_EQ(dish.ingredients[1].product_name, "Говядина");
    EXPECT_EQ(dish.ingredients[1].product_sku, "SKU-Говядина");
    EXPECT_DOUBLE_EQ(dish.ingredients[1].cost, 120);
    EXPECT_DOUBLE_EQ(dish.ingredients[2].cost, 0.2);
    EXPECT_DOUBLE_EQ(dish.total_grams, 1154);
    EXPECT_DOUBLE_EQ(dish.cost, 140.2);
    EXPECT_DOUBLE_EQ(dish.margin, 350 - 140.2);

    // The cost follows the current purchase price.
    db().run("UPDATE products SET purchase_price = 1000 WHERE id = ?", beef);
    EXPECT_DOUBLE_EQ(menu().get_menu_dish(dish.id)->cost, 170.2);
}

TEST_F(MenuServiceTest, DishForSaleGivesPortionCostAndStockUnits) {
    const auto cheese = test::add_product(db(), "Сыр", "кг", 600, 0, 5);
    const auto ham = test::add_product(db(), "Ветчина", "гр", 0.5, 0, 2000);
    const MenuDishOut dish =
        create({{"name", "Сэндвич"},
                {"sale_price", 200},
                {"ingredients", {ingredient(cheese, 50), ingredient(ham, 80)}}});
    update(dish.id, {{"is_active", false}});

    Operation op(service().core(), Operation::Kind::read);
    const auto sale = menu().dish_for_sale(op, dish.id);
    ASSERT_TRUE(sale.has_value());
    EXPECT_EQ(sale->name, "Сэндвич");
    EXPECT_DOUBLE_EQ(sale->sale_price, 200);
    EXPECT_FALSE(sale->is_active);
    EXPECT_DOUBLE_EQ(sale->cost, 30 + 40);
    ASSERT_EQ(sale->ingredients.size(), 2u);
    double cheese_qty = 0;
    double ham_qty = 0;
    for (const DishIngredientNeed& need : sale->ingredients) {
        const double qty = ingredient_stock_qty(need.unit, need.grams);
        (need.product_id == cheese ? cheese_qty : ham_qty) = qty;
    }
    EXPECT_DOUBLE_EQ(cheese_qty, 0.05);
    EXPECT_DOUBLE_EQ(ham_qty, 80);
    EXPECT_FALSE(menu().dish_for_sale(op, dish.id + 1).has_value());
}

TEST_F(MenuServiceTest, CreationRefusalsWriteNothing) {
    const auto flour = test::add_product(db(), "Мука", "кг", 50, 0, 10);
    const auto retired = test::add_product(db(), "Старое", "кг", 50, 0, 10, false);
    struct Case {
        json body;
        std::string message;
    };
    const Case cases[] = {
        {{{"name", "  "}, {"ingredients", {ingredient(flour, 10)}}}, "Укажите название блюда"},
        {{{"name", "Блин"}, {"sale_price", -1}, {"ingredients", {ingredient(flour, 10)}}},
         "Цена продажи не может быть отрицательной"},
        {{{"name", "Блин"}}, "Добавьте хотя бы один ингредиент"},
        {{{"name", "Блин"}, {"ingredients", {ingredient(flour, 0)}}},
         "Граммы ингредиента должны быть больше 0"},
        {{{"name", "Блин"}, {"ingredients", {ingredient(flour, -5)}}},
         "Граммы ингредиента должны быть больше 0"},
        {{{"name", "Блин"}, {"ingredients", {ingredient(flour, 10), ingredient(flour, 20)}}},
         "Один ингредиент нельзя добавить дважды"},
        {{{"name", "Блин"}, {"ingredients", {ingredient(flour, 10), ingredient(9999, 20)}}},
         "Товар #9999 не найден"},
        {{{"name", "Блин"}, {"ingredients", {ingredient(retired, 10)}}},
         "Товар #" + std::to_string(retired) + " не найден"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(test::rule_message([&] { create(c.body); }), c.message) << c.body.dump();
    }
    EXPECT_EQ(test::count_rows(db(), "menu_dishes"), 0);
    EXPECT_EQ(test::count_rows(db(), "menu_dish_ingredients"), 0);
}

TEST_F(MenuServiceTest, UpdateRewritesOnlyGivenPartsAndRefusalsKeepTheDish) {
    const auto milk = test::add_product(db(), "Молоко", "л", 80, 0, 10);
    const auto coffee = test::add_product(db(), "Кофе", "г", 2, 0, 1000);
    const MenuDishOut dish =
        create({{"name", "Латте"},
                {"sale_price", 250},
                {"note", "горячий"},
                {"ingredients", {ingredient(milk, 200), ingredient(coffee, 18)}}});

    struct Case {
        json body;
        std::string message;
    };
    const Case refusals[] = {
        {{{"name", "Раф"}, {"ingredients", json::array()}}, "Добавьте хотя бы один ингредиент"},
        {{{"name", "Раф"}, {"ingredients", {ingredient(coffee, 0)}}},
         "Граммы ингредиента должны быть больше 0"},
        {{{"sale_price", -10}}, "Цена продажи не может быть отрицательной"},
        {{{"name", ""}}, "Укажите название блюда"},
    };
    for (const Case& c : refusals) {
        EXPECT_EQ(test::rule_message([&] { update(dish.id, c.body); }), c.message);
    }
    const MenuDishOut unchanged = menu().get_menu_dish(dish.id).value();
    EXPECT_EQ(unchanged.name, "Латте");
    EXPECT_EQ(unchanged.ingredients.size(), 2u);

    const MenuDishOut edited =
        update(dish.id,
               {{"name", nullptr}, {"sale_price", 300}, {"ingredients", {ingredient(coffee, 20)}}});
    EXPECT_EQ(edited.name, "Латте");
    EXPECT_EQ(edited.note, "горячий");
    EXPECT_DOUBLE_EQ(edited.sale_price, 300);
    ASSERT_EQ(edited.ingredients.size(), 1u);
    EXPECT_DOUBLE_EQ(edited.cost, 40);

    EXPECT_FALSE(update(dish.id, {{"note", ""}}).note.has_value());
    EXPECT_EQ(test::rule_message([&] {
                  update(dish.id + 1, {{"name", "X"}});
              }),
              "Блюдо не найдено");
}

TEST_F(MenuServiceTest, ListShowsActiveDishesByNameAndDeletionRemovesRecipe) {
    const auto tea = test::add_product(db(), "Чай", "г", 1, 0, 500);
    // Letter case does not decide the order: "apple pie" comes before "Borsch".
    const auto a = create({{"name", "apple pie"}, {"ingredients", {ingredient(tea, 1)}}});
    const auto b = create({{"name", "Borsch"}, {"ingredients", {ingredient(tea, 1)}}});
    const auto c = create({{"name", "Суп"}, {"ingredients", {ingredient(tea, 1)}}});
    update(c.id, {{"is_active", false}});

    const auto list = menu().list_menu_dishes();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].id, a.id);
    EXPECT_EQ(list[1].id, b.id);
    EXPECT_TRUE(menu().get_menu_dish(c.id).has_value());

    menu().delete_menu_dish(a.id);
    EXPECT_FALSE(menu().get_menu_dish(a.id).has_value());
    EXPECT_EQ(db().scalar_int("SELECT COUNT(*) FROM menu_dish_ingredients WHERE dish_id = ?", a.id),
              0);
    EXPECT_EQ(test::rule_message([&] { menu().delete_menu_dish(a.id); }), "Блюдо не найдено");
}

}  // namespace

TEST_F(MenuServiceTest, RetiredIngredientStaysOnItsDishButCannotBeAdded) {
    const auto milk = test::add_product(db(), "Молоко", "л", 90, 0, 10);
    const auto syrup = test::add_product(db(), "Сироп", "г", 0.8, 0, 500);
    const MenuDishOut dish =
        create({{"name", "Латте"},
                {"sale_price", 250},
                {"ingredients", {ingredient(milk, 200), ingredient(syrup, 20)}}});
    ASSERT_TRUE(service().catalog().delete_product(syrup));

    // Read back marked, still with its weight and cost.
    const MenuDishOut read = *menu().get_menu_dish(dish.id);
    ASSERT_EQ(read.ingredients.size(), 2u);
    EXPECT_TRUE(read.ingredients[0].product_active);
    EXPECT_FALSE(read.ingredients[1].product_active);
    EXPECT_DOUBLE_EQ(read.ingredients[1].cost, 16);

    // The whole recipe sent back with a new price keeps the retired product.
    const MenuDishOut repriced = update(
        dish.id,
        {{"sale_price", 270}, {"ingredients", {ingredient(milk, 200), ingredient(syrup, 25)}}});
    EXPECT_DOUBLE_EQ(repriced.sale_price, 270);
    ASSERT_EQ(repriced.ingredients.size(), 2u);
    EXPECT_DOUBLE_EQ(repriced.ingredients[1].grams, 25);
    EXPECT_DOUBLE_EQ(repriced.total_grams, 225);

    // Neither a new dish nor another dish may take a retired product.
    EXPECT_THROW(create({{"name", "Раф"}, {"ingredients", {ingredient(syrup, 10)}}}), RuleError);
    const MenuDishOut other = create({{"name", "Какао"}, {"ingredients", {ingredient(milk, 250)}}});
    EXPECT_THROW(update(other.id, {{"ingredients", {ingredient(milk, 250), ingredient(syrup, 5)}}}),
                 RuleError);
}
