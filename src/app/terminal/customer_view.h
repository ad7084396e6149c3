#pragma once

// What the buyer may see of a receipt: names, quantities, prices and totals. Costs, the client,
// paused receipts and anything else the till knows stay off the customer's screen.

#include "app/terminal/receipt.h"
#include "backend/wire/display_records.h"

namespace vendello::app {

// "receipt" with its lines, or "idle" for an empty receipt.
backend::DisplayReceipt customer_view(const Receipt& receipt);
// The moment after a sale of `total`.
backend::DisplayReceipt thanks_view(double total);

}  // namespace vendello::app
