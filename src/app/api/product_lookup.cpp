#include "app/api/product_lookup.h"

#include <algorithm>

namespace vendello::app {

std::vector<const Product*> filter_products(const std::vector<Product>& products,
                                            const QString& query, const QString& category,
                                            const std::optional<QSet<QString>>& category_names) {
    const QString needle = query.trimmed().toLower();
    const bool all = category == QString::fromUtf8(kAllCategories);
    std::vector<const Product*> out;
    for (const Product& product : products) {
        if (category_names ? !category_names->contains(product.category)
                           : !all && product.category != category) {
            continue;
        }
        if (!needle.isEmpty() && !product.name.toLower().contains(needle) &&
            !product.sku.toLower().contains(needle) &&
            !product.barcode.toLower().contains(needle)) {
            continue;
        }
        out.push_back(&product);
    }
    return out;
}

std::optional<Product> find_product_by_code(const std::vector<Product>& products,
                                            const QString& code) {
    const QString wanted = code.trimmed().toLower();
    if (wanted.isEmpty()) {
        return std::nullopt;
    }
    for (const Product& product : products) {
        if (product.barcode.trimmed().toLower() == wanted) {
            return product;
        }
    }
    for (const Product& product : products) {
        if (product.sku.trimmed().toLower() == wanted) {
            return product;
        }
    }
    return std::nullopt;
}

std::optional<Product> find_product(const std::vector<Product>& products, const QString& id) {
    const auto found = std::find_if(products.begin(), products.end(),
                                    [&id](const Product& product) { return product.id == id; });
    return found == products.end() ? std::nullopt : std::optional<Product>(*found);
}

}  // namespace vendello::app
