// Measures the sales screens on the large shop: each is opened the way the cashier opens it,
// against the in-process server, and timed until its loads are answered and it is painted; the
// UI event loop's longest stall is recorded meanwhile.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include <cstdio>
#include <memory>

#include "app/api/api_client.h"
#include "app/api/call_runner.h"
#include "app/api/product_cache.h"
#include "app/api/settings_model.h"
#include "app/startup/desktop_start.h"
#include "app/ui/prompts.h"
#include "backend/api_server.h"
#include "backend/sqlite_db.h"
#include "desktop_bench_support.h"

using namespace vendello::bench;
namespace app = vendello::app;
namespace backend = vendello::backend;

namespace {

// Any message box here is a failed load: it is written down and counts against the row.
class MessageRecorder : public app::PromptResponder {
public:
    QStringList seen;
    app::StandardButton message(QWidget*, const app::MessageRequest& request) override {
        seen << request.title + QStringLiteral(": ") + request.text;
        return request.ok_result;
    }
    std::optional<QString> text_input(QWidget*, const app::TextRequest&) override {
        return std::nullopt;
    }
};

// Runs the event loop until every call is answered and what it changed is painted.
void settle() {
    for (int quiet = 0; quiet < 3;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        quiet = app::call_runner().calls_out() == 0 ? quiet + 1 : 0;
    }
}

template <class W>
W* find_named(QWidget& root, const QString& accessible_name) {
    for (W* widget : root.findChildren<W*>()) {
        if (widget->accessibleName() == accessible_name && widget->isVisible()) {
            return widget;
        }
    }
    fail("no visible widget named " + accessible_name.toStdString());
}

struct Row {
    double ms = 0;
    double stall = 0;
};

// Times `open` and `then` until settled; the stall is the longest held turn meanwhile.
Row timed(UiWatchdog& watchdog, int phase, const std::function<void()>& step) {
    watchdog.enter(phase);
    const auto started = Clock::now();
    step();
    settle();
    Row row;
    row.ms = ms_between(started, Clock::now());
    watchdog.enter(0);
    row.stall = watchdog.longest(phase);
    return row;
}

}  // namespace

int main(int argc, char** argv) {
    const DesktopOptions options = parse_desktop_options(argc, argv, "vendello_screens_bench");
    const auto copy = prepare_shop_copy(options);
    QApplication qapp(argc, argv);
    app::prepare_application();
    backend::ApiServerOptions server_options;
    server_options.seed_demo = false;
    server_options.workers = 4;
    backend::ApiServer server(server_options);
    app::set_api(
        std::make_shared<app::ApiClient>(server.start_api_server("127.0.0.1", 0), 10, ""));
    app::settings_model().load_now();
    app::product_cache().reload_now();
    MessageRecorder messages;
    app::set_prompt_responder(&messages);
    UiWatchdog watchdog;
    watchdog.start();
    Targets targets;
    std::printf("\nSales screens on the large shop (offscreen, in-process server):\n");

    // SCREENS

    if (!messages.seen.isEmpty()) {
        targets.check(false, "messages shown: " + messages.seen.join(" | ").toStdString());
    }
    std::printf("%s\n", targets.all_met ? "All screen targets met." : "Some screen targets missed.");
    app::set_prompt_responder(nullptr);
    app::set_api(nullptr);
    return 0;
}
