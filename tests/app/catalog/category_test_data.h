#pragma once

// Small category lists for the category tests.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/catalog/category_tree.h"

namespace vendello::test {

inline backend::CategoryOut category(std::int64_t id, std::string name,
                                     std::optional<std::int64_t> parent = std::nullopt,
                                     std::int64_t sort_order = 0) {
    backend::CategoryOut c;
    c.id = id;
    c.name = std::move(name);
    c.parent_id = parent;
    c.sort_order = sort_order;
    return c;
}

inline app::CategoryProduct product(std::int64_t id, std::optional<std::int64_t> category_id,
                                    double stock, double purchase, bool service = false) {
    return {id, category_id, stock, purchase, service};
}

// Электроника (1) > Компьютеры (2) > Ноутбуки (3), Электроника > Телефоны (4); Еда (5) alone.
inline std::vector<backend::CategoryOut> electronics() {
    return {category(1, "Электроника", std::nullopt, 1), category(2, "Компьютеры", 1),
            category(3, "Ноутбуки", 2), category(4, "Телефоны", 1),
            category(5, "Еда", std::nullopt, 2)};
}

}  // namespace vendello::test
