// Measures the desktop program on the large shop: its real start-up (splash, in-process server,
// settings, access gate, main window) on Qt's offscreen platform, the product cache's first load
// and its refresh after another client's sale, peak memory, and the longest stall of the UI
// event loop. Only the PIN is not typed: the gate's last step waits for the first load the way
// an open PIN dialog would, and then lets the program in.
#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>

#include "app/api/api_client.h"
#include "app/api/app_events.h"
#include "app/api/catalog_api.h"
#include "app/api/product_cache.h"
#include "app/api/sales_api.h"
#include "app/pages/page_roles.h"
#include "app/shell/main_window.h"
#include "app/shell/nav_table.h"
#include "app/startup/auth_gate.h"
#include "app/startup/desktop_start.h"
#include "app/terminal/cash_desk.h"
#include "app/terminal/clients_panel.h"
#include "app/terminal/receipt_panel.h"
#include "app/terminal/shift_controller.h"
#include "app/ui/prompts.h"
#include "backend/process/huge_pages.h"
#include "desktop_bench_support.h"
#include "desktop_data_tab.h"

using namespace vendello::bench;
namespace app = vendello::app;

namespace {

constexpr int kSales = 10;

enum Phase { start_up, first_load, window_build, running };

struct TillRun {
    double shown = 0;
    double search = 0;
    Samples scan;
    double sell = 0;
    bool sold = false;
};

struct ClientsRun {
    double shown = 0;
    double search = 0;
    std::size_t clients = 0;
    int rows = 0;
};

struct Run {
    double selling_peak = 0;
    Clock::time_point launched = Clock::now();
    Clock::time_point data_side_up;
    Clock::time_point pin_dialog;
    Clock::time_point first_loaded;
    bool loaded = false;
    std::size_t products = 0;
    double rss_after_first_load = 0;
    Samples refresh;
    int refresh_checked = 0;
    std::string delta_answer;
    UiWatchdog watchdog;
    app::MainWindow* window = nullptr;
    TillRun till;
    ClientsRun clients;
    std::filesystem::path work;
    DataTabRun data;
};

// The real gate's decisions with the dialogs left out: the PIN step holds the event loop open
// until the first load is in, as the PIN dialog would.
class BenchGateSteps : public app::AuthGateSteps {
public:
    BenchGateSteps(app::DataSide& data, Run& run) : m_real(data), m_run(run) {}
    bool is_setup_complete() override { return m_real.is_setup_complete(); }
    bool is_client_mode() override { return m_real.is_client_mode(); }
    QString choose_role() override { return QStringLiteral("main"); }
    app::ConnectOutcome connect_workstation() override { return app::ConnectOutcome::cancelled; }
    void restart_as_workstation() override {}
    bool first_setup() override { return true; }
    bool unlock() override {
        m_run.pin_dialog = Clock::now();
        progress("launch to PIN dialog", ms_between(m_run.launched, m_run.pin_dialog));
        m_run.watchdog.enter(first_load);
        if (!m_run.loaded) {
            QEventLoop loop;
            QObject::connect(&app::product_cache(), &app::ProductCache::products_reloaded, &loop,
                             &QEventLoop::quit);
            QTimer::singleShot(60000, &loop, &QEventLoop::quit);
            loop.exec();
        }
        // The main window is built next, once per start; it counts apart from the running phase.
        m_run.watchdog.enter(window_build);
        return true;
    }

private:
    app::DialogGateSteps m_real;
    Run& m_run;
};

// Another workstation sells one piece of `product_id` through its own client, on its own thread;
// `then` runs on the UI thread afterwards.
void sell_elsewhere(const std::string& url, const std::string& token, const QString& product_id,
                    std::function<void()> then) {
    std::thread([url, token, id = product_id.toLongLong(), then = std::move(then)] {
        app::ApiClient other(url, 10, token);
        app::SalesApi(other).create_sale(app::Json{{"payment_type", "cash"},
                                                   {"channel", "Касса"},
                                                   {"items", {{{"product_id", id}, {"qty", 1}}}}});
        QMetaObject::invokeMethod(qApp, then, Qt::QueuedConnection);
    }).detach();
}

double stock_of(const QString& id) {
    for (const app::Product& p : app::cached_products()) {
        if (p.id == id) {
            return p.stock;
        }
    }
    return -1;
}

// Answers every message as a cashier in a hurry would: "ОК", "Нет" to printing, and yes to
// closing the shift when the program ends.
class HurriedCashier : public app::PromptResponder {
public:
    app::StandardButton message(QWidget*, const app::MessageRequest& request) override {
        return request.kind == QLatin1String("question") ? app::StandardButton::No
                                                         : request.ok_result;
    }
    std::optional<QString> text_input(QWidget*, const app::TextRequest&) override {
        return std::nullopt;
    }
    std::optional<QString> open_file(QWidget*, const app::FileRequest&) override {
        return std::nullopt;
    }
};

const app::Product* scannable_product() {
    for (const app::Product& p : app::cached_products()) {
        if (!p.is_service && p.stock >= 20 && !p.barcode.isEmpty()) {
            return &p;
        }
    }
    return nullptr;
}

// The till on the large shop: the terminal page coming on screen, a search, scans and a sale.
// Each step is timed on the UI thread up to its repaint; pauses between the steps let the
// watchdog see the loop idle.
void measure_till(Run& run, app::MainWindow& window, std::function<void()> then) {
    static HurriedCashier cashier;
    app::set_prompt_responder(&cashier);
    // Opened off the UI thread; the answer is in long before the sale below.
    if (!window.shift()->open()) {
        window.shift()->toggle();
    }
    window.navigate(QString::fromUtf8(app::kSettingsKey));
    QTimer::singleShot(100, &window, [&run, &window, then] {
        auto started = Clock::now();
        window.navigate(QStringLiteral("terminal"));
        window.repaint();
        run.till.shown = ms_between(started, Clock::now());
        progress("terminal page shown and painted", run.till.shown);
        QTimer::singleShot(100, &window, [&run, &window, then] {
            auto* terminal = qobject_cast<app::TerminalPage*>(window.page("terminal"));
            auto* search = terminal->findChild<QLineEdit*>(QStringLiteral("productSearchField"));
            const app::Product* item = scannable_product();
            if (!item) {
                fail("no product with a barcode and stock in the cache");
            }
            // A word from a real name, as a cashier would type it.
            search->setText(item->name.left(4));
            auto started = Clock::now();
            terminal->refresh_products(false);
            window.repaint();
            run.till.search = ms_between(started, Clock::now());
            progress("search applied and painted", run.till.search);
            search->clear();
            const QString code = item->barcode;
            // Ten scans a few milliseconds apart, as a scanner reads a row of goods.
            for (int i = 0; i < 10; ++i) {
                QTimer::singleShot(250 + 20 * i, &window, [&run, &window, code] {
                    const auto scanned = Clock::now();
                    window.handle_serial_barcode(code);
                    // What one turn of the loop does next: paint the regions the scan made
                    // dirty (the receipt panel and the barcode field), not the whole window.
                    QApplication::processEvents();
                    run.till.scan.add_since(scanned);
                });
            }
            QTimer::singleShot(500, &window, [&run, &window, then] {
                progress("scan to receipt line (median of 10)", run.till.scan.median());
                auto* panel = qobject_cast<app::ReceiptPanel*>(window.receipt_panel());
                app::CashDesk* desk = window.cash_desk();
                const auto sent = std::make_shared<Clock::time_point>(Clock::now());
                auto connection = std::make_shared<QMetaObject::Connection>();
                *connection = QObject::connect(
                    desk, &app::CashDesk::busy_changed,
                    [&run, &window, then, sent, connection, desk](bool busy) {
                        if (busy) {
                            return;
                        }
                        QObject::disconnect(*connection);
                        window.repaint();
                        run.till.sell = ms_between(*sent, Clock::now());
                        run.till.sold = desk->receipt().empty() && desk->last_sale_id();
                        progress("sale to the till ready for the next scan", run.till.sell);
                        QTimer::singleShot(100, then);
                    });
                desk->sell(panel->selected_account_id(), panel->selected_account_name());
            });
        });
    });
}

// The clients page on the large shop: from the switch to the figures and the first rows painted,
// then a search typed into it, up to its rows painted (the search's pause not counted).
void measure_clients(Run& run, app::MainWindow& window, std::function<void()> then) {
    window.navigate(QStringLiteral("terminal"));
    QTimer::singleShot(100, &window, [&run, &window, then] {
        const auto started = Clock::now();
        window.navigate(QStringLiteral("clients"));
        auto* page = qobject_cast<app::ClientsPanel*>(window.page(QStringLiteral("clients")));
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = QObject::connect(
            page, &app::ClientsPanel::clients_shown,
            [&run, &window, then, page, started, connection] {
                QObject::disconnect(*connection);
                // The rest of the turn: the list laid out with its new rows, then painted.
                QApplication::processEvents();
                window.repaint();
                run.clients.shown = ms_between(started, Clock::now());
                run.clients.clients = page->clients().size();
                run.clients.rows = page->shown_rows();
                progress("clients page shown and painted", run.clients.shown);
                QTimer::singleShot(100, &window, [&run, &window, then, page] {
                    auto* search = page->findChild<QLineEdit*>(QStringLiteral("clientsSearch"));
                    const QString word = QString::fromStdString(page->clients().front().name)
                                             .section(QLatin1Char(' '), 0, 0);
                    auto searched = std::make_shared<QMetaObject::Connection>();
                    const auto typed = std::make_shared<Clock::time_point>();
                    *searched = QObject::connect(
                        page, &app::ClientsPanel::clients_shown,
                        [&run, &window, then, searched, typed] {
                            QObject::disconnect(*searched);
                            QApplication::processEvents();
                            window.repaint();
                            run.clients.search = ms_between(*typed, Clock::now());
                            progress("clients search shown and painted", run.clients.search);
                            QTimer::singleShot(100, then);
                        });
                    search->setText(word);
                    // Straight after the text, as the pause would end: only the work is timed.
                    *typed = Clock::now();
                    page->refresh();
                });
            });
    });
}

// One sale elsewhere, then the refresh this workstation makes after a sale; `sale` counts down.
void sell_and_refresh(Run& run, const QString& product_id, int sale) {
    if (sale == 0) {
        // What a refresh is answered with now: the changes, or the whole list. Asked on another
        // thread, so the loop stays free while the watchdog still looks.
        const auto api = app::get_api();
        std::thread([&run, url = api->base_url(), token = api->api_token(),
                     version = app::product_cache().version()] {
            app::ApiClient other(url, 10, token);
            run.delta_answer = app::CatalogApi(other).products_since(version).substr(0, 160);
            QMetaObject::invokeMethod(
                qApp,
                [&run] {
                    measure_till(run, *run.window, [&run] {
                        measure_clients(run, *run.window, [&run] {
                            // The selling screens' peak; the data tab then moves whole files.
                            run.selling_peak = memory_mib("VmHWM:");
                            measure_data_tab(*run.window, run.watchdog, run.work, run.data, [] {
                                QTimer::singleShot(300, qApp, &QApplication::quit);
                            });
                        });
                    });
                },
                Qt::QueuedConnection);
        }).detach();
        return;
    }
    const double before = stock_of(product_id);
    const auto api = app::get_api();
    sell_elsewhere(api->base_url(), api->api_token(), product_id, [&run, product_id, sale, before] {
        auto connection = std::make_shared<QMetaObject::Connection>();
        const auto started = Clock::now();
        *connection = QObject::connect(
            &app::product_cache(), &app::ProductCache::products_reloaded,
            [&run, product_id, sale, before, started, connection] {
                QObject::disconnect(*connection);
                run.refresh.add_since(started);
                progress("refresh after a sale", ms_between(started, Clock::now()));
                run.refresh_checked += stock_of(product_id) == before - 1 ? 1 : 0;
                // A pause between sales, so the watchdog sees the loop idle as well.
                QTimer::singleShot(
                    50, [&run, product_id, sale] { sell_and_refresh(run, product_id, sale - 1); });
            });
        emit app::app_events().sale_completed();
    });
}

QString stocked_product() {
    for (const app::Product& p : app::cached_products()) {
        if (!p.is_service && p.stock >= kSales + 1) {
            return p.id;
        }
    }
    fail("no stocked product in the cache");
}

}  // namespace

