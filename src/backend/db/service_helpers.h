#pragma once

// Helpers that every domain of the service shares over the database. Reuse these; do not write
// them again. The value texts they build on are in wire/value_text.h.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "backend/db/service_core.h"
#include "backend/wire/catalog_records.h"
#include "backend/wire/value_text.h"

namespace vendello::backend {

// A stored flag: true when its whole-number value is not 0; NULL counts as 0.
bool stored_flag(const Statement& row, std::string_view column);
bool stored_flag(const Statement& row, int index);

// One row of the operations journal. `created_at` empty means now on the service's clock.
struct JournalEntry {
    std::optional<std::int64_t> account_id;
    std::string kind;  // "income" or "expense"
    std::string title;
    std::optional<std::string> detail;
    double amount = 0;
    std::string created_at;
};
// Adds the row inside the caller's operation; returns its id.
std::int64_t write_journal(Operation& op, const JournalEntry& entry);

// A product in stock at this many units or fewer is running low.
inline constexpr int kLowStockLimit = 5;

// The warehouse totals of the active products, read inside the caller's operation.
WarehouseStats read_warehouse_totals(Operation& op);

}  // namespace vendello::backend
