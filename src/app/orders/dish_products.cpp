#include "app/orders/dish_products.h"

#include <algorithm>
#include <memory>

namespace vendello::app {

void with_loaded_products(QObject* owner, std::function<void()> then) {
    if (!product_cache().version().empty()) {
        then();
        return;
    }
    auto connections =
        std::make_shared<std::pair<QMetaObject::Connection, QMetaObject::Connection>>();
    auto finish = [connections, then = std::move(then)] {
        QObject::disconnect(connections->first);
        QObject::disconnect(connections->second);
        then();
    };
    connections->first =
        QObject::connect(&product_cache(), &ProductCache::products_reloaded, owner, finish);
    connections->second =
        QObject::connect(&product_cache(), &ProductCache::reload_failed, owner, finish);
    product_cache().reload(true);
}

std::vector<Product> ingredient_candidates(const std::vector<Product>& products) {
    std::vector<Product> out;
    out.reserve(products.size());
    std::copy_if(products.begin(), products.end(), std::back_inserter(out),
                 [](const Product& product) { return !product.is_service; });
    return out;
}

bool any_stocked_goods(const std::vector<Product>& products) {
    return std::any_of(products.begin(), products.end(), [](const Product& product) {
        return !product.is_service && product.stock > 0;
    });
}

}  // namespace vendello::app
