/*
 * Scans a product vector front to back for each question asked of it, with no index and no state
 * kept between calls. The filter hands out pointers into the caller's vector, so they last only
 * until that vector is changed or destroyed, while the two single finds return copies that outlive
 * it. Text search and code lookup ignore case, whereas ids and category names must match exactly.
 */
#include "app/api/product_lookup.h"

#include <QStringMatcher>

#include <algorithm>

namespace vendello::app {

std::vector<const Product*> filter_products(const std::vector<Product>& products,
                                            const QString& query, const QString& category,
                                            const std::optional<QSet<QString>>& category_names) {
    // Matched in place, letters of any case: lower-casing three texts of every product made a
    // search over a large catalogue allocate hundreds of thousands of strings.
    const QStringMatcher needle(query.trimmed(), Qt::CaseInsensitive);
    const bool searching = !needle.pattern().isEmpty();
    const bool all = category == QString::fromUtf8(kAllCategories);
    std::vector<const Product*> out;
    for (const Product& product : products) {
        // An engaged set decides alone and `category` is then ignored; an engaged but empty set
        // lets no product through.
        if (category_names ? !category_names->contains(product.category)
                           : !all && product.category != category) {
            continue;
        }
        if (searching && needle.indexIn(product.name) < 0 && needle.indexIn(product.sku) < 0 &&
            needle.indexIn(product.barcode) < 0) {
            continue;
        }
        out.push_back(&product);
    }
    return out;
}

std::optional<Product> find_product_by_code(const std::vector<Product>& products,
                                            const QString& code) {
    const QString wanted = code.trimmed();
    // Without this a blank code would equal the empty barcode of the first product that has none.
    if (wanted.isEmpty()) {
        return std::nullopt;
    }
    // Compared in place: a scan must not allocate two strings per product.
    const auto equals = [&wanted](const QString& text) {
        return QStringView(text).trimmed().compare(wanted, Qt::CaseInsensitive) == 0;
    };
    for (const Product& product : products) {
        if (equals(product.barcode)) {
            return product;
        }
    }
    // A separate pass, so that a barcode match far down the list wins over an equal SKU near its
    // top.
    for (const Product& product : products) {
        if (equals(product.sku)) {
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
