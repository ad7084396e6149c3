/*
 * Lets the user in with the PIN, or replaces a forgotten PIN after the recovery code. submit()
 * checks length, then presence of a stored PIN, then the PIN itself, and accepts the dialog on a
 * match. set_new_pin() passes through recovery_code_accepted() before it asks for the new PIN
 * twice and saves it. Wrong PINs and wrong codes have separate counters, but both go through
 * out_of_attempts(), which rejects the dialog at the limit. The counters live in the dialog object
 * and start at zero with each new one.
 */
#include "app/startup/pin_unlock_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/startup/pin_lock.h"
#include "app/startup/recovery_code.h"
#include "app/ui/accessible_name.h"
#include "app/ui/message_box.h"
#include "app/ui/widget_state.h"

namespace vendello::app {

PinUnlockDialog::PinUnlockDialog(QWidget* parent)
    : AuthDialog(QStringLiteral("Vendello — вход"), QStringLiteral("Введите PIN-код"),
                 QStringLiteral("4-значный код, заданный при первой настройке"), 380, parent) {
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

    auto* enter = new QPushButton(QStringLiteral("Войти"), this);
    enter->setObjectName(QStringLiteral("pinSubmitBtn"));
    set_style_class(enter, "primaryBtn");
    enter->setCursor(Qt::PointingHandCursor);
    // Enter in the PIN field is already connected to submit() below; an auto-default button could
    // react to the same key press a second time.
    enter->setAutoDefault(false);
    name_by_text(enter);
    body()->addWidget(enter);

    auto* forgot = new QPushButton(QStringLiteral("Забыли PIN? Задать новый"), this);
    forgot->setObjectName(QStringLiteral("forgotPinBtn"));
    set_style_class(forgot, "linkBtn");
    forgot->setCursor(Qt::PointingHandCursor);
    forgot->setAutoDefault(false);
    name_by_text(forgot);
    body()->addWidget(forgot, 0, Qt::AlignHCenter);

    connect(enter, &QPushButton::clicked, this, &PinUnlockDialog::submit);
    connect(m_pin, &QLineEdit::returnPressed, this, &PinUnlockDialog::submit);
    connect(forgot, &QPushButton::clicked, this, &PinUnlockDialog::set_new_pin);
    m_pin->setFocus();
}

void PinUnlockDialog::submit() {
    const QString pin = normalize_pin(m_pin->text());
    // Checked after normalisation, so stray characters do not count; an incomplete entry costs no
    // attempt.
    if (pin.size() != PIN_LENGTH) {
        show_error(QStringLiteral("Введите 4 цифры PIN-кода."));
        return;
    }
    // Without a stored PIN verify_pin() could only return false, and the user would lose attempts
    // on a PIN that cannot match.
    if (!pin_settings_available()) {
        show_error(QStringLiteral("PIN не найден в базе. Нажмите «Забыли PIN?» и задайте новый."));
        return;
    }
    if (verify_pin(pin)) {
        // Installations set up before recovery codes existed get theirs now.
        if (!recovery_code_stored()) {
            create_and_show_recovery_code(this);
        }
        accept();
        return;
    }
    m_pin->clear();
    m_pin->setFocus();
    // At the limit the dialog has already been rejected, so no remaining count is shown.
    if (out_of_attempts(m_attempts)) {
        return;
    }
    // The counter has already grown: after the first wrong PIN it is 1 and the message says 4 are
    // left.
    show_error(QStringLiteral("Неверный PIN. Осталось попыток: %1").arg(MAX_ATTEMPTS - m_attempts));
}

// Takes the counter by reference so that PINs and recovery codes share one rule: the calls that
// raise it to 1 through 4 return false, the fifth warns and closes.
bool PinUnlockDialog::out_of_attempts(int& attempts) {
    ++attempts;
    if (attempts < MAX_ATTEMPTS) {
        return false;
    }
    AppMessageBox::warning(this, QStringLiteral("Вход"),
                           QStringLiteral("Превышено число попыток. Приложение будет закрыто."));
    reject();
    return true;
}

bool PinUnlockDialog::recovery_code_accepted(const QString& title) {
    // With no PIN stored there is nothing to protect; a PIN without a code cannot be replaced.
    if (!pin_settings_available()) {
        // Letting this through also gives submit()'s "PIN not found" message a way forward: the
        // user can set a PIN straight away.
        return true;
    }
    if (!recovery_code_stored()) {
        AppMessageBox::warning(this, title,
                               QStringLiteral("Код восстановления для этой установки ещё не "
                                              "создан.\nОн будет показан после входа с текущим "
                                              "PIN-кодом."));
        return false;
    }
    // The last field is false here and true in the PIN prompts of set_new_pin().
    const auto entered = prompts().text_input(
        this, {title, QStringLiteral("Введите код восстановления (16 цифр):"), false});
    if (!entered) {
        return false;
    }
    // A code of the wrong length is a typing slip and does not use up an attempt.
    if (normalize_pin(*entered).size() != RECOVERY_CODE_DIGITS) {
        AppMessageBox::warning(this, title,
                               QStringLiteral("Код восстановления состоит из 16 цифр."));
        return false;
    }
    if (verify_recovery_code(*entered)) {
        return true;
    }
    // When this was the last attempt, out_of_attempts() has shown its own message and rejected the
    // dialog; the false below then stops set_new_pin().
    if (!out_of_attempts(m_code_attempts)) {
        AppMessageBox::warning(this, title,
                               QStringLiteral("Неверный код восстановления. Осталось попыток: %1")
                                   .arg(MAX_ATTEMPTS - m_code_attempts));
    }
    return false;
}

void PinUnlockDialog::set_new_pin() {
    const QString title = QStringLiteral("Новый PIN");
    if (AppMessageBox::question(this, title,
                                QStringLiteral("Задать новый 4-значный PIN на этом компьютере?\n"
                                               "Старый код будет заменён.")) !=
        AppMessageBox::Yes) {
        return;
    }
    if (!recovery_code_accepted(title)) {
        return;
    }
    // From here on each cancelled or invalid step returns with the old PIN still in force; nothing
    // is written before save_pin().
    const auto first =
        prompts().text_input(this, {title, QStringLiteral("Введите новый PIN (4 цифры):"), true});
    if (!first) {
        return;
    }
    const QString pin = normalize_pin(*first);
    if (pin.size() != PIN_LENGTH) {
        AppMessageBox::warning(this, title, QStringLiteral("PIN должен состоять из 4 цифр."));
        return;
    }
    const auto second = prompts().text_input(this, {title, QStringLiteral("Повторите PIN:"), true});
    if (!second) {
        return;
    }
    // Both entries are compared in normalised form, so "12 34" confirms "1234".
    if (normalize_pin(*second) != pin) {
        AppMessageBox::warning(this, title, QStringLiteral("PIN и подтверждение не совпадают."));
        return;
    }
    try {
        // save_pin() throws unless the new PIN verifies from the store, so the old recovery code
        // is replaced only once the new PIN works.
        save_pin(pin);
    } catch (const std::exception& e) {
        AppMessageBox::warning(
            this, title,
            QStringLiteral("Не удалось сохранить:\n%1").arg(QString::fromStdString(e.what())));
        return;
    }
    // A code once used is known to more than its paper: it is replaced by a new one.
    create_and_show_recovery_code(this);
    AppMessageBox::information(this, title, QStringLiteral("PIN сохранён. Войдите с новым кодом."));
    // The new PIN starts with full counters, and the dialog stays open: the user still has to
    // enter it through submit().
    m_attempts = 0;
    m_code_attempts = 0;
    m_pin->clear();
    m_pin->setFocus();
    hide_error();
}

bool run_pin_unlock_dialog() {
    PinUnlockDialog dialog;
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace vendello::app
