#pragma once

#include <memory>

#include "backend/clock.h"
#include "backend/records.h"
#include "backend/service_core.h"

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

private:
    std::unique_ptr<ServiceClock> m_own_clock;
    ServiceCore m_core;
};

}  // namespace vendello::backend
