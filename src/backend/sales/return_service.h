#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "backend/db/service_core.h"
#include "backend/wire/return_records.h"

namespace vendello::backend {

class MoneyService;
class SalesService;

// Returns of goods against a sale and payments of a credit sale's debt.
class ReturnService {
public:
    explicit ReturnService(ServiceCore& core, MoneyService& money, SalesService& sales);

    ReturnOut create_return(std::int64_t sale_id, const ReturnCreate& in);
    // The same return inside the caller's operation; the caller commits.
    ReturnOut create_return_in(Operation& op, std::int64_t sale_id, const ReturnCreate& in);
    // Returns whatever of the sale is not returned yet, money to its own account, as a return at
    // the till does; nothing when the sale is gone or already returned whole.
    std::optional<ReturnOut> return_rest_in(Operation& op, std::int64_t sale_id,
                                            const std::string& note);
    SaleOut pay_credit_sale(std::int64_t sale_id, const DebtPaymentCreate& in);

private:
    ServiceCore& m_core;
    MoneyService& m_money;
    SalesService& m_sales;
};

}  // namespace vendello::backend
