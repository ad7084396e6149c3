#include "app/startup/client_connect_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/api/api_client.h"
#include "app/api/auth_api.h"
#include "app/api/call_runner.h"
#include "app/ui/accessible_name.h"
#include "app/ui/number_field.h"
#include "app/ui/widget_state.h"
#include "backend/config/network_config.h"

namespace vendello::app {

namespace {

// Given to the probe's own client, and shorter than the 15 seconds a workstation's regular client
// gets.
constexpr int kProbeTimeoutSeconds = 8;
// The dialog's result for "Назад", beside Accepted and Rejected.
constexpr int kBackResult = 2;

QLabel* form_label(const QString& name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    set_style_class(label, "dialogFormLabel");
    return label;
}

}  // namespace

ClientConnectDialog::ClientConnectDialog(QWidget* parent)
    : AuthDialog(QStringLiteral("Vendello — подключение"),
                 QStringLiteral("Подключение к главному ПК"),
                 QString::fromUtf8("Укажите данные из «Настройки → Данные» на главном компьютере "
                                   "(IP, порт и ключ доступа). Интернет на этом ПК не нужен — "
                                   "достаточно одной локальной сети (Wi\u2011Fi или кабель)."),
                 520, parent) {
    setObjectName(QStringLiteral("clientConnectDialog"));
    QGridLayout* form = add_form();
    m_host = new QLineEdit(this);
    m_host->setObjectName(QStringLiteral("hostField"));
    m_host->setPlaceholderText(QStringLiteral("192.168.1.10"));
    m_port = new CountField(this);
    m_port->setObjectName(QStringLiteral("portField"));
    m_port->setRange(1, 65535);
    m_port->setValue(backend::DEFAULT_API_PORT);
    m_key = new QLineEdit(this);
    m_key->setObjectName(QStringLiteral("keyField"));
    m_key->setPlaceholderText(QStringLiteral("Ключ доступа с главного ПК"));
    const auto add_row = [this, form](const QString& name, const QString& text, QWidget* field) {
        QLabel* label = form_label(name, text, this);
        name_by_label(field, label);
        add_form_row(form, label, field);
    };
    add_row(QStringLiteral("hostLabel"), QStringLiteral("IP главного ПК *"), m_host);
    add_row(QStringLiteral("portLabel"), QStringLiteral("Порт"), m_port);
    add_row(QStringLiteral("keyLabel"), QStringLiteral("Ключ доступа *"), m_key);
    body()->addWidget(error_label());

    // A workstation that has one saved shows it, so that a wrong detail can be corrected.
    try {
        if (backend::is_client_mode()) {
            const backend::NetworkConfig saved = backend::load_network_config();
            m_host->setText(QString::fromStdString(saved.server_host));
            m_port->setValue(saved.api_port);
            m_key->setText(QString::fromStdString(saved.api_token));
        }
    } catch (const std::exception&) {
    }

    auto* buttons = new QHBoxLayout();
    auto* back_button = new QPushButton(QStringLiteral("Назад"), this);
    back_button->setObjectName(QStringLiteral("backBtn"));
    set_style_class(back_button, "secondaryBtn");
    back_button->setCursor(Qt::PointingHandCursor);
    back_button->setAutoDefault(false);
    name_by_text(back_button);
    connect(back_button, &QPushButton::clicked, this, [this] { done(kBackResult); });
    buttons->addWidget(back_button);
    buttons->addStretch(1);
    auto* connect_button = new QPushButton(QStringLiteral("Подключиться"), this);
    connect_button->setObjectName(QStringLiteral("connectBtn"));
    set_style_class(connect_button, "primaryBtn");
    connect_button->setCursor(Qt::PointingHandCursor);
    connect_button->setDefault(true);
    name_by_text(connect_button);
    buttons->addWidget(connect_button);
    body()->addLayout(buttons);
    connect(connect_button, &QPushButton::clicked, this, &ClientConnectDialog::submit);
    m_host->setFocus();
}

void ClientConnectDialog::submit() {
    const QString host = m_host->text().trimmed();
    const QString key = m_key->text().trimmed();
    if (host.isEmpty()) {
        show_error(QStringLiteral("Введите IP главного компьютера."));
        return;
    }
    if (key.isEmpty()) {
        show_error(QStringLiteral("Введите ключ доступа с главного ПК."));
        return;
    }
    const int port = m_port->value();
    std::string url;
    try {
        backend::save_network_config(Json{{"network_mode", "client"},
                                          {"server_host", host.toStdString()},
                                          {"api_port", port},
                                          {"api_token", key.toStdString()}});
        url = backend::build_api_url(host.toStdString(), port);
    } catch (const std::exception& e) {
        show_error(QString::fromStdString(e.what()));
        return;
    }
    // Off the UI thread: the window answers during the probe, and its one button stays
    // disabled until the probe is over.
    call_runner().run<backend::AuthStatusOut>(
        this, QStringLiteral("probe"),
        {.work =
             [](ApiClient& probe) {
                 probe.health();
                 return AuthApi(probe).status();
             },
         .done =
             [this](const backend::AuthStatusOut& status) {
                 if (!status.pin_set) {
                     show_error(
                         QStringLiteral("На главном ПК ещё не задан PIN-код.\nЗавершите "
                                        "первичную настройку на главном компьютере."));
                     return;
                 }
                 accept();
             },
         .failed =
             [this, url](const QString& error) {
                 show_error(QStringLiteral("Не удалось подключиться к %1.\nПроверьте IP, порт, "
                                           "ключ и что на главном ПК включён режим сервера.\n\n%2")
                                .arg(QString::fromStdString(url), error));
             },
         .busy = {findChild<QPushButton*>(QStringLiteral("connectBtn"))},
         .client = ClientTarget{url, key.toStdString(), kProbeTimeoutSeconds}});
}

ConnectOutcome run_client_connect_dialog() {
    ClientConnectDialog dialog;
    switch (dialog.exec()) {
        case QDialog::Accepted:
            return ConnectOutcome::connected;
        case kBackResult:
            return ConnectOutcome::back;
        // Closing the window or pressing Escape gives Rejected and ends up here.
        default:
            return ConnectOutcome::cancelled;
    }
}

}  // namespace vendello::app
