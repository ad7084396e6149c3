#pragma once

#include "backend/service_core.h"

namespace vendello::backend {

class MenuService {
public:
    explicit MenuService(ServiceCore& core);

private:
    ServiceCore& m_core;
};

}  // namespace vendello::backend
