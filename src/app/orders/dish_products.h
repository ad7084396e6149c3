#pragma once

// The catalogue as the menu screens take it: from the terminal's product cache, loaded first
// only when it never was, so a menu screen never asks for the whole product list itself.

#include <QObject>

#include <functional>
#include <vector>

#include "app/api/product_cache.h"

namespace vendello::app {

// Runs `then` once the product cache holds a list: at once when it has one, else after the
// reload this starts (after a failed one too, over the empty cache). Dropped when `owner` goes.
void with_loaded_products(QObject* owner, std::function<void()> then);

// The products a dish can take as ingredients: goods, not services, in the cache's order.
std::vector<Product> ingredient_candidates(const std::vector<Product>& products);
// A goods product with stock above 0, which a new dish needs at least one of.
bool any_stocked_goods(const std::vector<Product>& products);

}  // namespace vendello::app
