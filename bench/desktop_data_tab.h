#pragma once

// The settings' data tab on the large shop: "Экспорт базы…" and then "Импорт базы…" of that
// file, pressed on the real tab with the file dialogs and the question answered, each timed from
// the press to its closing message while the watchdog looks at the event loop.

#include <filesystem>
#include <functional>

#include "desktop_bench_support.h"

namespace vendello::app {
class MainWindow;
}

namespace vendello::bench {

// The watchdog's phases of the two jobs.
constexpr int kExportPhase = 710;
constexpr int kImportPhase = 711;
// The screens reading the imported file again.
constexpr int kAfterImportPhase = 712;

struct DataTabRun {
    double export_ms = 0;
    double import_ms = 0;
    bool exported = false;
    bool imported = false;
    double export_mib = 0;
};

// Runs both jobs, then `then`; the export file in `work` is removed at the end.
void measure_data_tab(app::MainWindow& window, UiWatchdog& watchdog,
                      const std::filesystem::path& work, DataTabRun& run,
                      std::function<void()> then);

// The two rows, with the longest stall of each job.
void report_data_tab(Targets& targets, const UiWatchdog& watchdog, const DataTabRun& run);

}  // namespace vendello::bench
