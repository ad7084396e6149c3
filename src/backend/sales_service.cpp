#include "backend/sales_service.h"

namespace vendello::backend {

// Keeps references, so the three services must outlive this one.
SalesService::SalesService(ServiceCore& core, MoneyService& money, MenuService& menu)
    : m_core(core), m_money(money), m_menu(menu) {}

}  // namespace vendello::backend
