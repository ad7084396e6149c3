#pragma once

#include "backend/service_core.h"

namespace vendello::backend {

class SalesService;

class KioskService {
public:
    explicit KioskService(ServiceCore& core, SalesService& sales);

private:
    ServiceCore& m_core;
    SalesService& m_sales;
};

}  // namespace vendello::backend
