#pragma once

// What a sale that a workstation kept while the main PC was unreachable is booked on, once it
// arrives: the moment it was made and the shift it belongs to.

#include <cstdint>
#include <optional>
#include <string>

#include "backend/db/service_core.h"

namespace vendello::backend {

// How far back a kept sale is still booked on its own day.
inline constexpr int kOfflineSaleMaxDays = 7;

// The local moment "YYYY-MM-DD HH:MM:SS" the till gave (a "T" between date and time is read
// too). A moment ahead of this clock is taken as now, since the two clocks may differ; one more
// than seven days back, or one that does not read, is refused.
std::string offline_sale_moment(Operation& op, const std::string& made_at);

// The shift the till named while it is still open; otherwise the one open now, if any.
std::optional<std::int64_t> offline_sale_shift(Operation& op,
                                               std::optional<std::int64_t> named_shift);

}  // namespace vendello::backend
