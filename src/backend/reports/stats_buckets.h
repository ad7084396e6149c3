#pragma once

// The time window of a dashboard period and its chart buckets.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/db/calendar_periods.h"

namespace vendello::backend {

// A chart bucket: local timestamps "YYYY-MM-DD HH:MM:SS", half-open [from, to).
struct StatsBucket {
    std::string label;
    std::string from;
    std::string to;
};

// Every window starts and ends at midnight, so it is a range of days [first_day, end_day).
struct StatsWindow {
    std::string code;       // day, week, month, year or interval
    std::string first_day;  // YYYY-MM-DD
    std::string end_day;    // YYYY-MM-DD, excluded
    std::vector<StatsBucket> buckets;
};

// `period` is a code in any letter case; anything else is "day". The interval dates fall back
// to the last 14 days when missing or unreadable.
StatsWindow stats_window(std::string_view period, const std::optional<std::string>& date_from,
                         const std::optional<std::string>& date_to, CalendarDay today);

}  // namespace vendello::backend
