#pragma once

#include <filesystem>

#include "desktop_bench_support.h"

namespace vendello::bench {

// The kiosk page on the large shop: shown for the first time, shown again, and a search typed
// into its grid.
void measure_kiosk_screens(UiWatchdog& watchdog, Targets& targets,
                           const std::filesystem::path& shop_copy);

}  // namespace vendello::bench
