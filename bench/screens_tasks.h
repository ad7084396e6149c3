#pragma once

#include <filesystem>

#include "desktop_bench_support.h"

namespace vendello::bench {

// The tasks and preorders pages and the terminal's tab of tasks for sale on the large shop.
void measure_tasks_screens(UiWatchdog& watchdog, Targets& targets,
                           const std::filesystem::path& shop_copy);

}  // namespace vendello::bench
