#pragma once

// The rules behind the return dialog: which sales can still be returned, how a sale reads in the
// list, how a sale is found by search, how much a return is expected to pay back and what is
// sent to the server.

#include <QString>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/wire/money_records.h"
#include "backend/wire/sales_records.h"

namespace vendello::app {

// A quantity chosen for one sale line: the line's id and the quantity.
using ReturnChoice = std::pair<std::int64_t, double>;

// Not fully returned and with more than 0.009 of some line still returnable.
bool has_returnable(const backend::SaleOut& sale);

// "Продажа" for a sale without lines, else the lines' title.
QString return_sale_title(const backend::SaleOut& sale);
// Time, total, "в долг", the client and "уже возврат {money}", joined by " · "; an unreadable
// time shows the current time.
QString return_sale_description(const backend::SaleOut& sale);

// The trimmed search text, lower-cased, occurs in the sale's title, description or the name of
// any of its lines.
bool sale_matches_search(const backend::SaleOut& sale, const QString& search);

// The sale number a cashier reads off a receipt ("Чек №123"): "123" or "#123", trimmed.
std::optional<std::int64_t> sale_number_in(const QString& search);

// How a line's quantity field is set up for what can still be returned of it.
struct ReturnQtyField {
    double maximum = 0;
    double step = 1;
    int decimals = 0;
};
ReturnQtyField return_qty_field(double returnable);

// The refund expected for the chosen quantities: the sale's discount shared in proportion and
// never more than what is left of the sale's total. 0 without a sale.
double return_estimate(const backend::SaleOut* sale, const std::vector<ReturnChoice>& chosen);

// The request body, or nothing when no quantity is above 0.0005. The account and the note go in
// only when given.
std::optional<nlohmann::json> return_payload(const std::vector<ReturnChoice>& chosen,
                                             std::optional<std::int64_t> account_id,
                                             const QString& note);

// "{name} (наличные)" for a cash account, "{name} (безнал)" otherwise.
QString return_account_entry(const backend::AccountOut& account);

// What the cashier reads after a return: "Возврат оформлен на 12 500 ₽." or, without
// an amount, "Возврат оформлен.".
QString return_done_text(std::optional<double> amount);

}  // namespace vendello::app
