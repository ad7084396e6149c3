#include "backend/catalog/menu_service.h"

#include <set>

#include "backend/db/service_helpers.h"
#include "backend/wire/field_text.h"

namespace vendello::backend {

namespace {

struct DishRow {
    std::int64_t id = 0;
    std::string name;
    double sale_price = 0;
    std::optional<std::string> note;
    bool is_active = true;
};

constexpr std::string_view kDishSelect =
    "SELECT id, name, sale_price, note, is_active FROM menu_dishes ";

DishRow dish_row(const Statement& row) {
    return {row.int64("id"), row.opt_text("name").value_or(""),
            row.opt_real("sale_price").value_or(0), row.opt_text("note"),
            stored_flag(row, "is_active")};
}

std::optional<DishRow> find_dish(Operation& op, std::int64_t dish_id) {
    auto st = op.db().query(std::string(kDishSelect) + "WHERE id = ?", dish_id);
    if (!st.step()) {
        return std::nullopt;
    }
    return dish_row(st);
}

// The recipe with each product's current name, SKU, unit and purchase price, retired or not.
std::vector<MenuIngredientOut> dish_ingredients(Operation& op, std::int64_t dish_id) {
    auto st = op.db().query(
        "SELECT i.product_id, p.name, p.sku, p.unit, p.purchase_price, i.grams, p.is_active "
        "FROM menu_dish_ingredients i JOIN products p ON p.id = i.product_id "
        "WHERE i.dish_id = ? ORDER BY p.name COLLATE russian, p.id",
        dish_id);
    std::vector<MenuIngredientOut> out;
    while (st.step()) {
        MenuIngredientOut item;
        item.product_id = st.int64(0);
        item.product_name = st.opt_text(1).value_or("");
        item.product_sku = st.opt_text(2).value_or("");
        const std::string unit = st.opt_text(3).value_or("");
        item.unit = trim(unit).empty() ? "шт" : unit;
        item.purchase_price = st.opt_real(4).value_or(0);
        item.grams = st.opt_real(5).value_or(0);
        item.cost = ingredient_cost(item.purchase_price, unit, item.grams);
        item.product_active = stored_flag(st, 6);
        out.push_back(std::move(item));
    }
    return out;
}

MenuDishOut dish_out(Operation& op, const DishRow& row) {
    MenuDishOut out;
    out.id = row.id;
    out.name = row.name;
    out.sale_price = row.sale_price;
    out.note = row.note;
    out.is_active = row.is_active;
    out.ingredients = dish_ingredients(op, row.id);
    for (const MenuIngredientOut& item : out.ingredients) {
        out.total_grams += item.grams;
        out.cost += item.cost;
    }
    out.margin = out.sale_price - out.cost;
    return out;
}

std::string checked_name(const std::string& name) {
    std::string text = trim(name);
    if (text.empty()) {
        throw RuleError("Укажите название блюда");
    }
    return text;
}

void check_sale_price(double sale_price) {
    if (sale_price < 0) {
        throw RuleError("Цена продажи не может быть отрицательной");
    }
}

// The products of a dish's present recipe.
std::set<std::int64_t> recipe_products(Operation& op, std::int64_t dish_id) {
    std::set<std::int64_t> out;
    auto st =
        op.db().query("SELECT product_id FROM menu_dish_ingredients WHERE dish_id = ?", dish_id);
    while (st.step()) {
        out.insert(st.int64(0));
    }
    return out;
}

// Checks a recipe before anything is written, in the order the lines were given. A retired
// product may stay on a dish that already holds it (`kept`): changing a dish's price must not
// cost it an ingredient that the catalogue has since retired; it cannot be newly added.
void check_recipe(Operation& op, const std::vector<MenuIngredientIn>& ingredients,
                  const std::set<std::int64_t>& kept = {}) {
    if (ingredients.empty()) {
        throw RuleError("Добавьте хотя бы один ингредиент");
    }
    std::set<std::int64_t> seen;
    for (const MenuIngredientIn& item : ingredients) {
        if (item.grams <= 0) {
            throw RuleError("Граммы ингредиента должны быть больше 0");
        }
        if (!seen.insert(item.product_id).second) {
            throw RuleError("Один ингредиент нельзя добавить дважды");
        }
        const bool known =
            op.db()
                .scalar_int("SELECT 1 FROM products WHERE id = ? AND (is_active = 1 OR ?)",
                            item.product_id, kept.contains(item.product_id))
                .has_value();
        if (!known) {
            throw RuleError("Товар #" + std::to_string(item.product_id) + " не найден");
        }
    }
}

void replace_recipe(Operation& op, std::int64_t dish_id,
                    const std::vector<MenuIngredientIn>& ingredients) {
    op.db().run("DELETE FROM menu_dish_ingredients WHERE dish_id = ?", dish_id);
    for (const MenuIngredientIn& item : ingredients) {
        op.db().run(
            "INSERT INTO menu_dish_ingredients (dish_id, product_id, grams) VALUES (?, ?, ?)",
            dish_id, item.product_id, item.grams);
    }
}

MenuDishOut read_dish(Operation& op, std::int64_t dish_id) {
    const auto row = find_dish(op, dish_id);
    if (!row) {
        throw RuleError("Блюдо не найдено");
    }
    return dish_out(op, *row);
}

}  // namespace

double ingredient_cost(double purchase_price, const std::string& unit, double grams) {
    return purchase_price * ingredient_stock_qty(unit, grams);
}

MenuService::MenuService(ServiceCore& core) : m_core(core) {}

std::vector<MenuDishOut> MenuService::list_menu_dishes() {
    Operation op(m_core, Operation::Kind::read);
    std::vector<DishRow> rows;
    {
        auto st = op.db().query(std::string(kDishSelect) +
                                "WHERE is_active = 1 ORDER BY name COLLATE russian, id");
        while (st.step()) {
            rows.push_back(dish_row(st));
        }
    }
    std::vector<MenuDishOut> out;
    out.reserve(rows.size());
    for (const DishRow& row : rows) {
        out.push_back(dish_out(op, row));
    }
    return out;
}

std::optional<MenuDishOut> MenuService::get_menu_dish(std::int64_t dish_id) {
    Operation op(m_core, Operation::Kind::read);
    const auto row = find_dish(op, dish_id);
    if (!row) {
        return std::nullopt;
    }
    return dish_out(op, *row);
}

MenuDishOut MenuService::create_menu_dish(const MenuDishCreate& in) {
    Operation op(m_core);
    const std::string name = checked_name(in.name);
    check_sale_price(in.sale_price);
    check_recipe(op, in.ingredients);

    const std::string now = op.clock().local_now();
    op.db().run(
        "INSERT INTO menu_dishes (name, sale_price, note, created_at, updated_at) "
        "VALUES (?, ?, ?, ?, ?)",
        name, in.sale_price, text_or_null(in.note), now, now);
    const std::int64_t dish_id = op.db().last_insert_id();
    replace_recipe(op, dish_id, in.ingredients);
    MenuDishOut out = read_dish(op, dish_id);
    op.commit();
    return out;
}

MenuDishOut MenuService::update_menu_dish(std::int64_t dish_id, const MenuDishUpdate& in) {
    Operation op(m_core);
    auto row = find_dish(op, dish_id);
    if (!row) {
        throw RuleError("Блюдо не найдено");
    }
    if (in.name) {
        row->name = checked_name(*in.name);
    }
    if (in.sale_price) {
        check_sale_price(*in.sale_price);
        row->sale_price = *in.sale_price;
    }
    if (in.note) {
        row->note = text_or_null(in.note);
    }
    if (in.is_active) {
        row->is_active = *in.is_active;
    }
    if (in.ingredients) {
        check_recipe(op, *in.ingredients, recipe_products(op, dish_id));
    }

    op.db().run(
        "UPDATE menu_dishes SET name = ?, sale_price = ?, note = ?, is_active = ?, "
        "updated_at = ? WHERE id = ?",
        row->name, row->sale_price, row->note, row->is_active, op.clock().local_now(), dish_id);
    if (in.ingredients) {
        replace_recipe(op, dish_id, *in.ingredients);
    }
    MenuDishOut out = read_dish(op, dish_id);
    op.commit();
    return out;
}

void MenuService::delete_menu_dish(std::int64_t dish_id) {
    Operation op(m_core);
    if (!find_dish(op, dish_id)) {
        throw RuleError("Блюдо не найдено");
    }
    // Sales keep their dish lines: they hold the name and price, not a reference.
    op.db().run("DELETE FROM menu_dish_ingredients WHERE dish_id = ?", dish_id);
    op.db().run("DELETE FROM menu_dishes WHERE id = ?", dish_id);
    op.commit();
}

std::optional<DishForSale> MenuService::dish_for_sale(Operation& op, std::int64_t dish_id) {
    const auto row = find_dish(op, dish_id);
    if (!row) {
        return std::nullopt;
    }
    // The same reading as the menu's, so a sold portion costs what the menu shows.
    const MenuDishOut full = dish_out(op, *row);
    DishForSale dish;
    dish.name = full.name;
    dish.sale_price = full.sale_price;
    dish.is_active = full.is_active;
    dish.cost = full.cost;
    for (const MenuIngredientOut& item : full.ingredients) {
        dish.ingredients.push_back({item.product_id, item.unit, item.grams});
    }
    return dish;
}

}  // namespace vendello::backend
