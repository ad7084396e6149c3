#pragma once

#include <QWidget>

#include <vector>

#include "backend/wire/kiosk_records.h"

class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace vendello::app {

// "Учётные записи киоска": the logins that open only the self-order kiosk.
class KioskAccountsSettingsTab : public QWidget {
    Q_OBJECT
public:
    explicit KioskAccountsSettingsTab(QWidget* parent = nullptr);

    void refresh();
    void create_account();
    void delete_account(const backend::KioskAccountOut& account);

    QLineEdit* login_field() const { return m_login; }
    QLineEdit* password_field() const { return m_password; }
    QLineEdit* display_name_field() const { return m_display_name; }

private:
    void show_accounts(const std::vector<backend::KioskAccountOut>& accounts);

    QLineEdit* m_login;
    QLineEdit* m_password;
    QLineEdit* m_display_name;
    QPushButton* m_create;
    QVBoxLayout* m_list;
};

}  // namespace vendello::app
