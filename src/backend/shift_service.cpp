#include "backend/shift_service.h"

namespace vendello::backend {

ShiftService::ShiftService(ServiceCore& core) : m_core(core) {}

}  // namespace vendello::backend
