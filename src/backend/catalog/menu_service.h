#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "backend/catalog/dish_for_sale.h"
#include "backend/db/service_core.h"
#include "backend/wire/menu_records.h"

namespace vendello::backend {

// What a recipe amount of a product costs: its purchase price per stock unit times the stock
// quantity the grams take. Not rounded.
double ingredient_cost(double purchase_price, const std::string& unit, double grams);

// Café dishes made of warehouse products by weight; their cost is worked out on every read.
class MenuService {
public:
    explicit MenuService(ServiceCore& core);

    // Active dishes by name.
    std::vector<MenuDishOut> list_menu_dishes();
    // Active or not; nothing when there is no such dish.
    std::optional<MenuDishOut> get_menu_dish(std::int64_t dish_id);
    MenuDishOut create_menu_dish(const MenuDishCreate& in);
    MenuDishOut update_menu_dish(std::int64_t dish_id, const MenuDishUpdate& in);
    void delete_menu_dish(std::int64_t dish_id);

    // The dish as a sale line needs it, read inside the caller's operation; nullopt when unknown.
    std::optional<DishForSale> dish_for_sale(Operation& op, std::int64_t dish_id);

private:
    ServiceCore& m_core;
};

}  // namespace vendello::backend
