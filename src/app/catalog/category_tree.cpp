#include "app/catalog/category_tree.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "app/ui/name_order.h"

namespace vendello::app {

std::vector<CategoryProduct> category_products(const std::vector<backend::ProductOut>& products) {
    std::vector<CategoryProduct> out;
    out.reserve(products.size());
    for (const backend::ProductOut& p : products) {
        out.push_back({p.id, p.category_id, p.stock, p.purchase_price, p.is_service});
    }
    return out;
}

namespace {

struct Direct {
    int count = 0;
    double value = 0;
};
using DirectMap = std::unordered_map<std::int64_t, Direct>;
using ChildrenMap = std::unordered_map<std::int64_t, std::vector<const backend::CategoryOut*>>;

bool sorts_before(const CategoryNode& a, const CategoryNode& b) {
    if (a.sort_order != b.sort_order) {
        return a.sort_order < b.sort_order;
    }
    const int by_name = compare_names(a.name, b.name);
    return by_name != 0 ? by_name < 0 : a.id < b.id;
}

// The node of `category` with everything below it, totals added up from the leaves.
CategoryNode make_node(const backend::CategoryOut& category, const ChildrenMap& children_of,
                       const DirectMap& direct) {
    CategoryNode node;
    node.id = category.id;
    node.name = QString::fromStdString(category.name);
    node.parent_id = category.parent_id;
    node.sort_order = category.sort_order;
    if (const auto it = direct.find(category.id); it != direct.end()) {
        node.direct_product_count = it->second.count;
        node.direct_warehouse_value = it->second.value;
    }
    node.product_count = node.direct_product_count;
    node.warehouse_value = node.direct_warehouse_value;
    if (const auto it = children_of.find(category.id); it != children_of.end()) {
        for (const backend::CategoryOut* child : it->second) {
            node.children.push_back(make_node(*child, children_of, direct));
            node.product_count += node.children.back().product_count;
            node.warehouse_value += node.children.back().warehouse_value;
        }
    }
    std::sort(node.children.begin(), node.children.end(), sorts_before);
    return node;
}

}  // namespace

std::vector<CategoryNode> build_category_tree(const std::vector<backend::CategoryOut>& categories,
                                              const std::vector<CategoryProduct>& products) {
    DirectMap direct;
    for (const CategoryProduct& p : products) {
        if (p.category_id && !p.is_service) {
            Direct& d = direct[*p.category_id];
            d.count += 1;
            d.value += std::max(0.0, p.stock) * p.purchase_price;
        }
    }
    std::unordered_set<std::int64_t> known;
    for (const backend::CategoryOut& c : categories) {
        known.insert(c.id);
    }
    ChildrenMap children_of;
    std::vector<const backend::CategoryOut*> roots;
    for (const backend::CategoryOut& c : categories) {
        // A category named as its own parent would never be reached; it stands alone instead.
        if (c.parent_id && *c.parent_id != c.id && known.contains(*c.parent_id)) {
            children_of[*c.parent_id].push_back(&c);
        } else {
            roots.push_back(&c);
        }
    }
    std::vector<CategoryNode> out;
    out.reserve(roots.size());
    for (const backend::CategoryOut* root : roots) {
        out.push_back(make_node(*root, children_of, direct));
    }
    std::sort(out.begin(), out.end(), sorts_before);
    return out;
}

const CategoryNode* find_category(const std::vector<CategoryNode>& tree, std::int64_t id) {
    for (const CategoryNode& node : tree) {
        if (node.id == id) {
            return &node;
        }
        if (const CategoryNode* found = find_category(node.children, id)) {
            return found;
        }
    }
    return nullptr;
}

std::vector<std::int64_t> subtree_category_ids(const CategoryNode& node) {
    std::vector<std::int64_t> out{node.id};
    for (const CategoryNode& child : node.children) {
        const std::vector<std::int64_t> below = subtree_category_ids(child);
        out.insert(out.end(), below.begin(), below.end());
    }
    return out;
}

std::vector<std::int64_t> subtree_product_ids(const CategoryNode& node,
                                              const std::vector<CategoryProduct>& products) {
    const std::vector<std::int64_t> ids = subtree_category_ids(node);
    const std::unordered_set<std::int64_t> wanted(ids.begin(), ids.end());
    std::vector<std::int64_t> out;
    for (const CategoryProduct& p : products) {
        if (p.category_id && wanted.contains(*p.category_id)) {
            out.push_back(p.id);
        }
    }
    return out;
}

}  // namespace vendello::app
