#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "backend/db/service_core.h"
#include "backend/wire/shift_records.h"

namespace vendello::backend {

// Cash-desk shifts: at most one open; totals are computed from sales and returns on every read.
class ShiftService {
public:
    explicit ShiftService(ServiceCore& core);

    std::optional<ShiftOut> current_shift();
    // The open shift, or a new one when none is open.
    ShiftOut open_shift(const std::string& opened_by = "Администратор");
    // Nothing when no shift is open.
    std::optional<ShiftOut> close_shift();
    // Newest first; `limit` 0 means 100 and is held between 1 and 500; `status` filters only
    // when it is exactly "open" or "closed"; `before_id` keeps only older shifts (lower ids), so
    // a long journal is read page by page.
    std::vector<ShiftOut> list_shifts(std::int64_t limit = 100,
                                      const std::optional<std::string>& status = std::nullopt,
                                      std::optional<std::int64_t> before_id = std::nullopt);
    std::optional<ShiftDetailOut> get_shift(std::int64_t shift_id);

private:
    ServiceCore& m_core;
};

// A stored shift time as a moment with fractional seconds: "T" or a blank between date and
// time, optional fractional seconds, or a date alone (midnight). Nothing when it does not parse.
std::optional<double> parse_shift_time(const std::string& value);

}  // namespace vendello::backend
