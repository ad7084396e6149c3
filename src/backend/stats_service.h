#pragma once

#include "backend/service_core.h"

namespace vendello::backend {

class StatsService {
public:
    explicit StatsService(ServiceCore& core);

private:
    ServiceCore& m_core;
};

}  // namespace vendello::backend
