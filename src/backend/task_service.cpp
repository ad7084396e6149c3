#include "backend/task_service.h"

namespace vendello::backend {

// Keeps references to both arguments, so they must outlive the service.
TaskService::TaskService(ServiceCore& core, SalesService& sales) : m_core(core), m_sales(sales) {}

}  // namespace vendello::backend
