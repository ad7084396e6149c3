#pragma once

#include <cstdint>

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
    SaleOut pay_credit_sale(std::int64_t sale_id, const DebtPaymentCreate& in);

private:
    ServiceCore& m_core;
    MoneyService& m_money;
    SalesService& m_sales;
};

}  // namespace vendello::backend
