#include "app/orders/order_lines.h"

#include <algorithm>

namespace vendello::app {

std::vector<Product> orderable_products(const std::vector<Product>& products) {
    std::vector<Product> out;
    for (const Product& product : products) {
        if (!is_task_id(product.id) && !is_dish_id(product.id) &&
            (product.is_service || product.stock > 0)) {
            out.push_back(product);
        }
    }
    return out;
}

void add_order_line(std::vector<OrderLine>& lines, const Product& product, int qty) {
    qty = std::max(1, qty);
    const std::int64_t id = product.id.toLongLong();
    for (OrderLine& line : lines) {
        if (line.product_id == id) {
            line.qty += qty;
            return;
        }
    }
    const QString name = product.name.isEmpty() ? QStringLiteral("#%1").arg(id) : product.name;
    const QString unit = product.unit.trimmed().isEmpty() ? QStringLiteral("шт") : product.unit;
    lines.push_back({id, name, product.price, qty, unit});
}

double order_lines_total(const std::vector<OrderLine>& lines) {
    double total = 0;
    for (const OrderLine& line : lines) {
        total += line.price * line.qty;
    }
    return total;
}

Json order_payload(const std::vector<OrderLine>& lines, std::int64_t account_id,
                   const QString& note) {
    Json items = Json::array();
    for (const OrderLine& line : lines) {
        items.push_back({{"product_id", line.product_id}, {"qty", line.qty}});
    }
    const QString trimmed = note.trimmed();
    return {{"items", items},
            {"account_id", account_id},
            {"note", trimmed.isEmpty() ? Json(nullptr) : Json(trimmed.toStdString())},
            {"channel", "Заказы"}};
}

}  // namespace vendello::app
