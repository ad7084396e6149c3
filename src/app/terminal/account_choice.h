#pragma once

// The receipt panel's list of accounts a sale is paid into: how an account reads in the list and
// which one is chosen when the list is filled.

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

#include "backend/wire/money_records.h"

namespace vendello::app {

// "{name} · Нал. · {balance}" for a cash account, "Безнал." for any other kind; the balance in
// whole roubles, thousands grouped, with its minus sign kept (an account may be overdrawn).
QString account_entry_text(const backend::AccountOut& account);

// The index to select: the previously selected account while it is still listed; with nothing
// selected before, the first cash account; otherwise the first entry. -1 for an empty list.
int preselected_account(const std::vector<backend::AccountOut>& accounts,
                        std::optional<std::int64_t> previous);

}  // namespace vendello::app
