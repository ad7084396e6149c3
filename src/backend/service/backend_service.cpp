#include "backend/service/backend_service.h"

namespace vendello::backend {

namespace {

ServiceClock& pick_clock(std::unique_ptr<ServiceClock>& own, ServiceClock* given) {
    if (given) {
        return *given;
    }
    own = std::make_unique<ServiceClock>();
    return *own;
}

}  // namespace

BackendService::BackendService(Database db, ServiceClock* clock)
    : m_core(std::move(db), pick_clock(m_own_clock, clock)),
      m_money(m_core),
      m_settings(m_core),
      m_auth(m_core),
      m_catalog(m_core),
      m_kits(m_core, m_catalog),
      m_menu(m_core),
      m_shifts(m_core),
      m_sales(m_core, m_money, m_menu),
      m_returns(m_core, m_money, m_sales),
      m_supplies(m_core, m_money),
      m_tasks(m_core, m_sales),
      m_kiosk(m_core, m_sales, m_returns),
      m_expenses(m_core, m_money),
      m_stats(m_core),
      m_reports(m_core),
      m_data_transfer(m_core) {}

BackendService::~BackendService() = default;

HealthOut BackendService::health() {
    Operation op(m_core, Operation::Kind::read);
    HealthOut out;
    out.time = op.clock().local_iso();
    out.products = op.db().scalar_int("SELECT COUNT(*) FROM products").value_or(0);
    return out;
}

}  // namespace vendello::backend
