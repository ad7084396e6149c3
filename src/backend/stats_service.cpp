#include "backend/stats_service.h"

namespace vendello::backend {

StatsService::StatsService(ServiceCore& core) : m_core(core) {}

}  // namespace vendello::backend
