#pragma once

#include "backend/service_core.h"

namespace vendello::backend {

class MoneyService;

class SupplyService {
public:
    explicit SupplyService(ServiceCore& core, MoneyService& money);

private:
    ServiceCore& m_core;
    MoneyService& m_money;
};

}  // namespace vendello::backend
