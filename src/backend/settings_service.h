#pragma once

#include "backend/service_core.h"

namespace vendello::backend {

class SettingsService {
public:
    explicit SettingsService(ServiceCore& core);

private:
    ServiceCore& m_core;
};

}  // namespace vendello::backend
