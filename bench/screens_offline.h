#pragma once

#include <filesystem>

#include "desktop_bench_support.h"

namespace vendello::app {
class PromptResponder;
}

namespace vendello::bench {

// A workstation whose main PC stops answering: a cash sale kept on the disk until the till takes
// the next scan, the same with ten thousand sales already waiting, and a thousand kept sales
// sent once the main PC answers again. `after` takes the message boxes back afterwards.
void measure_offline_till(UiWatchdog& watchdog, Targets& targets,
                          const std::filesystem::path& shop_copy, app::PromptResponder& after);

}  // namespace vendello::bench
