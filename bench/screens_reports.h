#pragma once

#include <filesystem>

#include "desktop_bench_support.h"

namespace vendello::bench {

// The statistics page for "Год" and for the shop's busiest year with their charts' animation,
// the reports page for a month, a year's "Прибыль от продаж" and that report saved as a
// workbook.
void measure_reports_screens(UiWatchdog& watchdog, Targets& targets,
                             const std::filesystem::path& shop_copy);

}  // namespace vendello::bench