int main(int argc, char** argv) {
    // As the program itself starts.
    vendello::backend::restart_with_huge_pages(argv);
    const DesktopOptions options = parse_desktop_options(argc, argv, "vendello_desktop_bench");
    prepare_shop_copy(options);

    Run run;
    run.work = options.work;
    app::DesktopStartHooks hooks;
    hooks.data.port = 0;  // any free port: other programs may hold the usual one
    hooks.data_side_up = [&run] {
        run.data_side_up = Clock::now();
        progress("data side up", ms_between(run.launched, run.data_side_up));
        run.watchdog.start();
        QObject::connect(&app::product_cache(), &app::ProductCache::products_reloaded, [&run] {
            if (!run.loaded) {
                run.loaded = true;
                run.first_loaded = Clock::now();
                progress("first product cache load",
                         ms_between(run.data_side_up, run.first_loaded));
                run.products = app::cached_products().size();
                run.rss_after_first_load = memory_mib("VmRSS:");
            }
        });
    };
    hooks.gate_steps = [&run](app::DataSide& data) {
        return std::make_unique<BenchGateSteps>(data, run);
    };
    hooks.window_shown = [&run](QWidget& window) {
        run.window = qobject_cast<app::MainWindow*>(&window);
        if (!run.window) {
            fail("the window shown is not the main window");
        }
        run.watchdog.enter(running);
        QTimer::singleShot(50, [&run] { sell_and_refresh(run, stocked_product(), kSales); });
    };
    char* qt_argv[] = {argv[0], nullptr};
    int qt_argc = 1;
    const int code = app::run_desktop(qt_argc, qt_argv, hooks);
    if (code != 0 || !run.loaded) {
        fail("the desktop did not run through (exit code " + std::to_string(code) + ")");
    }

    const double launch = ms_between(run.launched, run.pin_dialog);
    const double first_load_ms = ms_between(run.data_side_up, run.first_loaded);
    const double peak = memory_mib("VmHWM:");
    std::printf("\nDesktop on the large shop (%zu products, offscreen, in-process server):\n",
                run.products);
    Targets targets;
    targets.check(launch < 1500, format("launch to PIN dialog < 1.5 s: %.2f s", launch / 1000));
    targets.check(first_load_ms < 700,
                  format("first product cache load < 700 ms: %.0f ms", first_load_ms));
    targets.check(run.refresh.median() < 20 && run.refresh_checked == kSales,
                  format("cache refresh after another client's sale < 20 ms: median %.1f ms",
                         run.refresh.median()) +
                      format(", max %.1f ms", run.refresh.max()) + ", " +
                      std::to_string(run.refresh_checked) + " of " + std::to_string(kSales) +
                      " showed the sale");
    targets.check(run.selling_peak < 250,
                  format("peak RSS over start, selling and the screens < 250 MB: %.0f MiB",
                         run.selling_peak));
    targets.note(format("peak RSS with the data tab's export and import of the shop: %.0f MiB",
                        peak));
    targets.check(
        run.till.shown < 150,
        format("terminal page shown, first tiles painted < 150 ms: %.0f ms", run.till.shown));
    targets.check(
        run.till.search < 50,
        format("search applied to the grid after the pause < 50 ms: %.1f ms", run.till.search));
    targets.check(run.till.scan.median() < 16,
                  format("scan to receipt line < 16 ms: median %.1f ms", run.till.scan.median()) +
                      format(", max %.1f ms", run.till.scan.max()));
    targets.check(
        run.till.sold && run.till.sell < 60,
        format("\"Продать\" to the till ready for the next scan < 60 ms: %.1f ms", run.till.sell) +
            (run.till.sold ? "" : " (the sale did not go through)"));
    targets.check(
        run.clients.shown < 300,
        format("clients page shown with figures and rows < 300 ms: %.0f ms", run.clients.shown) +
            " (" + std::to_string(run.clients.clients) + " clients, " +
            std::to_string(run.clients.rows) + " rows)");
    targets.check(
        run.clients.search < 150,
        format("clients search to its rows painted < 150 ms: %.0f ms", run.clients.search));
    targets.check(run.watchdog.longest(running) < 100,
                  format("no UI stall over 100 ms outside the first load: longest %.0f ms",
                         run.watchdog.longest(running)));
    report_data_tab(targets, run.watchdog, run.data);
    targets.note(format("longest UI stall while the main window was built after the PIN: %.0f ms",
                        run.watchdog.longest(window_build)));
    targets.note(format("longest UI stall while the first load ran: %.0f ms",
                        run.watchdog.longest(first_load)));
    targets.note(format("longest UI stall from the data side up to the PIN dialog: %.0f ms",
                        run.watchdog.longest(start_up)));
    targets.note(
        format("resident memory after the first load: %.0f MiB", run.rss_after_first_load));
    targets.note("a refresh is answered with: " + run.delta_answer +
                 (run.delta_answer.size() == 160 ? "…" : ""));
    std::printf("%s\n",
                targets.all_met ? "All desktop targets met." : "Some desktop targets missed.");
    return 0;
}
