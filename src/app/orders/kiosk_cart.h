#pragma once

// The kiosk customer's own cart, apart from the cashier's receipt: whole quantities of
// products and services in the order they were picked.

#include <QString>

#include <vector>

#include <nlohmann/json.hpp>
#include "app/api/product_cache.h"

namespace vendello::app {

struct KioskCartItem {
    Product product;
    int qty = 1;

    double line_total() const { return product.price * qty; }
};

class KioskCart {
public:
    const std::vector<KioskCartItem>& items() const { return m_items; }
    bool empty() const { return m_items.empty(); }
    double total() const;

    // One more of a product already in the cart, else a new line of 1.
    void add(const Product& product);
    // 0 or less removes the line.
    void set_qty(const QString& product_id, int qty);
    void remove(const QString& product_id);
    void clear();

    // The id that makes a repeated send of this cart the same order: kept while the cart stays
    // as it is, a new one once it changes.
    const QString& request_id();
    // The body of the order: `items` (`product_id`, `qty`) and `request_id`.
    nlohmann::json order_payload();

private:
    void changed() { m_request_id.clear(); }

    std::vector<KioskCartItem> m_items;
    QString m_request_id;
};

}  // namespace vendello::app
