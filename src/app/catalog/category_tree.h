#pragma once

// The category tree every category screen starts from: the API's flat list turned into sorted
// nodes that carry product counts and stock values, their own and those of everything below.

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

#include "backend/wire/catalog_records.h"

namespace vendello::app {

// What the tree needs of a product, so API products and the warehouse's own rows can feed it.
struct CategoryProduct {
    std::int64_t id = 0;
    std::optional<std::int64_t> category_id;
    double stock = 0;
    double purchase_price = 0;
    bool is_service = false;
};

std::vector<CategoryProduct> category_products(const std::vector<backend::ProductOut>& products);

struct CategoryNode {
    std::int64_t id = 0;
    QString name;
    std::optional<std::int64_t> parent_id;
    std::int64_t sort_order = 0;
    // Products directly in this category.
    int direct_product_count = 0;
    double direct_warehouse_value = 0;
    // This category and everything below it.
    int product_count = 0;
    double warehouse_value = 0;
    std::vector<CategoryNode> children;

    int sub_count() const { return static_cast<int>(children.size()); }
    QString slug() const { return QStringLiteral("vendello:%1").arg(id); }
};

// Top-level nodes: categories without a parent and those whose parent is not in the list.
// Services count nowhere; a product's value is its stock (never below 0) × purchase price.
// Siblings are ordered by sort order, then by case-folded name, then by id.
std::vector<CategoryNode> build_category_tree(const std::vector<backend::CategoryOut>& categories,
                                              const std::vector<CategoryProduct>& products);

// The node with this id anywhere in the tree, or nullptr.
const CategoryNode* find_category(const std::vector<CategoryNode>& tree, std::int64_t id);

// The ids of `node` and of every category below it.
std::vector<std::int64_t> subtree_category_ids(const CategoryNode& node);

// The products (services included) whose category is `node` or any category below it.
std::vector<std::int64_t> subtree_product_ids(const CategoryNode& node,
                                              const std::vector<CategoryProduct>& products);

}  // namespace vendello::app
