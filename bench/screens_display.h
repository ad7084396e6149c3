#pragma once

#include <filesystem>

#include "screen_timing.h"

namespace vendello::bench {

// Scans on the till with the customer display open on its own monitor: the display follows
// every scan and publishes the receipt to the main PC without holding the cashier's window.
void measure_display_screens(UiWatchdog& watchdog, Targets& targets,
                             const std::filesystem::path& shop_copy);

}  // namespace vendello::bench
