#include "backend/report_service.h"

namespace vendello::backend {

ReportService::ReportService(ServiceCore& core) : m_core(core) {}

}  // namespace vendello::backend
