#pragma once

// What the stock dialog decides apart from its widgets: how many units it allows, what booking
// in costs, what refuses a change and the change it sends.

#include <QString>

#include <cstdint>
#include <optional>

namespace vendello::app {

enum class StockChangeKind { book_in, write_off };

// The largest quantity the field takes: 1 000 000 booking in; writing off, the whole units in
// stock but at least 1 (2.5 in stock allows 2).
int stock_change_limit(StockChangeKind kind, double stock);

// What booking in `qty` units costs the paying account, in kopecks.
double stock_change_cost(double purchase_price, double qty);

// The line under the account when booking in.
QString stock_change_hint(double cost);

// The warning that refuses a change, or none. The account matters only when booking in.
std::optional<QString> stock_change_problem(StockChangeKind kind, double qty, double cost,
                                            std::optional<std::int64_t> account_id);

// The signed change of stock: added when booking in, taken away when writing off.
double stock_change_delta(StockChangeKind kind, double qty);

}  // namespace vendello::app
