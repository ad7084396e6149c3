#include "backend/catalog_service.h"

namespace vendello::backend {

CatalogService::CatalogService(ServiceCore& core) : m_core(core) {}

}  // namespace vendello::backend
