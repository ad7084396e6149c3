#include "app/startup/auth_gate.h"

#include "app/startup/client_connect_dialog.h"
#include "app/startup/data_side.h"
#include "app/startup/first_setup_dialog.h"
#include "app/startup/initial_setup_choice_dialog.h"
#include "app/startup/pin_lock.h"
#include "app/startup/pin_unlock_dialog.h"
#include "app/ui/message_box.h"
#include "backend/config/network_config.h"

namespace vendello::app {

bool DialogGateSteps::is_setup_complete() {
    // Without the main PC, only a workstation that was set up and unlocked before gets here.
    return m_data.offline() || is_app_setup_complete();
}

bool DialogGateSteps::is_client_mode() {
    return backend::is_client_mode();
}

QString DialogGateSteps::choose_role() {
    return run_initial_setup_choice();
}

ConnectOutcome DialogGateSteps::connect_workstation() {
    return run_client_connect_dialog();
}

void DialogGateSteps::restart_as_workstation() {
    // The old client and local server go down before boot() reads the mode again and builds a new
    // client.
    m_data.shutdown();
    m_data.boot();
}

bool DialogGateSteps::first_setup() {
    return run_first_setup_dialog();
}

bool DialogGateSteps::unlock() {
    const UnlockedAs unlocked = run_pin_unlock_dialog(m_data.offline());
    m_kiosk = unlocked == UnlockedAs::kiosk;
    return unlocked != UnlockedAs::no;
}

namespace {

// The role choice and, for a workstation, its connection; "Назад" returns to the choice. The
// role, once a workstation is connected; "" when cancelled.
QString choose_and_connect(AuthGateSteps& steps) {
    for (;;) {
        const QString role = steps.choose_role();
        // Covers "main" and the empty string of a cancelled choice; neither needs a connection.
        if (role != QLatin1String("client")) {
            return role;
        }
        switch (steps.connect_workstation()) {
            case ConnectOutcome::connected:
                return role;
            case ConnectOutcome::cancelled:
                return {};
            case ConnectOutcome::back:
                // Leaves the switch, not the loop, so the role is asked for again.
                break;
        }
    }
}

}  // namespace

bool run_auth_gate(AuthGateSteps& steps, QWidget* parent, const QString& chosen_role) {
    if (!steps.is_setup_complete()) {
        // A workstation can't do the first set-up itself: the PIN has to be set on the main PC, so
        // the gate stops here.
        if (steps.is_client_mode()) {
            AppMessageBox::critical(
                parent, QStringLiteral("Подключение"),
                QStringLiteral("На главном ПК ещё не выполнена первичная настройка.\n\n"
                               "Сначала на главном компьютере:\n"
                               "1. Задайте PIN\n"
                               "2. Включите режим «Главный ПК (сервер)» в Настройки → Данные"));
            return false;
        }
        // Only "main" skips the question. An empty role, or "client", goes through the choice and
        // the connection.
        const QString role =
            chosen_role == QLatin1String("main") ? chosen_role : choose_and_connect(steps);
        if (role.isEmpty()) {
            return false;
        }
        if (role == QLatin1String("client")) {
            try {
                steps.restart_as_workstation();
            } catch (const std::exception& e) {
                AppMessageBox::critical(parent, QStringLiteral("Ошибка подключения"),
                                        QString::fromStdString(e.what()));
                return false;
            }
            // Asked a second time because the data side has been restarted as a workstation since
            // the first check.
            if (!steps.is_setup_complete()) {
                AppMessageBox::critical(
                    parent, QStringLiteral("Подключение"),
                    QStringLiteral("Главный ПК не отвечает или не настроен.\nПроверьте IP, ключ "
                                   "доступа и режим сервера на главном компьютере."));
                return false;
            }
        } else if (!steps.first_setup()) {
            return false;
        }
    }
    // Reached by each path that has not returned false, including a first set-up finished a moment
    // ago.
    return steps.unlock();
}

}  // namespace vendello::app
