#include "screens_tasks.h"

#include <QLineEdit>

#include <memory>

#include "app/orders/preorders_panel.h"
#include "app/orders/tasks_panel.h"
#include "app/terminal/product_grid.h"
#include "app/terminal/sales_panel.h"
#include "backend/db/sqlite_db.h"
#include "screen_timing.h"
#include "shop_preorders.h"

namespace vendello::bench {

namespace {

enum Phase {
    tasks_open = 100,
    tasks_history,
    tasks_search,
    tasks_rows,
    preorders_open,
    preorders_search,
    terminal_tasks,
    terminal_tasks_search,
};

template <class P>
std::unique_ptr<P> shown_page(const char* key, const char* title) {
    auto page = std::make_unique<P>(QLatin1String(key), QString::fromUtf8(title));
    page->resize(1360, 860);
    page->show();
    page->on_shown();
    return page;
}

}  // namespace

void measure_tasks_screens(UiWatchdog& watchdog, Targets& targets,
                           const std::filesystem::path& shop_copy) {
    {
        auto db = backend::Database::open(shop_copy);
        if (add_preorders_if_none(db)) {
            targets.note("the shop had no preorders: " + std::to_string(kShopPreorders) +
                         " added to its copy");
        }
    }
    {
        std::unique_ptr<app::TasksPanel> page;
        const Row open = timed(watchdog, tasks_open,
                               [&page] { page = shown_page<app::TasksPanel>("tasks", "Задачи"); });
        progress("tasks page", open.ms);
        const std::size_t shown = page->tasks().size();
        targets.check(open.ms < 300 && open.stall < 100 && shown > 0,
                      format("tasks page, active tab as cards < 300 ms: %.0f ms", open.ms) +
                          stall_text(open) + ", " + std::to_string(shown) + " tasks");

        const Row history =
            timed(watchdog, tasks_history, [&page] { page->set_active_tab(false); });
        progress("tasks history", history.ms);
        targets.check(history.ms < 300 && history.stall < 100 && !page->tasks().empty(),
                      format("tasks page, \"История\" tab < 300 ms: %.0f ms", history.ms) +
                          stall_text(history));

        // After the pause: the server searches every finished task.
        page->search()->setText(QStringLiteral("10007"));
        const Row found = timed(watchdog, tasks_search, [&page] { page->refresh(); });
        progress("tasks search", found.ms);
        const std::size_t hits = page->tasks().size();
        targets.check(found.ms < 100 && found.stall < 100 && hits > 0,
                      format("tasks search over the history tab < 100 ms after the pause: %.0f ms",
                             found.ms) +
                          stall_text(found) + ", " + std::to_string(hits) + " found");
        page->search()->clear();
        page->refresh();
        settle();

        const QString mode = page->view_mode();
        const Row rows =
            timed(watchdog, tasks_rows, [&page] { page->set_view_mode(QStringLiteral("rows")); });
        progress("tasks rows", rows.ms);
        targets.check(
            rows.ms < 300 && rows.stall < 100,
            format("tasks page switched to rows < 300 ms: %.0f ms", rows.ms) + stall_text(rows));
        page->set_view_mode(mode);
    }
    {
        std::unique_ptr<app::PreordersPanel> page;
        const Row open = timed(watchdog, preorders_open, [&page] {
            page = shown_page<app::PreordersPanel>("preorders", "Предзаказы");
        });
        progress("preorders page", open.ms);
        targets.check(open.ms < 300 && open.stall < 100 && !page->preorders().empty(),
                      format("preorders page with its figures < 300 ms: %.0f ms", open.ms) +
                          stall_text(open) + ", " + page->count_text().toStdString() +
                          " preorders, rest " + page->balance_text().toStdString());

        page->search()->setText(QStringLiteral("КЛИЕНТ 13"));
        const Row found = timed(watchdog, preorders_search, [&page] { page->refresh(); });
        progress("preorders search", found.ms);
        targets.check(found.ms < 100 && found.stall < 100 && !page->preorders().empty(),
                      format("preorders search < 100 ms after the pause: %.0f ms", found.ms) +
                          stall_text(found) + ", " + std::to_string(page->preorders().size()) +
                          " found");
    }
    {
        auto terminal = shown_page<app::SalesPanel>("terminal", "Терминал");
        settle();
        const Row tab = timed(watchdog, terminal_tasks,
                              [&terminal] { terminal->activate_tab(QStringLiteral("tasks")); });
        progress("terminal tasks tab", tab.ms);
        const std::size_t listed = terminal->findChild<app::ProductGrid*>()->products().size();
        targets.check(tab.ms < 150 && tab.stall < 100,
                      format("terminal \"Задачи\" tab shown < 150 ms: %.0f ms", tab.ms) +
                          stall_text(tab) + ", " + std::to_string(listed) + " tasks for sale");
        auto* search = terminal->findChild<QLineEdit*>(QStringLiteral("productSearchField"));
        const Row found = timed(watchdog, terminal_tasks_search, [&terminal, search] {
            search->setText(QStringLiteral("10007"));
            terminal->refresh_products(false);
        });
        progress("terminal tasks search", found.ms);
        targets.check(
            found.ms < 100 && found.stall < 100,
            format("terminal \"Задачи\" search < 100 ms after the pause: %.0f ms", found.ms) +
                stall_text(found));
        search->clear();
        settle();
    }
}

}  // namespace vendello::bench
