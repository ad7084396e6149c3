#pragma once

#include "backend/service_core.h"

namespace vendello::backend {

class ShiftService {
public:
    explicit ShiftService(ServiceCore& core);

private:
    ServiceCore& m_core;
};

}  // namespace vendello::backend
