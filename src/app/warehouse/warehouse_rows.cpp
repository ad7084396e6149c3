/*
 * Decides which cached products the warehouse table lists and how their stock and names read. The
 * functions keep no state between calls; the searching ones take the product list together with
 * its folded texts, and index i must mean the same product in both. filter_warehouse returns
 * positions instead of copies, so its result is good only as long as that product list stays
 * unchanged. Questions about category ancestors are answered by flattening the tree into a
 * child-to-parent map and climbing it.
 */
#include "app/warehouse/warehouse_rows.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace vendello::app {

namespace {

// Each category's parent, for walking up from a product's category.
void collect_parents(const std::vector<CategoryNode>& nodes, std::optional<std::int64_t> parent,
                     std::unordered_map<std::int64_t, std::optional<std::int64_t>>& out) {
    for (const CategoryNode& node : nodes) {
        // A root is stored with an empty parent, which differs from an id that is absent from the
        // map. The climbing loops test for both, since either one ends the path.
        out[node.id] = parent;
        collect_parents(node.children, node.id, out);
    }
}

bool is_catalogue_product(const Product& product) {
    // The cache also holds entries for tasks and dishes. They must be dropped before an id is
    // turned into a number, as toLongLong gives 0 for text that is not one.
    return !is_task_id(product.id) && !is_dish_id(product.id);
}

}  // namespace

bool passes_stock_filter(double stock, WhStockFilter filter) {
    // The ranges overlap: a stock of 4.5 passes both in_stock and running_out, exactly 5 passes
    // in_stock but not running_out, and 0 passes out_of_stock.
    switch (filter) {
        case WhStockFilter::in_stock:
            return stock > 0;
        case WhStockFilter::running_out:
            return stock > 0 && stock < kLowStockLimit;
        case WhStockFilter::out_of_stock:
            return stock == 0;
        case WhStockFilter::all:
            break;
    }
    return true;
}

QString warehouse_quantity_text(double qty) {
    // The size limit keeps the cast within the range of long long; infinity equals its own floor
    // and is stopped only by this limit. So 3.0 gives "3", while 2.5 goes to the line below and
    // gives "2.5".
    if (qty == std::floor(qty) && std::abs(qty) < 1e15) {
        return QString::number(static_cast<long long>(qty));
    }
    return QString::number(qty, 'g', QLocale::FloatingPointShortest);
}

QString warehouse_stock_text(const Product& product) {
    if (product.is_service) {
        return QStringLiteral("услуга");
    }
    // Stock below zero is shown as 0, so -2 reads the same as an empty shelf. Only the text is
    // clamped, the product keeps its value.
    const QString qty = warehouse_quantity_text(std::max(0.0, product.stock));
    if (product.is_kit) {
        return qty + QStringLiteral(" компл");
    }
    return qty + ' ' + product.unit;
}

std::optional<QColor> warehouse_stock_colour(const Product& product) {
    if (product.is_service || product.is_kit) {
        return std::nullopt;
    }
    // This test must stay ahead of the low-stock one, which would also match 0 and turn red into
    // amber.
    if (product.stock <= 0) {
        return QColor(0xE1, 0x52, 0x52);
    }
    if (product.stock < kLowStockLimit) {
        return QColor(0xD9, 0x77, 0x06);
    }
    return std::nullopt;
}

QString warehouse_name_text(const Product& product) {
    return product.is_kit ? QStringLiteral("[комплект] ") + product.name : product.name;
}

std::vector<QString> product_skus(const std::vector<Product>& products) {
    std::vector<QString> out;
    out.reserve(products.size());
    for (const Product& product : products) {
        out.push_back(product.sku);
    }
    return out;
}

backend::ProductOut product_record(const Product& product) {
    backend::ProductOut out;
    // The cache keeps ids as text and the record as a number, so the product must be a catalogue
    // one with a numeric id.
    out.id = product.id.toLongLong();
    out.sku = product.sku.toStdString();
    out.name = product.name.toStdString();
    out.category_id = product.category_id;
    // The category name is copied only along with an id, so a product without a category leaves
    // the record's field as it was constructed. An empty barcode is left out in the same way.
    if (product.category_id) {
        out.category = product.category.toStdString();
    }
    out.purchase_price = product.purchase_price;
    out.sale_price = product.price;
    out.stock = product.stock;
    out.unit = product.unit.toStdString();
    if (!product.barcode.isEmpty()) {
        out.barcode = product.barcode.toStdString();
    }
    out.is_service = product.is_service;
    out.is_kit = product.is_kit;
    return out;
}

