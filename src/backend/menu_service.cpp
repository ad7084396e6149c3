#include "backend/menu_service.h"

namespace vendello::backend {

MenuService::MenuService(ServiceCore& core) : m_core(core) {}

}  // namespace vendello::backend
