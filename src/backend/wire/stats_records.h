#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backend/wire/records.h"

namespace vendello::backend {

struct StatsSeriesPoint {
    std::string label;
    double value = 0;

    static constexpr auto fields() {
        return std::tuple{field("label", &StatsSeriesPoint::label),
                          field("value", &StatsSeriesPoint::value)};
    }
};

struct StatsDashboard {
    std::string period;
    std::int64_t sales_count = 0;
    double turnover = 0;
    double profit = 0;
    double avg_check = 0;
    std::int64_t tasks_done = 0;
    double warehouse_value = 0;
    std::int64_t credit_count = 0;
    double credit_total = 0;
    std::vector<StatsSeriesPoint> series;
    double goal = 0;

    static constexpr auto fields() {
        return std::tuple{field("period", &StatsDashboard::period),
                          field("sales_count", &StatsDashboard::sales_count),
                          field("turnover", &StatsDashboard::turnover),
                          field("profit", &StatsDashboard::profit),
                          field("avg_check", &StatsDashboard::avg_check),
                          field("tasks_done", &StatsDashboard::tasks_done),
                          field("warehouse_value", &StatsDashboard::warehouse_value),
                          field("credit_count", &StatsDashboard::credit_count),
                          field("credit_total", &StatsDashboard::credit_total),
                          field("series", &StatsDashboard::series),
                          field("goal", &StatsDashboard::goal)};
    }
};

struct StatsOverview {
    std::int64_t sales_count = 0;
    double turnover = 0;
    double profit = 0;
    double avg_check = 0;
    std::int64_t tasks_done = 0;
    double warehouse_value = 0;

    static constexpr auto fields() {
        return std::tuple{field("sales_count", &StatsOverview::sales_count),
                          field("turnover", &StatsOverview::turnover),
                          field("profit", &StatsOverview::profit),
                          field("avg_check", &StatsOverview::avg_check),
                          field("tasks_done", &StatsOverview::tasks_done),
                          field("warehouse_value", &StatsOverview::warehouse_value)};
    }
};

// Query of GET /api/stats/dashboard.
struct StatsDashboardQuery {
    std::string period = "day";
    std::optional<std::string> date_from;
    std::optional<std::string> date_to;

    static constexpr auto fields() {
        return std::tuple{
            field("period", &StatsDashboardQuery::period).chars_at_most(kCodeMaxChars),
            field("date_from", &StatsDashboardQuery::date_from).chars_at_most(kCodeMaxChars),
            field("date_to", &StatsDashboardQuery::date_to).chars_at_most(kCodeMaxChars)};
    }
};

}  // namespace vendello::backend
