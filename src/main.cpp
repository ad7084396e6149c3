// vendello: the desktop sales terminal. Start-up brings the data side up (the local database and
// API, or the main PC's API on a workstation), runs the access gate and opens the main window;
// when the window's event loop ends the data side goes down again.

#include <QApplication>
#include <QStyleFactory>

#include "app/startup/auth_gate.h"
#include "app/startup/data_side.h"
#include "app/ui/fonts.h"
#include "app/ui/icons.h"
#include "app/shell/main_window.h"
#include "app/ui/message_box.h"
#include "app/startup/splash.h"
#include "app/ui/theme.h"
#include "backend/api_server.h"
#include "backend/network_config.h"

namespace {

bool client_mode() {
    try {
        return vendello::backend::is_client_mode();
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

int main(int argc, char** argv) {
    using namespace vendello::app;
    vendello::backend::limit_allocator_arenas();
    ensure_stdio();
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vendello"));
    QApplication::setOrganizationName(QStringLiteral("Vendello"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    load_app_fonts();
    QApplication::setFont(font_body(13, QFont::Normal));
    apply_stylesheet();

    StartupSplash splash;
    splash.show_message(QStringLiteral("Запуск Vendello…"));

    vendello::backend::ApiServer server;
    DataSide data(server);
    splash.show_message(QStringLiteral("Подключение к базе и API…"));
    try {
        data.boot();
    } catch (const std::exception& e) {
        splash.close();
        const bool workstation = client_mode();
        const QString error = QString::fromStdString(e.what());
        AppMessageBox::critical(
            nullptr,
            workstation ? QStringLiteral("Ошибка подключения") : QStringLiteral("Ошибка запуска"),
            workstation
                ? error
                : QStringLiteral("Не удалось запустить локальную базу/API:\n%1").arg(error));
        data.shutdown();
        return 1;
    }

    splash.show_message(QStringLiteral("Загрузка настроек…"));
    load_from_settings();

    splash.show_message(QStringLiteral("Авторизация…"));
    DialogGateSteps gate(data);
    if (!run_auth_gate(gate)) {
        splash.close();
        data.shutdown();
        return 0;
    }

    splash.show_message(QStringLiteral("Открытие терминала…"));
    MainWindow window;
    window.setWindowIcon(QIcon(app_window_icon()));
    QObject::connect(&window, &MainWindow::quit_requested, &app, &QApplication::quit);
    window.show();
    splash.finish(&window);

    const int code = QApplication::exec();
    data.shutdown();
    return code;
}
