#include "app/orders/kiosk_cart.h"

#include <QUuid>

#include <algorithm>

namespace vendello::app {

double KioskCart::total() const {
    double sum = 0;
    for (const KioskCartItem& item : m_items) {
        sum += item.line_total();
    }
    return sum;
}

void KioskCart::add(const Product& product) {
    changed();
    for (KioskCartItem& item : m_items) {
        if (item.product.id == product.id) {
            ++item.qty;
            return;
        }
    }
    m_items.push_back({product, 1});
}

void KioskCart::set_qty(const QString& product_id, int qty) {
    if (qty <= 0) {
        remove(product_id);
        return;
    }
    for (KioskCartItem& item : m_items) {
        if (item.product.id == product_id && item.qty != qty) {
            changed();
            item.qty = qty;
        }
    }
}

void KioskCart::remove(const QString& product_id) {
    if (std::erase_if(m_items, [&](const KioskCartItem& item) {
            return item.product.id == product_id;
        }) > 0) {
        changed();
    }
}

void KioskCart::clear() {
    m_items.clear();
    changed();
}

const QString& KioskCart::request_id() {
    if (m_request_id.isEmpty()) {
        m_request_id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    }
    return m_request_id;
}

nlohmann::json KioskCart::order_payload() {
    nlohmann::json items = nlohmann::json::array();
    for (const KioskCartItem& item : m_items) {
        items.push_back({{"product_id", item.product.id.toLongLong()}, {"qty", item.qty}});
    }
    return {{"items", std::move(items)}, {"request_id", request_id().toStdString()}};
}

}  // namespace vendello::app
