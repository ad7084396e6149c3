#pragma once

// Helpers that every domain of the service shares. Reuse these; do not write them again.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "backend/service_core.h"

namespace vendello::backend {

// Money and stock compare with this tolerance.
inline constexpr double kMoneyTolerance = 0.009;
// A quantity change smaller than this counts as none.
inline constexpr double kQtyThreshold = 0.0001;

// Whole roubles for messages and journal texts: halves to even, sign dropped, thousands
// grouped by a space, " ₽" appended. 1234567.4 → "1 234 567 ₽".
std::string money_plain(double amount);
// The shortest general form of a number: 3 → "3", 2.5 → "2.5", 2.995 → "2.995".
std::string number_short(double value);
// Rounds to 2 decimals (money amounts that are stored).
double round2(double value);
// Trims blanks (space, tab, CR, LF) at both ends.
std::string trim(std::string_view text);
// The same, as a view of `text`.
std::string_view trim_view(std::string_view text);
// A stored flag: true when its whole-number value is not 0; NULL counts as 0.
bool stored_flag(const Statement& row, std::string_view column);
bool stored_flag(const Statement& row, int index);

// One row of the operations journal. `created_at` empty means the database default (UTC).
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

}  // namespace vendello::backend
