#pragma once

// This till's number on the main PC: `till_number` in this machine's app_config.json, 1 by
// default. Each till of a shop sets its own, so the buyers' screens of two tills never mix.

#include <cstdint>

namespace vendello::app {

std::int64_t configured_till();
// Kept within 1..kMaxTills. Errors propagate.
void set_configured_till(std::int64_t till);

}  // namespace vendello::app
