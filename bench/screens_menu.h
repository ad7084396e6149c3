#pragma once

#include <filesystem>

#include "desktop_bench_support.h"

namespace vendello::bench {

// The café menu page, its dish editor and the ingredient picker on the large shop; the copy
// gets a menu first when it has none.
void measure_menu_screens(UiWatchdog& watchdog, Targets& targets,
                          const std::filesystem::path& shop_copy);

}  // namespace vendello::bench
