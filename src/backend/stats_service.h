#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "backend/service_core.h"
#include "backend/stats_records.h"

namespace vendello::backend {

// Totals of the active products (services and kits included).
struct WarehouseTotals {
    std::int64_t products_count = 0;
    double warehouse_value = 0;
    double expected_profit = 0;
    std::int64_t low_stock = 0;     // stock above 0 and below 5
    std::int64_t out_of_stock = 0;  // goods with stock 0 or below
};
// Reads them inside the caller's operation.
WarehouseTotals read_warehouse_totals(Operation& op);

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
