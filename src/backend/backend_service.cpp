#include "backend/backend_service.h"

namespace vendello::backend {

namespace {

// Fills own while m_core is being built. This needs m_own_clock declared before m_core; declared
// after it, the pointer would be constructed only after this assignment.
ServiceClock& pick_clock(std::unique_ptr<ServiceClock>& own, ServiceClock* given) {
    if (given) {
        return *given;
    }
    own = std::make_unique<ServiceClock>();
    return *own;
}

}  // namespace

BackendService::BackendService(Database db, ServiceClock* clock)
    : m_core(std::move(db), pick_clock(m_own_clock, clock)) {}

BackendService::~BackendService() = default;

HealthOut BackendService::health() {
    Operation op(m_core, Operation::Kind::read);
    HealthOut out;
    out.time = op.clock().local_iso();
    out.products = op.db().scalar_int("SELECT COUNT(*) FROM products").value_or(0);
    return out;
}

}  // namespace vendello::backend
