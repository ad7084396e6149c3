#pragma once

#include "backend/sales_records.h"
#include "backend/service_core.h"

namespace vendello::backend {

class MoneyService;
class MenuService;

class SalesService {
public:
    explicit SalesService(ServiceCore& core, MoneyService& money, MenuService& menu);

    SaleOut create_sale(const SaleCreate& in);
    // The same sale inside the caller's operation (a kiosk order, a task sold through a sale);
    // the caller commits.
    SaleOut create_sale_in(Operation& op, const SaleCreate& in);

private:
    ServiceCore& m_core;
    MoneyService& m_money;
    MenuService& m_menu;
};

}  // namespace vendello::backend
