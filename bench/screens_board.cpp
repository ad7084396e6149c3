#include "screens_board.h"

#include <memory>

#include "app/api/settings_model.h"
#include "app/orders/tv_board.h"
#include "app/orders/tv_panel.h"

namespace vendello::bench {

namespace {

enum Phase { board_open = 500, board_orders = 501, board_tasks = 502 };

}  // namespace

void measure_board_screens(UiWatchdog& watchdog, Targets& targets, const std::filesystem::path&) {
    app::settings_model().set("tv_screen_mode", "orders");
    std::unique_ptr<app::TvPanel> page;
    const Row open = timed(watchdog, board_open, [&page] {
        page = std::make_unique<app::TvPanel>("tv", "Экран уведомлений (ТВ)");
        page->resize(1360, 860);
        page->show();
        page->on_shown();
    });
    progress("board page shown", open.ms);
    targets.check(
        open.ms < 300 && open.stall < 50,
        format("board page with its preview < 300 ms: %.0f ms", open.ms) + stall_text(open));
    for (const auto& [mode, phase] :
         {std::pair{"orders", board_orders}, std::pair{"tasks", board_tasks}}) {
        app::settings_model().set("tv_screen_mode", mode);
        settle();
        const Row refresh = timed(watchdog, phase, [&page] { page->refresh(); });
        const std::string name = std::string("board refresh, ") + mode;
        progress(name.c_str(), refresh.ms);
        const bool shown = !page->preview()->view().items().isEmpty();
        targets.check(refresh.stall < 50 && shown,
                      name + " without a stall over 50 ms: " + format("%.0f ms", refresh.ms) +
                          stall_text(refresh) + (shown ? "" : " (nothing shown)"));
    }
    page.reset();
    app::settings_model().set("tv_screen_mode", "tasks");
}

}  // namespace vendello::bench
