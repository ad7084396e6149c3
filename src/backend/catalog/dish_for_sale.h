#pragma once

// What a sale needs to know about a menu dish: its price, its cost of one portion and how much
// of each warehouse product one portion takes.

#include <cstdint>
#include <string>
#include <vector>

namespace vendello::backend {

struct DishIngredientNeed {
    std::int64_t product_id;
    std::string unit;  // the product's stock unit
    double grams;      // recipe amount of one portion
};

struct DishForSale {
    std::string name;
    double sale_price = 0;
    bool is_active = true;
    double cost = 0;  // ingredient cost of one portion, not rounded
    std::vector<DishIngredientNeed> ingredients;
};

// How much of a product's stock unit a recipe amount in grams takes: the grams themselves for a
// product stocked in grams, else grams / 1000 (kilograms and every other unit count as 1000 g).
double ingredient_stock_qty(const std::string& unit, double grams);

// True when a product's unit means grams ("г", "гр", "грамм", "граммов", "g"; case and blanks
// around it ignored).
bool is_gram_unit(const std::string& unit);

}  // namespace vendello::backend
