#pragma once

#include "backend/service_core.h"

namespace vendello::backend {

class DataTransferService {
public:
    explicit DataTransferService(ServiceCore& core);

private:
    ServiceCore& m_core;
};

}  // namespace vendello::backend
