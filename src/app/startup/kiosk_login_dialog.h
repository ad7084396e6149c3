#pragma once

#include "app/startup/auth_dialog.h"

class QLineEdit;
class QPushButton;

namespace vendello::app {

// The lock screen's sign-in of a kiosk terminal: a kiosk account's login and password, checked
// by the server. Accepted once the server knows the account; the window then opens the kiosk
// alone.
class KioskLoginDialog : public AuthDialog {
    Q_OBJECT
public:
    explicit KioskLoginDialog(QWidget* parent = nullptr);

    QLineEdit* login_field() const { return m_login; }
    QLineEdit* password_field() const { return m_password; }
    void submit();

private:
    QLineEdit* m_login;
    QLineEdit* m_password;
    QPushButton* m_enter;
};

}  // namespace vendello::app
