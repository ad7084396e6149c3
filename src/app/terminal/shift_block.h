#pragma once

// Whether the till sells only inside an open shift (`block_staff_closed_shift`).

#include <QString>

namespace vendello::app {

inline constexpr const char* kBlockStaffKey = "block_staff_closed_shift";

// On unless the setting is "0": a database that never stored it keeps the till's old rule.
bool shift_block_on();
// The refusal of a sale while no shift is open; it names the button that opens one.
QString closed_shift_text();

}  // namespace vendello::app
