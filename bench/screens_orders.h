#pragma once

#include <filesystem>

#include "desktop_bench_support.h"

namespace vendello::bench {

// The orders queue on the large shop: shown, paged, switched to every order and searched.
void measure_orders_screens(UiWatchdog& watchdog, Targets& targets,
                            const std::filesystem::path& shop_copy);

}  // namespace vendello::bench
