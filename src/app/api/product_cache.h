#pragma once

// The process-wide product and category caches that the selling screens read. Owned by the GUI
// thread; replaced as a whole on every successful reload, kept as they were on a failed one.

#include <QString>
#include <QStringList>
#include <vector>

namespace vendello::app {

inline constexpr const char* kAllCategories = "Все категории";

struct Product {
    // Digits for products, "task:{id}" for tasks, "dish:{id}" for dishes.
    QString id;
    QString name;
    QString sku;
    double price = 0;
    QString category;
    QString unit = QStringLiteral("шт");
    double stock = 0;
    bool is_service = false;
    double purchase_price = 0;
    QString barcode;
};

// Asks the API for every product (no filters), replaces the cache, then reloads the categories.
// Never throws: on failure the previous list stays. Returns the cache.
const std::vector<Product>& reload_products_from_api();
// "Все категории" followed by each category name once, in the server's order.
const QStringList& reload_categories_from_api();

const std::vector<Product>& cached_products();
const QStringList& cached_categories();

}  // namespace vendello::app
