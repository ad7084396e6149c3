#pragma once

// The cash desk's cart: lines in the order they were added, the discount and the cash handed
// over, with the arithmetic the receipt panel shows and the sale it becomes at checkout.

#include <QString>

#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/api/product_cache.h"

namespace vendello::app {

struct CartItem {
    Product product;
    // Whole for pieces; up to three decimals for weighed units.
    double qty = 1;
    // The product has left the catalogue since the line was put on a receipt kept aside or
    // over a restart: the line is shown but cannot be sold.
    bool unavailable = false;
    double line_total() const { return product.price * qty; }
};

// What adding a product did; the refusals carry the texts the cashier reads.
enum class AddOutcome { added, grown, task_with_goods, goods_with_task, task_already_there };

struct Receipt {
    std::vector<CartItem> items;
    double discount = 0;
    double received = 0;
    // Names one attempt to sell exactly these lines: a retry after a lost answer sends the same
    // key and the server answers with the sale it already stored. Any change of the lines or the
    // discount drops it, so a changed receipt is a new sale.
    QString request_id;

    bool empty() const { return items.empty(); }
    double goods_total() const;
    // Never below zero, whatever the discount.
    double to_pay() const;
    double change() const;
    bool has_task() const;
    bool only_tasks() const;
    bool has_unavailable() const;

    // Tasks and goods never share a receipt (dishes count as goods); a task is on it once, at
    // quantity 1; another product already there grows by `qty`. Stock is not checked here.
    AddOutcome add(const Product& product, double qty = 1);
    // The whole line of that product, whatever its quantity.
    void remove(const QString& product_id);
    // False when there is no such line or the quantity is not above zero.
    bool set_qty(const QString& product_id, double qty);
    void set_discount(double value);
    void clear();
    // The key for the next checkout attempt, made on first use.
    const QString& sale_request_id();

    // `items` of the sale: {"dish_id", "qty"} for dishes, {"product_id", "qty"} for the rest.
    nlohmann::json sale_items() const;
};

// "Молоко × 2, Хлеб × 1,5": the receipt's lines in one line.
QString receipt_lines_text(const Receipt& receipt);

// The rule a receipt holding both tasks and goods breaks; adding and selling refuse with it.
QString mixed_receipt_rule();
// The message for a refused add, or none when the product went on the receipt.
std::optional<QString> add_refusal_text(AddOutcome outcome);

// Units sold by weight or measure, whose quantities may have three decimals.
bool is_weighed_unit(const QString& unit);
// A typed quantity ("," or "." as the decimal mark): above zero, whole for pieces, rounded to
// three decimals for weighed units; none when the text is not such a number.
std::optional<double> parse_quantity(const QString& text, const QString& unit);
// "3", "0.125", "1.5": no trailing zeros.
QString quantity_text(double qty);

// "Касса · {account}" when the account has a name other than "Касса", else "Касса".
QString sale_channel(const QString& account_name);

struct PrintedSale;
// A draft of the open cart: no number, the amount to pay as the total, status "draft", now as
// the time, one line per cart line at the product's price.
PrintedSale sale_from_receipt(const Receipt& receipt,
                              const QString& payment_type = QStringLiteral("cash"));

}  // namespace vendello::app
