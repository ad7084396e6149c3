#include "backend/kiosk_service.h"

namespace vendello::backend {

KioskService::KioskService(ServiceCore& core, SalesService& sales) : m_core(core), m_sales(sales) {}

}  // namespace vendello::backend
