#include "app/startup/kiosk_login_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/api/call_runner.h"
#include "app/api/kiosk_api.h"
#include "app/ui/accessible_name.h"
#include "app/ui/widget_state.h"

namespace vendello::app {

namespace {

const QString kCall = QStringLiteral("kioskLogin");

}  // namespace

KioskLoginDialog::KioskLoginDialog(QWidget* parent)
    : AuthDialog(QStringLiteral("Vendello — вход для киоска"), QStringLiteral("Вход для киоска"),
                 QStringLiteral("Логин и пароль учётной записи киоска. Откроется только экран "
                                "киоска."),
                 420, parent) {
    setObjectName(QStringLiteral("kioskLoginDialog"));
    QGridLayout* form = add_form();
    auto* login_label = new QLabel(QStringLiteral("Логин"), this);
    m_login = new QLineEdit(this);
    m_login->setObjectName(QStringLiteral("kioskLoginField"));
    name_by_label(m_login, login_label);
    add_form_row(form, login_label, m_login);
    auto* password_label = new QLabel(QStringLiteral("Пароль"), this);
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("kioskPasswordField"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setPlaceholderText(QStringLiteral("Если задан"));
    name_by_label(m_password, password_label);
    add_form_row(form, password_label, m_password);
    body()->addWidget(error_label());

    m_enter = new QPushButton(QStringLiteral("Войти"), this);
    m_enter->setObjectName(QStringLiteral("kioskLoginSubmitBtn"));
    set_style_class(m_enter, "primaryBtn");
    m_enter->setCursor(Qt::PointingHandCursor);
    m_enter->setAutoDefault(false);
    name_by_text(m_enter);
    body()->addWidget(m_enter);

    connect(m_enter, &QPushButton::clicked, this, &KioskLoginDialog::submit);
    connect(m_login, &QLineEdit::returnPressed, this, &KioskLoginDialog::submit);
    connect(m_password, &QLineEdit::returnPressed, this, &KioskLoginDialog::submit);
    m_login->setFocus();
}

void KioskLoginDialog::submit() {
    if (call_runner().busy(this, kCall)) {
        return;
    }
    const QString login = m_login->text().trimmed();
    if (login.isEmpty()) {
        show_error(QStringLiteral("Введите логин."));
        return;
    }
    call_runner().run<backend::KioskAccountOut>(
        this, kCall,
        {.work = [login = login.toStdString(), password = m_password->text().toStdString()](
                     ApiClient& api) { return KioskApi(api).kiosk_login(login, password); },
         .done = [this](const backend::KioskAccountOut&) { accept(); },
         .failed =
             [this](const QString& error) {
                 m_password->clear();
                 m_password->setFocus();
                 show_error(error);
             },
         .busy = {m_enter}});
}

}  // namespace vendello::app
