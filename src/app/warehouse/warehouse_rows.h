#pragma once

// What the warehouse table shows of a product and which products it shows: stock texts and
// colours, the stock filters, the category and search filter over the whole catalogue.

#include <QColor>
#include <QString>

#include <cstdint>
#include <optional>
#include <set>
#include <unordered_set>
#include <vector>

#include "app/api/product_cache.h"
#include "app/catalog/category_tree.h"

namespace vendello::app {

// Below this a product "runs out" (the "Заканчивается" figure and colour).
inline constexpr double kLowStockLimit = 5;

// The stock filter combo's entries, in its order.
enum class WhStockFilter { all, in_stock, running_out, out_of_stock };

bool passes_stock_filter(double stock, WhStockFilter filter);

// A whole quantity as a whole number, else the shortest decimal that reads back the same.
QString warehouse_quantity_text(double qty);
// "услуга", "{qty} компл" for a kit, else "{qty} {unit}" with the stock never below 0.
QString warehouse_stock_text(const Product& product);
// Red for stock at or below 0, amber below 5; kits and services have no stock colour.
std::optional<QColor> warehouse_stock_colour(const Product& product);
// The name, prefixed "[комплект] " for a kit.
QString warehouse_name_text(const Product& product);

// Every product's SKU, for the forms that suggest the next free article.
std::vector<QString> product_skus(const std::vector<Product>& products);

// The cached product as the API's record, for the forms that edit one.
backend::ProductOut product_record(const Product& product);

// The catalogue products of the cache (entries that are not products left out), as the
// category tree reads them.
std::vector<CategoryProduct> category_products(const std::vector<Product>& products);

// The lower-cased "name\nsku" of each product, in the same order, so a search does not fold a
// hundred thousand names on every key press.
std::vector<QString> fold_search_texts(const std::vector<Product>& products);

struct WhFilter {
    // Categories whose products are shown (a selected category and everything below it);
    // nothing means every product.
    std::optional<std::unordered_set<std::int64_t>> categories;
    // Trimmed and lower-cased.
    QString search;
    WhStockFilter stock = WhStockFilter::all;
};

// The positions of the products that pass, in product order. `folded` comes from
// fold_search_texts over the same list; it is read only when there is a search.
std::vector<int> filter_warehouse(const std::vector<Product>& products,
                                  const std::vector<QString>& folded, const WhFilter& filter);

// The categories to open in the sidebar for a search: every ancestor of the category of each
// product matching by name or SKU (not that category itself).
std::set<std::int64_t> search_expanded_categories(const std::vector<Product>& products,
                                                  const std::vector<QString>& folded,
                                                  const QString& search,
                                                  const std::vector<CategoryNode>& tree);

// The ancestors of `category_id` in the tree, nearest first.
std::vector<std::int64_t> category_ancestors(const std::vector<CategoryNode>& tree,
                                             std::int64_t category_id);

}  // namespace vendello::app
