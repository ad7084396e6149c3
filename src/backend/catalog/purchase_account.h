#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "backend/db/service_core.h"
#include "backend/money/money_service.h"

namespace vendello::backend {

// Paying for goods brought into stock (initial stock, stock top-ups, inventory surpluses). Its
// messages differ from MoneyService::debit_account's: the account is asked for by name of the
// purpose, and a shortage of money names both the need and the balance.

// The account that is to pay `cost`: it must be given (else `missing_message`), active
// ("Счёт не найден") and hold the cost within the tolerance ("Недостаточно средств на «…».
// Нужно …, доступно …"). Writes nothing.
AccountRef require_purchase_account(Operation& op, std::optional<std::int64_t> account_id,
                                    double cost, const std::string& missing_message);

// Takes `cost` off the account and journals it as an expense stamped `created_at` (local
// time). Never commits.
void charge_purchase(Operation& op, std::int64_t account_id, double cost, const std::string& title,
                     const std::string& detail, const std::string& created_at);

}  // namespace vendello::backend
