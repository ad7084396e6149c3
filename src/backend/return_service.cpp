#include "backend/return_service.h"

namespace vendello::backend {

ReturnService::ReturnService(ServiceCore& core, MoneyService& money, SalesService& sales)
    : m_core(core), m_money(money), m_sales(sales) {}

}  // namespace vendello::backend
