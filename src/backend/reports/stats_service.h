#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "backend/db/service_core.h"
#include "backend/wire/stats_records.h"

namespace vendello::backend {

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
