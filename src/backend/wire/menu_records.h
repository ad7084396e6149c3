#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backend/wire/records.h"

namespace vendello::backend {

struct MenuIngredientIn {
    std::int64_t product_id = 0;
    double grams = 0;

    static constexpr auto fields() {
        return std::tuple{field("product_id", &MenuIngredientIn::product_id).required(),
                          field("grams", &MenuIngredientIn::grams).quantity().required()};
    }
};

struct MenuIngredientOut {
    std::int64_t product_id = 0;
    std::string product_name;
    std::string product_sku;
    std::string unit = "шт";
    double purchase_price = 0;
    double grams = 0;
    double cost = 0;
    // False once the product is retired from the catalogue: the recipe keeps it until changed.
    bool product_active = true;

    static constexpr auto fields() {
        return std::tuple{field("product_id", &MenuIngredientOut::product_id),
                          field("product_name", &MenuIngredientOut::product_name),
                          field("product_sku", &MenuIngredientOut::product_sku),
                          field("unit", &MenuIngredientOut::unit),
                          field("purchase_price", &MenuIngredientOut::purchase_price),
                          field("grams", &MenuIngredientOut::grams),
                          field("cost", &MenuIngredientOut::cost),
                          field("product_active", &MenuIngredientOut::product_active)};
    }
};

struct MenuDishCreate {
    std::string name;
    double sale_price = 0;
    std::optional<std::string> note;
    std::vector<MenuIngredientIn> ingredients;

    static constexpr auto fields() {
        return std::tuple{
            field("name", &MenuDishCreate::name).chars_at_most(kNameMaxChars).required(),
            field("sale_price", &MenuDishCreate::sale_price),
            field("note", &MenuDishCreate::note).chars_at_most(kTextMaxChars),
            field("ingredients", &MenuDishCreate::ingredients)};
    }
};

// Every field optional; null means unchanged.
struct MenuDishUpdate {
    std::optional<std::string> name;
    std::optional<double> sale_price;
    std::optional<std::string> note;
    std::optional<std::vector<MenuIngredientIn>> ingredients;
    std::optional<bool> is_active;

    static constexpr auto fields() {
        return std::tuple{field("name", &MenuDishUpdate::name).chars_at_most(kNameMaxChars),
                          field("sale_price", &MenuDishUpdate::sale_price),
                          field("note", &MenuDishUpdate::note).chars_at_most(kTextMaxChars),
                          field("ingredients", &MenuDishUpdate::ingredients),
                          field("is_active", &MenuDishUpdate::is_active)};
    }
};

struct MenuDishOut {
    std::int64_t id = 0;
    std::string name;
    double sale_price = 0;
    std::optional<std::string> note;
    bool is_active = true;
    std::vector<MenuIngredientOut> ingredients;
    double total_grams = 0;
    double cost = 0;
    double margin = 0;

    static constexpr auto fields() {
        return std::tuple{field("id", &MenuDishOut::id),
                          field("name", &MenuDishOut::name),
                          field("sale_price", &MenuDishOut::sale_price),
                          field("note", &MenuDishOut::note),
                          field("is_active", &MenuDishOut::is_active),
                          field("ingredients", &MenuDishOut::ingredients),
                          field("total_grams", &MenuDishOut::total_grams),
                          field("cost", &MenuDishOut::cost),
                          field("margin", &MenuDishOut::margin)};
    }
};

}  // namespace vendello::backend
