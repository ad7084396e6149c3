#include "backend/kit_service.h"

namespace vendello::backend {

KitService::KitService(ServiceCore& core, CatalogService& catalog)
    : m_core(core), m_catalog(catalog) {}

}  // namespace vendello::backend
