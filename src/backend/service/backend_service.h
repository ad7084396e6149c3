#pragma once

#include <memory>

#include "backend/catalog/catalog_service.h"
#include "backend/catalog/kit_service.h"
#include "backend/catalog/menu_service.h"
#include "backend/catalog/supply_service.h"
#include "backend/config/auth_service.h"
#include "backend/config/settings_service.h"
#include "backend/data/data_transfer_service.h"
#include "backend/db/clock.h"
#include "backend/db/service_core.h"
#include "backend/money/expense_service.h"
#include "backend/money/money_service.h"
#include "backend/orders/kiosk_service.h"
#include "backend/orders/task_service.h"
#include "backend/reports/report_service.h"
#include "backend/reports/stats_service.h"
#include "backend/sales/return_service.h"
#include "backend/sales/sales_service.h"
#include "backend/sales/shift_service.h"
#include "backend/wire/records.h"

namespace vendello::backend {

struct HealthOut {
    bool ok = true;
    std::string time;
    std::int64_t products = 0;

    static constexpr auto fields() {
        return std::tuple{field("ok", &HealthOut::ok), field("time", &HealthOut::time),
                          field("products", &HealthOut::products)};
    }
};

// Every business rule over the one database connection. Each domain lives in its own class
// and file and shares the core (connection, lock, clock); routes reach them through here.
class BackendService {
public:
    // Takes over a prepared connection. Without a clock the service owns a real-time one.
    explicit BackendService(Database db, ServiceClock* clock = nullptr);
    ~BackendService();
    BackendService(const BackendService&) = delete;
    BackendService& operator=(const BackendService&) = delete;

    ServiceCore& core() { return m_core; }
    ServiceClock& clock() { return m_core.clock(); }

    HealthOut health();

    // Domains, each over the same core. Declared in dependency order.
    MoneyService& money() { return m_money; }
    SettingsService& settings() { return m_settings; }
    AuthService& auth() { return m_auth; }
    CatalogService& catalog() { return m_catalog; }
    KitService& kits() { return m_kits; }
    MenuService& menu() { return m_menu; }
    ShiftService& shifts() { return m_shifts; }
    SalesService& sales() { return m_sales; }
    ReturnService& returns() { return m_returns; }
    SupplyService& supplies() { return m_supplies; }
    TaskService& tasks() { return m_tasks; }
    KioskService& kiosk() { return m_kiosk; }
    ExpenseService& expenses() { return m_expenses; }
    StatsService& stats() { return m_stats; }
    ReportService& reports() { return m_reports; }
    DataTransferService& data_transfer() { return m_data_transfer; }

private:
    std::unique_ptr<ServiceClock> m_own_clock;
    ServiceCore m_core;
    MoneyService m_money;
    SettingsService m_settings;
    AuthService m_auth;
    CatalogService m_catalog;
    KitService m_kits;
    MenuService m_menu;
    ShiftService m_shifts;
    SalesService m_sales;
    ReturnService m_returns;
    SupplyService m_supplies;
    TaskService m_tasks;
    KioskService m_kiosk;
    ExpenseService m_expenses;
    StatsService m_stats;
    ReportService m_reports;
    DataTransferService m_data_transfer;
};

}  // namespace vendello::backend
