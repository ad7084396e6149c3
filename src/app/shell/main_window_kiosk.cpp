// The window's kiosk mode: the kiosk page alone, full-screen, left only with the PIN.

#include <QStackedWidget>

#include "app/api/auth_api.h"
#include "app/api/call_runner.h"
#include "app/pages/page_roles.h"
#include "app/shell/main_window.h"
#include "app/shell/nav_table.h"
#include "app/shell/sidebar.h"
#include "app/startup/pin_lock.h"
#include "app/ui/message_box.h"
#include "app/ui/prompts.h"

namespace vendello::app {

namespace {

const QString kLeaveTitle = QStringLiteral("Выход из режима киоска");
const QString kPinCall = QStringLiteral("kioskPin");

}  // namespace

void MainWindow::enter_kiosk_mode() {
    const QString kiosk = QString::fromUtf8(kKioskKey);
    Page* page = ensure_page(kiosk);
    if (!page) {
        return;
    }
    m_kiosk_mode = true;
    m_sidebar->hide();
    m_rail->hide();
    m_receipt->hide();
    if (auto* role = qobject_cast<KioskPage*>(page)) {
        role->set_kiosk_mode(true);
    }
    m_stack->setCurrentWidget(page);
    page->on_shown();
    showFullScreen();
}

void MainWindow::ask_to_leave_kiosk() {
    if (!m_kiosk_mode || call_runner().busy(this, kPinCall)) {
        return;
    }
    const std::optional<QString> entered =
        prompts().text_input(this, {kLeaveTitle, QStringLiteral("PIN администратора:"), true});
    if (!entered) {
        return;
    }
    const QString pin = normalize_pin(*entered);
    if (pin.size() != PIN_LENGTH) {
        AppMessageBox::warning(this, kLeaveTitle, QStringLiteral("Введите 4 цифры PIN-кода."));
        return;
    }
    call_runner().run<backend::AuthAttemptOut>(
        this, kPinCall,
        {.work = [pin = pin.toStdString()](ApiClient& api) { return AuthApi(api).unlock(pin); },
         .done =
             [this](const backend::AuthAttemptOut& answer) {
                 if (answer.ok) {
                     leave_kiosk_mode();
                 } else if (answer.retry_after_seconds > 0) {
                     AppMessageBox::warning(
                         this, kLeaveTitle,
                         QStringLiteral("Превышено число попыток. Повторите через %1 мин.")
                             .arg(std::max<std::int64_t>(1,
                                                         (answer.retry_after_seconds + 59) / 60)));
                 } else {
                     AppMessageBox::warning(this, kLeaveTitle,
                                            QStringLiteral("Неверный PIN. Осталось попыток: %1")
                                                .arg(answer.attempts_left));
                 }
             },
         .failed =
             [this](const QString& error) {
                 AppMessageBox::warning(this, kLeaveTitle,
                                        QStringLiteral("Не удалось проверить PIN:\n%1").arg(error));
             }});
}

void MainWindow::leave_kiosk_mode() {
    m_kiosk_mode = false;
    if (auto* kiosk = qobject_cast<KioskPage*>(page(QString::fromUtf8(kKioskKey)))) {
        kiosk->set_kiosk_mode(false);
    }
    showNormal();
    m_rail->show();
    m_sidebar->show();
    m_sidebar->sync_overlay_geometry();
    m_sidebar->set_active(QStringLiteral("terminal"));
    navigate(QStringLiteral("terminal"));
}

}  // namespace vendello::app
