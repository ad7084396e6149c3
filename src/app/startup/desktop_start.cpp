#include "app/startup/desktop_start.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "app/api/call_runner.h"
#include "app/api/settings_model.h"
#include "app/shell/main_window.h"
#include "app/startup/auth_gate.h"
#include "app/startup/data_side_start.h"
#include "app/startup/splash.h"
#include "app/ui/app_style.h"
#include "app/ui/fonts.h"
#include "app/ui/icons.h"
#include "app/ui/theme.h"
#include "backend/http/api_server.h"

namespace vendello::app {

namespace {

// The data side goes down and no call that is still out is answered any more.
void shut_down(DataSide& data) {
    data.shutdown();
    call_runner().shutdown();
}

// Russian for the application: the default locale (dates, calendars, numbers) and Qt's own
// texts (standard buttons, print and file dialogs) from Qt's Russian catalogue.
void use_russian() {
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    QLocale::setDefault(russian);
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(russian, QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
    } else {
        // Without Qt's catalogue its own dialogs stay in English; nothing else changes.
        delete translator;
    }
}

}  // namespace

void prepare_application() {
    QApplication::setApplicationName(QStringLiteral("Vendello"));
    QApplication::setOrganizationName(QStringLiteral("Vendello"));
    use_russian();
    QApplication::setStyle(new AppStyle);
    // Every window has it, the dialogs before the main window included.
    QApplication::setWindowIcon(QIcon(app_window_icon()));

    load_app_fonts();
    QApplication::setFont(font_body(13, QFont::Normal));
    apply_stylesheet();
}

int run_desktop(int argc, char** argv, const DesktopStartHooks& hooks) {
    backend::limit_allocator_arenas();
    ensure_stdio();
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    QApplication app(argc, argv);
    prepare_application();

    StartupSplash splash;
    splash.show_message(QStringLiteral("Запуск Vendello…"));

    backend::ApiServer server;
    DataSide data(server, hooks.data);
    splash.show_message(QStringLiteral("Подключение к базе и API…"));
    const std::optional<QString> chosen_role = bring_up_data_side(data);
    if (!chosen_role) {
        splash.close();
        shut_down(data);
        return 1;
    }
    if (hooks.data_side_up) {
        hooks.data_side_up();
    }

    splash.show_message(QStringLiteral("Загрузка настроек…"));
    settings_model().reload_and_wait();
    load_from_settings();

    splash.show_message(QStringLiteral("Авторизация…"));
    const std::unique_ptr<AuthGateSteps> gate =
        hooks.gate_steps ? hooks.gate_steps(data) : std::make_unique<DialogGateSteps>(data);
    if (!run_auth_gate(*gate, nullptr, *chosen_role)) {
        splash.close();
        shut_down(data);
        return 0;
    }

    splash.show_message(QStringLiteral("Открытие терминала…"));
    MainWindow window;
    window.setWindowIcon(QIcon(app_window_icon()));
    QObject::connect(&window, &MainWindow::quit_requested, &app, &QApplication::quit);
    // Building the window and laying it out each take tens of milliseconds on a large shop; the
    // splash and whatever is queued get a turn in between rather than waiting for both.
    QApplication::processEvents();
    if (gate->kiosk_session()) {
        window.enter_kiosk_mode();
    } else {
        window.show();
    }
    splash.finish(&window);
    if (hooks.window_shown) {
        hooks.window_shown(window);
    }

    const int code = QApplication::exec();
    shut_down(data);
    return code;
}

}  // namespace vendello::app
