#pragma once

#include "backend/service_core.h"

namespace vendello::backend {

class SalesService;

class TaskService {
public:
    explicit TaskService(ServiceCore& core, SalesService& sales);

private:
    ServiceCore& m_core;
    SalesService& m_sales;
};

}  // namespace vendello::backend
