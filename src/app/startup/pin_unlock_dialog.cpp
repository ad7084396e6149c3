#include "app/startup/pin_unlock_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>
#include <string>

#include "app/api/auth_api.h"
#include "app/api/call_runner.h"
#include "app/startup/kiosk_login_dialog.h"
#include "app/startup/pin_lock.h"
#include "app/startup/pin_verifier.h"
#include "app/startup/recovery_code.h"
#include "app/ui/accessible_name.h"
#include "app/ui/dialog_runner.h"
#include "app/ui/message_box.h"
#include "app/ui/prompts.h"
#include "app/ui/widget_state.h"
#include "backend/config/network_config.h"

namespace vendello::app {

namespace {

// One key for every call: the dialog has one question out at a time.
const QString kCall = QStringLiteral("auth");

const QString kNewPinTitle = QStringLiteral("Новый PIN");

struct Unlocked {
    bool pin_set = false;
    backend::AuthAttemptOut answer;
    // Made when the PIN was right and the installation had no code yet.
    std::optional<QString> code;
};

struct NewPinSaved {
    backend::AuthAttemptOut answer;
    std::optional<QString> code;
};

// A workstation keeps its own check of a PIN the main PC accepted, for a start without it; a
// failure to write it only means no such start is offered.
void keep_pin_verifier(const std::string& pin) {
    try {
        save_pin_verifier(QString::fromStdString(pin));
    } catch (const std::exception&) {
    }
}

}  // namespace

PinUnlockDialog::PinUnlockDialog(QWidget* parent, bool offline)
    : AuthDialog(QStringLiteral("Vendello — вход"), QStringLiteral("Введите PIN-код"),
                 offline ? QStringLiteral("Нет связи с главным ПК: PIN проверяется на этой кассе")
                         : QStringLiteral("4-значный код, заданный при первой настройке"),
                 380, parent),
      m_offline(offline) {
    setObjectName(QStringLiteral("pinUnlockDialog"));
    title_label()->setAlignment(Qt::AlignCenter);
    hint_label()->setAlignment(Qt::AlignCenter);
    error_label()->setAlignment(Qt::AlignCenter);

    m_pin = make_pin_field(this);
    m_pin->setObjectName(QStringLiteral("pinField"));
    // The field has no label of its own: the dialog's title asks for it.
    name_by_label(m_pin, title_label());
    body()->addWidget(m_pin, 0, Qt::AlignHCenter);
    body()->addWidget(error_label());

    m_enter = new QPushButton(QStringLiteral("Войти"), this);
    m_enter->setObjectName(QStringLiteral("pinSubmitBtn"));
    set_style_class(m_enter, "primaryBtn");
    m_enter->setCursor(Qt::PointingHandCursor);
    m_enter->setAutoDefault(false);
    name_by_text(m_enter);
    body()->addWidget(m_enter);

    m_forgot = new QPushButton(QStringLiteral("Забыли PIN? Задать новый"), this);
    m_forgot->setObjectName(QStringLiteral("forgotPinBtn"));
    set_style_class(m_forgot, "linkBtn");
    m_forgot->setCursor(Qt::PointingHandCursor);
    m_forgot->setAutoDefault(false);
    name_by_text(m_forgot);
    body()->addWidget(m_forgot, 0, Qt::AlignHCenter);

    m_kiosk_sign_in = new QPushButton(QStringLiteral("Вход для киоска"), this);
    m_kiosk_sign_in->setObjectName(QStringLiteral("kioskSignInBtn"));
    set_style_class(m_kiosk_sign_in, "linkBtn");
    m_kiosk_sign_in->setCursor(Qt::PointingHandCursor);
    m_kiosk_sign_in->setAutoDefault(false);
    name_by_text(m_kiosk_sign_in);
    body()->addWidget(m_kiosk_sign_in, 0, Qt::AlignHCenter);
    connect(m_kiosk_sign_in, &QPushButton::clicked, this, &PinUnlockDialog::sign_in_kiosk);
    // A new PIN and a kiosk account need the main PC.
    m_forgot->setVisible(!offline);
    m_kiosk_sign_in->setVisible(!offline);

    connect(m_enter, &QPushButton::clicked, this, &PinUnlockDialog::submit);
    connect(m_pin, &QLineEdit::returnPressed, this, &PinUnlockDialog::submit);
    connect(m_forgot, &QPushButton::clicked, this, &PinUnlockDialog::set_new_pin);
    m_pin->setFocus();
}

bool PinUnlockDialog::calling() const {
    return call_runner().busy(this, kCall);
}

void PinUnlockDialog::submit() {
    if (calling()) {
        return;
    }
    const QString pin = normalize_pin(m_pin->text());
    if (pin.size() != PIN_LENGTH) {
        show_error(QStringLiteral("Введите 4 цифры PIN-кода."));
        return;
    }
    if (m_offline) {
        submit_offline(pin);
        return;
    }
    call_runner().run<Unlocked>(
        this, kCall,
        {.work =
             [pin = pin.toStdString()](ApiClient& api) {
                 AuthApi auth(api);
                 const backend::AuthStatusOut status = auth.status();
                 Unlocked out;
                 out.pin_set = status.pin_set;
                 if (!status.pin_set) {
                     return out;
                 }
                 out.answer = auth.unlock(pin);
                 if (out.answer.ok && backend::is_client_mode()) {
                     keep_pin_verifier(pin);
                 }
                 // Installations set up before recovery codes existed get theirs now.
                 if (out.answer.ok && !status.recovery_code_set) {
                     out.code = make_recovery_code(auth, pin);
                 }
                 return out;
             },
         .done =
             [this](const Unlocked& out) {
                 if (!out.pin_set) {
                     show_error(QStringLiteral(
                         "PIN не найден в базе. Нажмите «Забыли PIN?» и задайте новый."));
                     return;
                 }
                 if (out.answer.ok) {
                     if (out.code) {
                         show_recovery_code(this, *out.code);
                     }
                     accept();
                     return;
                 }
                 m_pin->clear();
                 m_pin->setFocus();
                 if (!out_of_attempts(out.answer)) {
                     show_error(QStringLiteral("Неверный PIN. Осталось попыток: %1")
                                    .arg(out.answer.attempts_left));
                 }
             },
         .failed = [this](const QString& error) { show_error(error); },
         .busy = {m_enter, m_forgot, m_kiosk_sign_in}});
}

void PinUnlockDialog::submit_offline(const QString& pin) {
    call_runner().run<bool>(
        this, kCall,
        {.work = [pin](ApiClient&) { return pin_matches_verifier(pin); },
         .done =
             [this](bool right) {
                 if (right) {
                     accept();
                     return;
                 }
                 m_pin->clear();
                 m_pin->setFocus();
                 ++m_attempts;
                 out_of_attempts({.ok = false, .attempts_left = MAX_ATTEMPTS - m_attempts});
                 if (m_attempts < MAX_ATTEMPTS) {
                     show_error(QStringLiteral("Неверный PIN. Осталось попыток: %1")
                                    .arg(MAX_ATTEMPTS - m_attempts));
                 }
             },
         .failed = [this](const QString& error) { show_error(error); },
         .busy = {m_enter}});
}

bool PinUnlockDialog::out_of_attempts(const backend::AuthAttemptOut& answer) {
    m_attempts = MAX_ATTEMPTS - static_cast<int>(answer.attempts_left);
    if (answer.attempts_left > 0) {
        return false;
    }
    AppMessageBox::warning(this, QStringLiteral("Вход"),
                           QStringLiteral("Превышено число попыток. Приложение будет закрыто."));
    reject();
    return true;
}

void PinUnlockDialog::set_new_pin() {
    if (calling()) {
        return;
    }
    if (AppMessageBox::question(this, kNewPinTitle,
                                QStringLiteral("Задать новый 4-значный PIN на этом компьютере?\n"
                                               "Старый код будет заменён.")) !=
        AppMessageBox::Yes) {
        return;
    }
    // With no PIN stored there is nothing to protect; a PIN without a code cannot be replaced.
    call_runner().run<backend::AuthStatusOut>(
        this, kCall,
        {.work = [](ApiClient& api) { return AuthApi(api).status(); },
         .done = [this](const backend::AuthStatusOut& status) { ask_new_pin(status); },
         .failed = [this](const QString& error) { show_save_error(error); },
         .busy = {m_enter, m_forgot, m_kiosk_sign_in}});
}

void PinUnlockDialog::ask_new_pin(const backend::AuthStatusOut& status) {
    std::optional<std::string> code;
    if (status.pin_set) {
        if (!status.recovery_code_set) {
            AppMessageBox::warning(
                this, kNewPinTitle,
                QStringLiteral("Код восстановления для этой установки ещё не создан.\nОн будет "
                               "показан после входа с текущим PIN-кодом."));
            return;
        }
        const auto entered = prompts().text_input(
            this, {kNewPinTitle, QStringLiteral("Введите код восстановления (16 цифр):"), false});
        if (!entered) {
            return;
        }
        const QString digits = normalize_pin(*entered);
        if (digits.size() != RECOVERY_CODE_DIGITS) {
            AppMessageBox::warning(this, kNewPinTitle,
                                   QStringLiteral("Код восстановления состоит из 16 цифр."));
            return;
        }
        code = digits.toStdString();
    }
    const auto first = prompts().text_input(
        this, {kNewPinTitle, QStringLiteral("Введите новый PIN (4 цифры):"), true});
    if (!first) {
        return;
    }
    const QString pin = normalize_pin(*first);
    if (pin.size() != PIN_LENGTH) {
        AppMessageBox::warning(this, kNewPinTitle,
                               QStringLiteral("PIN должен состоять из 4 цифр."));
        return;
    }
    const auto second =
        prompts().text_input(this, {kNewPinTitle, QStringLiteral("Повторите PIN:"), true});
    if (!second) {
        return;
    }
    if (normalize_pin(*second) != pin) {
        AppMessageBox::warning(this, kNewPinTitle,
                               QStringLiteral("PIN и подтверждение не совпадают."));
        return;
    }
    call_runner().run<NewPinSaved>(
        this, kCall,
        {.work =
             [pin = pin.toStdString(), code](ApiClient& api) {
                 AuthApi auth(api);
                 NewPinSaved out{auth.set_pin(pin, std::nullopt, code), std::nullopt};
                 // The server spent the code that proved the change: a new one replaces it.
                 if (out.answer.ok) {
                     out.code = make_recovery_code(auth, pin);
                 }
                 return out;
             },
         .done =
             [this](const NewPinSaved& out) {
                 if (!out.answer.ok) {
                     if (!out_of_attempts(out.answer)) {
                         AppMessageBox::warning(
                             this, kNewPinTitle,
                             QStringLiteral("Неверный код восстановления. Осталось попыток: %1")
                                 .arg(out.answer.attempts_left));
                     }
                     return;
                 }
                 if (out.code) {
                     show_recovery_code(this, *out.code);
                 }
                 AppMessageBox::information(this, kNewPinTitle,
                                            QStringLiteral("PIN сохранён. Войдите с новым кодом."));
                 m_attempts = 0;
                 m_pin->clear();
                 m_pin->setFocus();
                 hide_error();
             },
         .failed = [this](const QString& error) { show_save_error(error); },
         .busy = {m_enter, m_forgot, m_kiosk_sign_in}});
}

void PinUnlockDialog::sign_in_kiosk() {
    if (calling()) {
        return;
    }
    KioskLoginDialog sign_in(this);
    if (run_dialog(sign_in) == QDialog::Accepted) {
        m_kiosk = true;
        accept();
    }
}

void PinUnlockDialog::show_save_error(const QString& error) {
    AppMessageBox::warning(this, kNewPinTitle,
                           QStringLiteral("Не удалось сохранить:\n%1").arg(error));
}

UnlockedAs run_pin_unlock_dialog(bool offline) {
    PinUnlockDialog dialog(nullptr, offline);
    if (dialog.exec() != QDialog::Accepted) {
        return UnlockedAs::no;
    }
    return dialog.kiosk_signed_in() ? UnlockedAs::kiosk : UnlockedAs::staff;
}

}  // namespace vendello::app
