// The category tree part of CatalogService.

#include "backend/catalog/catalog_service.h"
#include "backend/db/service_helpers.h"
#include "backend/wire/errors.h"

namespace vendello::backend {

namespace {

// The active products of a category, counted from the category indexes alone: all of its
// products less the retired ones.
constexpr std::string_view kCategorySelect =
    "SELECT c.id, c.name, c.parent_id, c.sort_order, "
    "(SELECT COUNT(*) FROM products p WHERE p.category_id = c.id) "
    "- (SELECT COUNT(*) FROM products p WHERE p.category_id = c.id AND p.is_active <> 1) "
    "AS product_count FROM categories c";

CategoryOut category_out(const Statement& row) {
    CategoryOut out;
    out.id = row.int64("id");
    out.name = row.text("name");
    out.parent_id = row.opt_int64("parent_id");
    out.sort_order = row.opt_int64("sort_order").value_or(0);
    out.product_count = row.opt_int64("product_count").value_or(0);
    return out;
}

std::optional<CategoryOut> load_category(Operation& op, std::int64_t category_id) {
    auto row = op.db().query(std::string(kCategorySelect) + " WHERE c.id = ?", category_id);
    if (!row.step()) {
        return std::nullopt;
    }
    return category_out(row);
}

CategoryOut require_category(Operation& op, std::int64_t category_id) {
    auto category = load_category(op, category_id);
    if (!category) {
        throw RuleError("Категория не найдена");
    }
    return *category;
}

std::string require_category_name(const std::string& raw) {
    std::string name = trim(raw);
    if (name.empty()) {
        throw RuleError("Укажите название категории");
    }
    return name;
}

// True when `category_id` is `ancestor_id` or lies somewhere below it.
bool is_within(Operation& op, std::int64_t category_id, std::int64_t ancestor_id) {
    auto row = op.db().query(
        "WITH RECURSIVE up(id) AS (SELECT ? UNION SELECT c.parent_id FROM categories c "
        "JOIN up ON c.id = up.id WHERE c.parent_id IS NOT NULL) "
        "SELECT 1 FROM up WHERE id = ?",
        category_id, ancestor_id);
    return row.step();
}

}  // namespace

bool category_exists(Operation& op, std::int64_t category_id) {
    return op.db().scalar_int("SELECT 1 FROM categories WHERE id = ?", category_id).has_value();
}

std::optional<OrderDirection> parse_order_direction(std::string_view text) {
    if (text == "up") {
        return OrderDirection::up;
    }
    if (text == "down") {
        return OrderDirection::down;
    }
    return std::nullopt;
}

std::vector<CategoryOut> CatalogService::list_categories() {
    Operation op(m_core, Operation::Kind::read);
    auto rows = op.db().query(std::string(kCategorySelect) +
                              " ORDER BY c.sort_order, c.name COLLATE russian");
    std::vector<CategoryOut> out;
    while (rows.step()) {
        out.push_back(category_out(rows));
    }
    return out;
}

CategoryOut CatalogService::create_category(const CategoryCreate& data) {
    Operation op(m_core);
    CategoryOut out = create_category_in(op, data);
    op.commit();
    return out;
}

CategoryOut CatalogService::create_category_in(Operation& op, const CategoryCreate& data) {
    const std::string name = require_category_name(data.name);
    if (data.parent_id && !category_exists(op, *data.parent_id)) {
        throw RuleError("Родительская категория не найдена");
    }
    std::int64_t sort_order = 0;
    if (data.sort_order) {
        sort_order = *data.sort_order;
    } else if (const auto highest = op.db().scalar_int(
                   "SELECT MAX(sort_order) FROM categories WHERE parent_id IS ?", data.parent_id)) {
        sort_order = *highest + 1;
    }
    // A name used anywhere in the tree fails here with SQLite's unique-constraint message.
    op.db().run("INSERT INTO categories (name, parent_id, sort_order) VALUES (?, ?, ?)", name,
                data.parent_id, sort_order);
    return require_category(op, op.db().last_insert_id());
}

CategoryOut CatalogService::update_category(std::int64_t category_id, const CategoryUpdate& data) {
    Operation op(m_core);
    CategoryOut current = require_category(op, category_id);
    if (data.name) {
        current.name = require_category_name(*data.name);
    }
    // A null parent leaves the parent as it is; this operation never moves a category to the top.
    if (data.parent_id) {
        if (*data.parent_id == category_id) {
            throw RuleError("Категория не может быть родителем самой себя");
        }
        if (!category_exists(op, *data.parent_id)) {
            throw RuleError("Родительская категория не найдена");
        }
        // A parent inside the category's own subtree would cut the branch off the tree.
        if (is_within(op, *data.parent_id, category_id)) {
            throw RuleError("Нельзя вложить категорию в её собственную подкатегорию");
        }
        current.parent_id = data.parent_id;
    }
    if (data.sort_order) {
        current.sort_order = *data.sort_order;
    }
    op.db().run("UPDATE categories SET name = ?, parent_id = ?, sort_order = ? WHERE id = ?",
                current.name, current.parent_id, current.sort_order, category_id);
    CategoryOut out = require_category(op, category_id);
    op.commit();
    return out;
}

void CatalogService::delete_category(std::int64_t category_id) {
    Operation op(m_core);
    require_category(op, category_id);
    if (op.db().scalar_int("SELECT 1 FROM categories WHERE parent_id = ? LIMIT 1", category_id)) {
        throw RuleError("Сначала удалите или перенесите подкатегории");
    }
    op.db().run("UPDATE products SET category_id = NULL WHERE category_id = ?", category_id);
    op.db().run("DELETE FROM categories WHERE id = ?", category_id);
    op.commit();
}

void CatalogService::swap_category_order(std::int64_t category_id, OrderDirection direction) {
    Operation op(m_core);
    const CategoryOut category = require_category(op, category_id);
    // Strictly below or above: siblings that share a sort_order are never neighbours.
    const char* sql = direction == OrderDirection::up
                          ? "SELECT id, sort_order FROM categories WHERE parent_id IS ? "
                            "AND sort_order < ? ORDER BY sort_order DESC, id LIMIT 1"
                          : "SELECT id, sort_order FROM categories WHERE parent_id IS ? "
                            "AND sort_order > ? ORDER BY sort_order, id LIMIT 1";
    auto neighbour = op.db().query(sql, category.parent_id, category.sort_order);
    if (!neighbour.step()) {
        return;
    }
    const std::int64_t neighbour_id = neighbour.int64(0);
    const std::int64_t neighbour_order = neighbour.int64(1);
    op.db().run("UPDATE categories SET sort_order = ? WHERE id = ?", neighbour_order, category_id);
    op.db().run("UPDATE categories SET sort_order = ? WHERE id = ?", category.sort_order,
                neighbour_id);
    op.commit();
}

}  // namespace vendello::backend
