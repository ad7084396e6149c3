#pragma once

// The lines of an order entered by staff and the request that places it.

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

#include "app/api/api_client.h"
#include "app/api/product_cache.h"

namespace vendello::app {

struct OrderLine {
    std::int64_t product_id = 0;
    QString name;
    double price = 0;
    int qty = 1;
    QString unit = QStringLiteral("шт");
};

// Catalogue products an order can take: services, and goods in stock.
std::vector<Product> orderable_products(const std::vector<Product>& products);

// A product picked again adds to its line; a new one is appended (at least 1).
void add_order_line(std::vector<OrderLine>& lines, const Product& product, int qty);
double order_lines_total(const std::vector<OrderLine>& lines);

// `items`, `account_id`, `note` (trimmed, null when empty) and `channel` "Заказы".
Json order_payload(const std::vector<OrderLine>& lines, std::int64_t account_id,
                   const QString& note);

}  // namespace vendello::app
