#include "desktop_data_tab.h"

#include <QApplication>
#include <QTimer>

#include <memory>
#include <utility>

#include "app/settings/data_export_card.h"
#include "app/settings/data_settings_tab.h"
#include "app/settings/settings_panel.h"
#include "app/shell/main_window.h"
#include "app/shell/nav_table.h"
#include "app/ui/prompts.h"
#include "bench_support.h"

namespace app = vendello::app;

namespace vendello::bench {

namespace {

constexpr int kDataTab = 1;

// The administrator: the export goes to `file`, the import takes it back, every question is
// answered yes, and each closing message is noted.
class Administrator : public app::PromptResponder {
public:
    explicit Administrator(QString file) : m_file(std::move(file)) {}
    std::function<void(const app::MessageRequest&)> on_message;

    app::StandardButton message(QWidget*, const app::MessageRequest& request) override {
        if (request.kind == QLatin1String("question")) {
            return app::StandardButton::Yes;
        }
        // Each handler answers one message; it may set the next one.
        if (auto handler = std::exchange(on_message, {})) {
            handler(request);
        }
        return request.ok_result;
    }
    std::optional<QString> text_input(QWidget*, const app::TextRequest&) override {
        return std::nullopt;
    }
    std::optional<QString> open_file(QWidget*, const app::FileRequest&) override { return m_file; }
    std::optional<QString> save_file(QWidget*, const app::FileRequest&) override { return m_file; }

private:
    QString m_file;
};

}  // namespace

void measure_data_tab(app::MainWindow& window, UiWatchdog& watchdog,
                      const std::filesystem::path& work, DataTabRun& run,
                      std::function<void()> then) {
    const std::filesystem::path file = work / "bench_export.sqlite3";
    std::filesystem::remove(file);
    // Left answering to the end: the real dialogs would wait for a hand at the program's close.
    static std::shared_ptr<Administrator> keeper;
    keeper = std::make_shared<Administrator>(QString::fromStdString(file.string()));
    const auto admin = keeper;
    app::set_prompt_responder(admin.get());
    window.navigate(QString::fromUtf8(app::kSettingsKey));
    auto* settings =
        qobject_cast<app::SettingsPanel*>(window.page(QString::fromUtf8(app::kSettingsKey)));
    if (!settings) {
        fail("the settings page is not there");
    }
    settings->choose_tab(kDataTab);
    auto* tab = qobject_cast<app::DataSettingsTab*>(settings->tab(kDataTab));
    if (!tab || !tab->export_card()) {
        fail("the data tab has no export card");
    }
    app::DataExportCard* card = tab->export_card();
    const auto finish = [&watchdog, admin, file, then] {
        admin->on_message = {};
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
        watchdog.enter(kAfterImportPhase);
        QTimer::singleShot(100, then);
    };
    QTimer::singleShot(200, &window, [&run, &watchdog, admin, card, file, finish] {
        const auto pressed = std::make_shared<Clock::time_point>(Clock::now());
        watchdog.enter(kExportPhase);
        admin->on_message = [&run, &watchdog, admin, card, file, finish,
                             pressed](const app::MessageRequest& request) {
            run.export_ms = ms_between(*pressed, Clock::now());
            run.exported = request.text.startsWith(QStringLiteral("База сохранена"));
            std::error_code ignored;
            run.export_mib =
                static_cast<double>(std::filesystem::file_size(file, ignored)) / (1024.0 * 1024.0);
            progress("data tab export", run.export_ms);
            // The next press after the message box is closed, as a person would.
            QTimer::singleShot(200, card, [&run, &watchdog, admin, card, finish] {
                const auto again = std::make_shared<Clock::time_point>(Clock::now());
                watchdog.enter(kImportPhase);
                admin->on_message = [&run, admin, finish,
                                     again](const app::MessageRequest& request) {
                    run.import_ms = ms_between(*again, Clock::now());
                    run.imported = request.text.startsWith(QStringLiteral("База загружена"));
                    progress("data tab import", run.import_ms);
                    // The screens read the new file again once the box is closed.
                    QTimer::singleShot(0, finish);
                };
                card->import_database();
            });
        };
        card->export_database();
    });
}

void report_data_tab(Targets& targets, const UiWatchdog& watchdog, const DataTabRun& run) {
    targets.check(run.exported && run.export_ms < 15000 && watchdog.longest(kExportPhase) < 100,
                  format("data tab export of the shop < 15 s: %.2f s", run.export_ms / 1000) +
                      format(" (%.0f MiB", run.export_mib) +
                      format("), longest UI stall %.0f ms", watchdog.longest(kExportPhase)) +
                      (run.exported ? "" : " (not exported)"));
    targets.check(run.imported && run.import_ms < 30000 && watchdog.longest(kImportPhase) < 100,
                  format("data tab import of the shop < 30 s: %.2f s", run.import_ms / 1000) +
                      format(", longest UI stall %.0f ms", watchdog.longest(kImportPhase)) +
                      (run.imported ? "" : " (not imported)"));
    targets.note(format("longest UI stall while the screens read the imported file: %.0f ms",
                        watchdog.longest(kAfterImportPhase)));
}

}  // namespace vendello::bench
