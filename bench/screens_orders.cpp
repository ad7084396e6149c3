#include "screens_orders.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>
#include <string>

#include "app/orders/orders_panel.h"
#include "screen_timing.h"

namespace vendello::bench {

namespace {

enum Phase {
    orders_open = 300,
    orders_more,
    orders_all,
    orders_search,
};

}  // namespace

void measure_orders_screens(UiWatchdog& watchdog, Targets& targets, const std::filesystem::path&) {
    std::unique_ptr<app::OrdersPanel> page;
    const Row open = timed(watchdog, orders_open, [&page] {
        page =
            std::make_unique<app::OrdersPanel>(QStringLiteral("orders"), QStringLiteral("Заказы"));
        page->resize(1360, 860);
        page->show();
        page->on_shown();
    });
    progress("orders page shown", open.ms);
    const QString total = page->stat_values()[0]->text();
    targets.check(
        open.ms < 300 && open.stall < 100 && !page->orders().empty(),
        format("orders page with its active orders and figures < 300 ms: %.0f ms", open.ms) +
            stall_text(open) + ", " + std::to_string(page->orders().size()) + " shown of " +
            total.toStdString());

    const Row all =
        timed(watchdog, orders_all, [&page] { page->set_filter(QStringLiteral("all")); });
    progress("orders tab \"Все\"", all.ms);
    targets.check(all.ms < 300 && all.stall < 100 && page->has_more(),
                  format("orders tab \"Все\" < 300 ms: %.0f ms", all.ms) + stall_text(all) + ", " +
                      std::to_string(page->orders().size()) + " shown");

    const std::size_t before = page->orders().size();
    const Row more = timed(watchdog, orders_more, [&page] { page->show_more(); });
    progress("orders \"Показать ещё\"", more.ms);
    targets.check(more.ms < 300 && more.stall < 100 && page->orders().size() > before,
                  format("orders \"Показать ещё\" < 300 ms: %.0f ms", more.ms) + stall_text(more) +
                      ", " + std::to_string(page->orders().size()) + " shown");

    // A number near the newest, so the search has to look through every order's items too.
    const QString number = QString::number(page->orders().front().number - 7);
    const Row found = timed(watchdog, orders_search, [&page, &number] {
        page->search_field()->setText(number);
        page->refresh();
    });
    progress("orders search", found.ms);
    targets.check(found.ms < 300 && found.stall < 100 && !page->orders().empty(),
                  "orders search \"" + number.toStdString() +
                      format("\" over every order < 300 ms: %.0f ms", found.ms) +
                      stall_text(found) + ", " + std::to_string(page->orders().size()) + " found");
}

}  // namespace vendello::bench
