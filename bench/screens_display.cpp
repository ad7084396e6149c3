#include "screens_display.h"

#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <memory>

#include "app/api/product_cache.h"
#include "app/api/product_lookup.h"
#include "app/terminal/cash_desk.h"
#include "app/terminal/customer_display.h"
#include "app/terminal/customer_display_feed.h"
#include "app/terminal/customer_display_window.h"

namespace vendello::bench {

namespace {

enum Phase { display_open = 840, display_scan = 841, display_publish = 842 };

constexpr int kScans = 40;

}  // namespace

void measure_display_screens(UiWatchdog& watchdog, Targets& targets, const std::filesystem::path&) {
    app::product_cache().reload_now();
    std::vector<QString> codes;
    for (const app::Product& product : app::product_cache().products()) {
        if (!product.barcode.trimmed().isEmpty() && !product.is_service) {
            codes.push_back(product.barcode);
        }
        if (codes.size() == kScans) {
            break;
        }
    }
    app::CashDeskHooks hooks;
    hooks.shift_open = [] { return true; };
    hooks.find_product = [](const QString& id) {
        return app::find_product(app::product_cache().products(), id);
    };
    app::CashDesk desk(std::move(hooks));
    desk.clear();
    std::unique_ptr<app::CustomerDisplayController> display;
    const Row open = timed(watchdog, display_open, [&display, &desk] {
        display = std::make_unique<app::CustomerDisplayController>(&desk);
        display->open();
        display->window()->resize(1920, 1080);
    });
    progress("customer display opened", open.ms);
    targets.check(open.ms < 300 && open.stall < 50,
                  format("customer display opened < 300 ms: %.0f ms", open.ms) + stall_text(open));

    Row worst;
    for (const QString& code : codes) {
        const Row scan = timed(watchdog, display_scan, [&desk, &code] {
            if (auto product = app::find_product_by_code(app::product_cache().products(), code)) {
                desk.add_product(product->id);
            }
        });
        worst.ms = std::max(worst.ms, scan.ms);
        worst.stall = std::max(worst.stall, scan.stall);
    }
    // The last scans' receipt goes to the main PC after the till's quiet time.
    const Row published = timed(watchdog, display_publish, [] {
        QEventLoop wait;
        QTimer::singleShot(app::CustomerDisplayFeed::kPublishDelayMs + 50, &wait,
                           &QEventLoop::quit);
        wait.exec();
    });
    worst.stall = std::max(worst.stall, published.stall);
    const bool followed = display->window()->page_name() == QLatin1String("customerReceipt") &&
                          desk.receipt().items.size() == codes.size();
    progress("scan with the customer display open, slowest", worst.ms);
    targets.check(worst.stall < 16 && followed && codes.size() == kScans,
                  format("%.0f scans with the customer display open, longest stall < 16 ms: ",
                         static_cast<double>(codes.size())) +
                      format("slowest scan %.0f ms", worst.ms) + stall_text(worst) +
                      (followed ? "" : " (the display did not follow)"));
    display.reset();
    desk.clear();
    settle();
}

}  // namespace vendello::bench
