#pragma once

#include <filesystem>

#include "screen_timing.h"

namespace vendello::bench {

// The board page refreshing its preview in both modes, as it does every five seconds on the
// computer that also sells.
void measure_board_screens(UiWatchdog& watchdog, Targets& targets,
                           const std::filesystem::path& shop_copy);

}  // namespace vendello::bench
