#pragma once

#include "app/startup/auth_dialog.h"
#include "backend/wire/auth_records.h"

class QLineEdit;
class QPushButton;

namespace vendello::app {

// Every start: the PIN. The server checks it and counts wrong PINs and recovery codes for the
// whole installation; when it has no attempts left to give, the dialog closes.
class PinUnlockDialog : public AuthDialog {
    Q_OBJECT
public:
    // `offline`: the main PC does not answer, and the PIN is checked against the hash this
    // workstation kept of the last PIN the main PC accepted (pin_verifier).
    explicit PinUnlockDialog(QWidget* parent = nullptr, bool offline = false);

    QLineEdit* pin_field() const { return m_pin; }
    // Wrong answers in a row as the server last counted them.
    int attempts() const { return m_attempts; }
    void submit();
    // "Забыли PIN? Задать новый": replaces the PIN once the recovery code proves the right to
    // (the first PIN, when none is stored, needs no code).
    void set_new_pin();
    // "Вход для киоска": a kiosk account's sign-in in place of the PIN.
    void sign_in_kiosk();
    // Accepted through a kiosk sign-in: the window opens the kiosk alone.
    bool kiosk_signed_in() const { return m_kiosk; }

private:
    // The prompts of a new PIN, once the server said what the change needs.
    void ask_new_pin(const backend::AuthStatusOut& status);
    // Takes the server's count of a wrong answer; with none left says so and closes the
    // dialog. True then.
    bool out_of_attempts(const backend::AuthAttemptOut& answer);
    void show_save_error(const QString& error);
    void submit_offline(const QString& pin);
    // While a call is out, neither button nor Enter sends another.
    bool calling() const;

    QLineEdit* m_pin;
    QPushButton* m_enter;
    QPushButton* m_forgot;
    QPushButton* m_kiosk_sign_in;
    int m_attempts = 0;
    bool m_kiosk = false;
    bool m_offline = false;
};

// How the lock screen was passed.
enum class UnlockedAs { no, staff, kiosk };

UnlockedAs run_pin_unlock_dialog(bool offline = false);

}  // namespace vendello::app
