#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "backend/service_core.h"

namespace vendello::backend {

class MoneyService {
public:
    explicit MoneyService(ServiceCore& core);

    // Debits an account for another domain inside its operation (never commits): nothing for an
    // amount of 0 or less; otherwise the account must be active ("Счёт не найден") and able to pay
    // within the tolerance ("Недостаточно средств на «{name}». Доступно: {balance}"); the balance
    // falls and one "expense" journal row with the title and detail is written.
    void debit_account(Operation& op, std::optional<std::int64_t> account_id, double amount,
                       const std::string& title, const std::string& detail);

private:
    ServiceCore& m_core;
};

}  // namespace vendello::backend
