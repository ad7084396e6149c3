#pragma once

// Searches over a product list as the selling screens make them: by category and text, by id,
// and by a scanned code.

#include <QSet>
#include <QString>

#include <optional>
#include <vector>

#include "app/api/product_cache.h"

namespace vendello::app {

// In list order, as pointers into `products` (a grid of a hundred thousand goods is not
// copied on every keystroke). With `category_names`, only products of those categories;
// otherwise only the given category unless it is "Все категории". A non-blank query must occur
// in the name, the SKU or the barcode, letters of any case.
std::vector<const Product*> filter_products(
    const std::vector<Product>& products, const QString& query,
    const QString& category = QString::fromUtf8(kAllCategories),
    const std::optional<QSet<QString>>& category_names = {});

// The product with this id, or none.
std::optional<Product> find_product(const std::vector<Product>& products, const QString& id);

// The first product whose barcode equals the code (trimmed, any case); only when none does,
// the first whose SKU equals it.
std::optional<Product> find_product_by_code(const std::vector<Product>& products,
                                            const QString& code);

}  // namespace vendello::app