std::vector<CategoryProduct> category_products(const std::vector<Product>& products) {
    std::vector<CategoryProduct> out;
    out.reserve(products.size());
    for (const Product& product : products) {
        if (!is_catalogue_product(product)) {
            continue;
        }
        out.push_back({.id = product.id.toLongLong(),
                       .category_id = product.category_id,
                       .stock = product.stock,
                       .purchase_price = product.purchase_price,
                       .is_service = product.is_service});
    }
    return out;
}

std::vector<QString> fold_search_texts(const std::vector<Product>& products) {
    std::vector<QString> out;
    out.reserve(products.size());
    for (const Product& product : products) {
        out.push_back(product.name.toLower() + '\n' + product.sku.toLower());
    }
    return out;
}

std::vector<int> filter_warehouse(const std::vector<Product>& products,
                                  const std::vector<QString>& folded, const WhFilter& filter) {
    std::vector<int> out;
    out.reserve(products.size());
    for (std::size_t i = 0; i < products.size(); ++i) {
        const Product& product = products[i];
        if (!is_catalogue_product(product)) {
            continue;
        }
        // With a category filter set, a product that has no category is rejected; it can appear
        // only when the filter is empty.
        if (filter.categories &&
            (!product.category_id || !filter.categories->contains(*product.category_id))) {
            continue;
        }
        // The newline between name and SKU never occurs in a search text, so a match never
        // spans both.
        if (!filter.search.isEmpty() && !folded[i].contains(filter.search)) {
            continue;
        }
        if (!passes_stock_filter(product.stock, filter.stock)) {
            continue;
        }
        out.push_back(static_cast<int>(i));
    }
    return out;
}

std::vector<std::int64_t> category_ancestors(const std::vector<CategoryNode>& tree,
                                             std::int64_t category_id) {
    std::unordered_map<std::int64_t, std::optional<std::int64_t>> parents;
    collect_parents(tree, std::nullopt, parents);
    std::vector<std::int64_t> out;
    auto it = parents.find(category_id);
    // The climb ends at a root or at an unknown id, which yields an empty result if it is the
    // starting one. With 3 under 2 under 1, asking for 3 gives 2, then 1. The size bound stops the
    // loop even if repeated ids made the map circular.
    while (it != parents.end() && it->second && out.size() < parents.size()) {
        out.push_back(*it->second);
        it = parents.find(*it->second);
    }
    return out;
}

std::set<std::int64_t> search_expanded_categories(const std::vector<Product>& products,
                                                  const std::vector<QString>& folded,
                                                  const QString& search,
                                                  const std::vector<CategoryNode>& tree) {
    std::set<std::int64_t> out;
    if (search.isEmpty()) {
        return out;
    }
    std::unordered_map<std::int64_t, std::optional<std::int64_t>> parents;
    collect_parents(tree, std::nullopt, parents);
    std::unordered_set<std::int64_t> seen;
    for (std::size_t i = 0; i < products.size(); ++i) {
        const auto category = products[i].category_id;
        // A category is marked as seen only after a product in it matches, so a product that fails
        // the search does not hide a later match. Once marked, its other products skip the text
        // comparison.
        if (!category || seen.contains(*category) || !folded[i].contains(search)) {
            continue;
        }
        seen.insert(*category);
        auto it = parents.find(*category);
        // Reaching an ancestor already in the set ends the climb, because the pass that added it
        // also went on to those above it. With 3 and 4 both under 2, and 2 under 1, a match in 3
        // adds 2 and 1, and a match in 4 stops immediately at 2.
        while (it != parents.end() && it->second && !out.contains(*it->second)) {
            out.insert(*it->second);
            it = parents.find(*it->second);
        }
    }
    return out;
}

}  // namespace vendello::app
