#include "screens_kiosk.h"

#include <QLineEdit>

#include <memory>

#include "app/orders/kiosk_panel.h"
#include "app/terminal/product_grid.h"
#include "screen_timing.h"

namespace vendello::bench {

namespace {

enum Phase { kiosk_open = 400, kiosk_again, kiosk_search };

}  // namespace

void measure_kiosk_screens(UiWatchdog& watchdog, Targets& targets, const std::filesystem::path&) {
    std::unique_ptr<app::KioskPanel> page;
    const Row open = timed(watchdog, kiosk_open, [&page] {
        page = std::make_unique<app::KioskPanel>(QStringLiteral("kiosk"), QStringLiteral("Киоск"));
        page->resize(1292, 860);
        page->show();
        page->on_shown();
    });
    progress("kiosk page shown", open.ms);
    const std::size_t tiles = page->grid()->products().size();
    targets.check(open.ms < 150 && open.stall < 100 && tiles > 0,
                  format("kiosk page shown with its grid < 150 ms: %.0f ms", open.ms) +
                      stall_text(open) + ", " + std::to_string(tiles) + " products in the grid");

    const Row again = timed(watchdog, kiosk_again, [&page] { page->on_shown(); });
    progress("kiosk page shown again", again.ms);
    targets.check(again.ms < 150 && again.stall < 100,
                  format("kiosk page shown again (changes only) < 150 ms: %.0f ms", again.ms) +
                      stall_text(again));

    auto* search = page->findChild<QLineEdit*>(QStringLiteral("kioskSearch"));
    const Row found = timed(watchdog, kiosk_search, [&page, search] {
        search->setText(QStringLiteral("чай pro"));
        page->refresh_products(false);
    });
    progress("kiosk search", found.ms);
    targets.check(found.ms < 150 && found.stall < 100,
                  format("kiosk search over every product < 150 ms: %.0f ms", found.ms) +
                      stall_text(found) + ", " + std::to_string(page->grid()->products().size()) +
                      " found");
}

}  // namespace vendello::bench
