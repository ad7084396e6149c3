#include "screens_settings.h"

#include <QPushButton>

#include <memory>

#include "app/settings/settings_panel.h"
#include "screen_timing.h"

namespace vendello::bench {

namespace {

constexpr int kOpenPhase = 700;
constexpr int kFirstTabPhase = 701;

}  // namespace

void measure_settings_screens(UiWatchdog& watchdog, Targets& targets,
                              const std::filesystem::path&) {
    std::unique_ptr<app::SettingsPanel> page;
    const Row open = timed(watchdog, kOpenPhase, [&page] {
        page = std::make_unique<app::SettingsPanel>(QStringLiteral("settings"),
                                                    QStringLiteral("Настройки"));
        page->resize(1360, 860);
        page->show();
        page->on_shown();
    });
    progress("settings screen", open.ms);
    targets.check(open.ms < 200 && open.stall < 100,
                  format("settings screen shown < 200 ms: %.0f ms", open.ms) + stall_text(open));
    // Each tab twice: built the first time it is chosen, only shown the second.
    for (int round = 0; round < 2; ++round) {
        for (int i = 1; i < page->tab_count(); ++i) {
            const Row row =
                timed(watchdog, kFirstTabPhase + i, [&page, i] { page->choose_tab(i); });
            const std::string title = page->tab_button(i)->text().toStdString();
            targets.check(row.ms < 50 && row.stall < 50,
                          std::string("settings tab switch < 50 ms (") +
                              (round == 0 ? "first" : "again") + "): " + title +
                              format(" %.0f ms", row.ms) + stall_text(row));
        }
        page->choose_tab(0);
        settle();
    }
}

}  // namespace vendello::bench
