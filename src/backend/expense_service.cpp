#include "backend/expense_service.h"

namespace vendello::backend {

ExpenseService::ExpenseService(ServiceCore& core, MoneyService& money)
    : m_core(core), m_money(money) {}

}  // namespace vendello::backend
