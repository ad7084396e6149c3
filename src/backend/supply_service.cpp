#include "backend/supply_service.h"

namespace vendello::backend {

// Both arguments are kept as references and must outlive the service.
SupplyService::SupplyService(ServiceCore& core, MoneyService& money)
    : m_core(core), m_money(money) {}

}  // namespace vendello::backend
