#pragma once

#include "backend/service_core.h"

namespace vendello::backend {

class MoneyService;
class SalesService;

class ReturnService {
public:
    explicit ReturnService(ServiceCore& core, MoneyService& money, SalesService& sales);

private:
    ServiceCore& m_core;
    MoneyService& m_money;
    SalesService& m_sales;
};

}  // namespace vendello::backend
