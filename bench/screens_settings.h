#pragma once

#include <filesystem>

#include "desktop_bench_support.h"

namespace vendello::bench {

// The settings screen shown, and each of its tabs chosen.
void measure_settings_screens(UiWatchdog& watchdog, Targets& targets,
                              const std::filesystem::path& shop_copy);

}  // namespace vendello::bench
