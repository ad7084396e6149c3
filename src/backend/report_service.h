#pragma once

#include "backend/service_core.h"

namespace vendello::backend {

class ReportService {
public:
    explicit ReportService(ServiceCore& core);

private:
    ServiceCore& m_core;
};

}  // namespace vendello::backend
