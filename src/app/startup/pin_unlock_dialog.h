#pragma once

#include "app/startup/auth_dialog.h"

class QLineEdit;

namespace vendello::app {

// Every start: the PIN, at most MAX_ATTEMPTS wrong ones per dialog.
class PinUnlockDialog : public AuthDialog {
    Q_OBJECT
public:
    explicit PinUnlockDialog(QWidget* parent = nullptr);

    QLineEdit* pin_field() const { return m_pin; }
    int attempts() const { return m_attempts; }
    int code_attempts() const { return m_code_attempts; }
    void submit();
    // "Забыли PIN? Задать новый": replaces the PIN once the recovery code proves the right to.
    void set_new_pin();

private:
    // False when the code was not given or was wrong; closes the dialog after too many.
    bool recovery_code_accepted(const QString& title);
    // Counts a wrong PIN or code; at MAX_ATTEMPTS says so and closes the dialog. True then.
    bool out_of_attempts(int& attempts);

    QLineEdit* m_pin;
    int m_attempts = 0;
    int m_code_attempts = 0;
};

bool run_pin_unlock_dialog();

}  // namespace vendello::app
