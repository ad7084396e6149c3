#pragma once

// The account that pays for stock, as the warehouse dialogs offer it.

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

#include "backend/wire/money_records.h"

class QComboBox;

namespace vendello::app {

// "{name} (наличные) · {balance}" for a cash account, "{name} (безнал) · {balance}" otherwise;
// the balance in whole roubles with its sign, so an overdrawn account shows it.
QString warehouse_account_entry(const backend::AccountOut& account);

// One entry per account carrying its id; with no accounts one entry that carries none and says
// where to create one.
void fill_warehouse_accounts(QComboBox* combo, const std::vector<backend::AccountOut>& accounts);

// The id of the chosen entry; none for the no-accounts entry.
std::optional<std::int64_t> chosen_account(const QComboBox* combo);

}  // namespace vendello::app
