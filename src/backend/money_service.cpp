#include "backend/money_service.h"

namespace vendello::backend {

MoneyService::MoneyService(ServiceCore& core) : m_core(core) {}

}  // namespace vendello::backend
