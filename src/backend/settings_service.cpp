#include "backend/settings_service.h"

namespace vendello::backend {

SettingsService::SettingsService(ServiceCore& core) : m_core(core) {}

}  // namespace vendello::backend
