#pragma once

#include "backend/service_core.h"

namespace vendello::backend {

class CatalogService {
public:
    explicit CatalogService(ServiceCore& core);

private:
    ServiceCore& m_core;
};

}  // namespace vendello::backend
