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
    void submit();
    // "Забыли PIN? Задать новый": replaces the PIN on this computer.
    void set_new_pin();

private:
    QLineEdit* m_pin;
    int m_attempts = 0;
};

bool run_pin_unlock_dialog();

}  // namespace vendello::app
