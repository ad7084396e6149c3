#include "app/startup/data_side_start.h"

#include "app/startup/client_connect_dialog.h"
#include "app/startup/data_side.h"
#include "app/startup/initial_setup_choice_dialog.h"
#include "app/ui/message_box.h"
#include "backend/config/network_config.h"

namespace vendello::app {

namespace {

// This runs while a boot error is being handled; a configuration that can't be read counts as
// local, so the first error still gets shown.
bool client_mode() {
    try {
        return backend::is_client_mode();
    } catch (const std::exception&) {
        return false;
    }
}

// Ok: change the connection; Other: work without the main PC (offered only when this
// workstation kept what that needs); anything else: quit.
StandardButton offer_connection_change(const QString& error, bool offline_possible) {
    MessageRequest request;
    request.title = QStringLiteral("Ошибка подключения");
    request.text = error;
    request.kind = QStringLiteral("error");
    request.confirm_text = QStringLiteral("Изменить подключение");
    request.cancel_text = QStringLiteral("Выход");
    if (offline_possible) {
        request.other_text = QStringLiteral("Работать без связи");
    }
    return prompts().message(nullptr, request);
}

// The connection dialog first, the role choice after its "Назад": "client" once a main PC
// answered, "main" when this computer is to keep the data itself, "" when the user gave up.
QString change_connection() {
    for (;;) {
        switch (run_client_connect_dialog()) {
            case ConnectOutcome::connected:
                return QStringLiteral("client");
            case ConnectOutcome::cancelled:
                return {};
            case ConnectOutcome::back:
                break;
        }
        const QString role = run_initial_setup_choice();
        // "main" and an empty, cancelled choice both end the loop; "client" opens the connection
        // dialog again.
        if (role != QLatin1String("client")) {
            return role;
        }
    }
}

}  // namespace

std::optional<QString> bring_up_data_side(DataSide& data) {
    QString chosen;
    for (;;) {
        try {
            data.boot();
            return chosen;
        } catch (const std::exception& e) {
            const QString error = QString::fromStdString(e.what());
            if (!client_mode()) {
                AppMessageBox::critical(
                    nullptr, QStringLiteral("Ошибка запуска"),
                    QStringLiteral("Не удалось запустить локальную базу/API:\n%1").arg(error));
                return std::nullopt;
            }
            data.shutdown();
            const StandardButton choice = offer_connection_change(error, data.can_start_offline());
            if (choice == StandardButton::Other && data.boot_offline()) {
                return chosen;
            }
            if (choice != StandardButton::Ok) {
                return std::nullopt;
            }
            chosen = change_connection();
            if (chosen.isEmpty()) {
                return std::nullopt;
            }
        }
    }
}

}  // namespace vendello::app
