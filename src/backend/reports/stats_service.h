#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "backend/db/service_core.h"
#include "backend/wire/catalog_records.h"
#include "backend/wire/stats_records.h"

namespace vendello::backend {

// The warehouse totals of the active products, read inside the caller's operation (the
// catalog's warehouse_stats() takes the service lock itself, so it cannot be called here).
WarehouseStats read_warehouse_totals(Operation& op);

class StatsService {
public:
    explicit StatsService(ServiceCore& core);

    // `period`: day, week, month, year or interval in any letter case; anything else is day.
    // The dates are used by interval only. Never fails on input.
    StatsDashboard stats_dashboard(const std::string& period,
                                   const std::optional<std::string>& date_from = std::nullopt,
                                   const std::optional<std::string>& date_to = std::nullopt);
    // The current month, cut down to six figures.
    StatsOverview stats_overview();

private:
    ServiceCore& m_core;
};

}  // namespace vendello::backend
