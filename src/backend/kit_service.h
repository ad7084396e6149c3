#pragma once

#include "backend/service_core.h"

namespace vendello::backend {

class CatalogService;

class KitService {
public:
    explicit KitService(ServiceCore& core, CatalogService& catalog);

private:
    ServiceCore& m_core;
    CatalogService& m_catalog;
};

}  // namespace vendello::backend
