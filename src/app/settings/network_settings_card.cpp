#include "app/settings/network_settings_card.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/api/api_client.h"
#include "app/api/call_runner.h"
#include "app/settings/network_key_field.h"
#include "app/settings/network_origins_editor.h"
#include "app/settings/network_probe.h"
#include "app/ui/accessible_name.h"
#include "app/ui/fonts.h"
#include "app/ui/message_box.h"
#include "app/ui/number_field.h"
#include "app/ui/styled_button.h"
#include "app/ui/widget_state.h"
#include "backend/config/network_config.h"

namespace vendello::app {

namespace {

const QString kTitle = QStringLiteral("Сеть");

QLabel* strong_label(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("font-weight: 600;"));
    return label;
}

QLabel* muted_label(const QString& text, QWidget* parent, const QString& object_name) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(object_name);
    set_style_class(label, "pageMuted");
    label->setWordWrap(true);
    return label;
}

QString addresses_text() {
    QStringList list;
    for (const std::string& address : backend::local_ipv4_addresses()) {
        list << QString::fromStdString(address);
    }
    return list.isEmpty() ? QStringLiteral("не определены (проверьте Wi\u2011Fi / LAN)")
                          : list.join(QStringLiteral(", "));
}

}  // namespace

void use_key_in_this_window(const std::string& token) {
    const ClientTarget current = process_client_target();
    if (current.api_token == token) {
        return;
    }
    set_api(std::make_shared<ApiClient>(current.base_url, current.timeout_seconds, token));
}

NetworkSettingsCard::NetworkSettingsCard(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("networkCard"));
    set_style_class(this, "settingsCard");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 18, 20, 18);
    layout->setSpacing(14);

    auto* title = new QLabel(QStringLiteral("Несколько компьютеров в магазине"), this);
    title->setFont(font_head(16, QFont::Bold));
    layout->addWidget(title);
    layout->addWidget(muted_label(
        QStringLiteral("Главный ПК хранит общую базу данных и принимает подключения по "
                       "локальной сети. Остальные рабочие места работают как клиенты и "
                       "используют ту же базу через главный ПК. После смены режима перезапустите "
                       "приложение на всех компьютерах."),
        this, QStringLiteral("networkHint")));

    QLabel* mode_label = strong_label(QStringLiteral("Режим работы этого компьютера"), this);
    layout->addWidget(mode_label);
    m_mode = new QComboBox(this);
    m_mode->setObjectName(QStringLiteral("networkMode"));
    m_mode->addItem(QStringLiteral("Один компьютер (локально)"), QStringLiteral("standalone"));
    m_mode->addItem(QStringLiteral("Главный ПК (сервер базы данных)"), QStringLiteral("server"));
    m_mode->addItem(QStringLiteral("Рабочее место (клиент)"), QStringLiteral("client"));
    name_by_label(m_mode, mode_label);
    layout->addWidget(m_mode);

    m_client_fields = new QWidget(this);
    m_client_fields->setObjectName(QStringLiteral("clientFields"));
    auto* grid = new QGridLayout(m_client_fields);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(10);
    m_host = new QLineEdit(m_client_fields);
    m_host->setObjectName(QStringLiteral("serverHost"));
    m_host->setPlaceholderText(QStringLiteral("192.168.1.10"));
    m_port = new CountField(m_client_fields);
    m_port->setObjectName(QStringLiteral("apiPort"));
    m_port->setRange(1, 65535);
    m_port->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_client_key = new NetworkKeyField(QStringLiteral("Ключ доступа"), QStringLiteral("clientKey"),
                                       m_client_fields);
    m_client_key->set_placeholder(QStringLiteral("Ключ доступа с главного ПК"));
    const auto add_row = [this, grid](int row, const QString& text, QWidget* field) {
        auto* label = new QLabel(text, m_client_fields);
        if (field == m_client_key) {
            m_client_key->line()->setAccessibleName(text);
        } else {
            name_by_label(field, label);
        }
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1);
    };
    add_row(0, QStringLiteral("IP главного компьютера"), m_host);
    add_row(1, QStringLiteral("Порт API"), m_port);
    add_row(2, QStringLiteral("Ключ доступа"), m_client_key);
    grid->setColumnStretch(1, 1);
    layout->addWidget(m_client_fields);

    m_server_fields = new QWidget(this);
    m_server_fields->setObjectName(QStringLiteral("serverFields"));
    auto* server = new QVBoxLayout(m_server_fields);
    server->setContentsMargins(0, 0, 0, 0);
    server->setSpacing(10);
    m_server_info = muted_label(QString(), m_server_fields, QStringLiteral("serverInfo"));
    m_server_info->setTextInteractionFlags(Qt::TextSelectableByMouse);
    server->addWidget(m_server_info);
    auto* key_row = new QHBoxLayout();
    key_row->setSpacing(8);
    m_server_key = new NetworkKeyField(QStringLiteral("Ключ доступа главного ПК"),
                                       QStringLiteral("serverKey"), m_server_fields);
    m_server_key->set_read_only(true);
    key_row->addWidget(m_server_key, 1);
    m_new_key = styled_button(QStringLiteral("Новый ключ"), "outlineBtn", m_server_fields,
                              QStringLiteral("newKeyBtn"));
    key_row->addWidget(m_new_key);
    server->addLayout(key_row);
    layout->addWidget(m_server_fields);

    m_origins = new NetworkOriginsEditor(this);
    layout->addWidget(m_origins);

    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(8);
    m_save = styled_button(QStringLiteral("Сохранить сетевые настройки"), "primaryBtn", this,
                           QStringLiteral("saveNetworkBtn"));
    buttons->addWidget(m_save);
    m_test = styled_button(QStringLiteral("Проверить подключение"), "outlineBtn", this,
                           QStringLiteral("testConnectionBtn"));
    buttons->addWidget(m_test);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    connect(m_mode, &QComboBox::currentIndexChanged, this, &NetworkSettingsCard::show_mode_fields);
    connect(m_save, &QPushButton::clicked, this, &NetworkSettingsCard::save);
    connect(m_test, &QPushButton::clicked, this, &NetworkSettingsCard::test_connection);
    connect(m_new_key, &QPushButton::clicked, this, &NetworkSettingsCard::create_new_key);
    refresh();
}

void NetworkSettingsCard::refresh() {
    backend::NetworkConfig config;
    try {
        config = backend::load_network_config();
    } catch (const std::exception&) {
        // An unreadable file shows the defaults; saving writes it anew.
    }
    m_mode->setCurrentIndex(m_mode->findData(QString::fromStdString(config.network_mode)));
    m_host->setText(QString::fromStdString(config.server_host));
    m_port->setValue(config.api_port);
    m_client_key->set_key(QString::fromStdString(config.api_token));
    m_server_key->set_key(QString::fromStdString(config.api_token));
    QStringList origins;
    for (const std::string& origin : config.cors_origins) {
        origins << QString::fromStdString(origin);
    }
    m_origins->set_origins(origins);
    m_server_info->setText(
        QStringLiteral("Текущий режим: %1.\nIP этого компьютера в сети: %2\nНа клиентах укажите "
                       "один из этих адресов, порт %3 и ключ доступа ниже.")
            .arg(QString::fromStdString(backend::network_mode_label("server")), addresses_text())
            .arg(m_port->value()));
    show_mode_fields();
}

QString NetworkSettingsCard::chosen_mode() const {
    return m_mode->currentData().toString();
}

void NetworkSettingsCard::show_mode_fields() {
    const QString mode = chosen_mode();
    m_client_fields->setVisible(mode == QStringLiteral("client"));
    m_server_fields->setVisible(mode == QStringLiteral("server"));
    // A workstation serves no API of its own, so no site can be allowed to call it.
    m_origins->setVisible(mode != QStringLiteral("client"));
}

QList<QWidget*> NetworkSettingsCard::write_buttons() const {
    return {m_save, m_test, m_new_key};
}

void NetworkSettingsCard::save() {
    const QString mode = chosen_mode();
    nlohmann::json update{{"network_mode", mode.toStdString()}, {"api_port", m_port->value()}};
    if (mode != QStringLiteral("client")) {
        if (!m_server_key->key().isEmpty() && mode == QStringLiteral("server")) {
            update["api_token"] = m_server_key->key().toStdString();
        }
        nlohmann::json origins = nlohmann::json::array();
        for (const QString& origin : m_origins->origins()) {
            origins.push_back(origin.toStdString());
        }
        update["cors_origins"] = origins;
        store(update);
        return;
    }
    const QString host = m_host->text().trimmed();
    const QString key = m_client_key->key();
    if (host.isEmpty()) {
        AppMessageBox::warning(this, kTitle, QStringLiteral("Укажите IP главного компьютера."));
        return;
    }
    if (key.isEmpty()) {
        AppMessageBox::warning(this, kTitle, QStringLiteral("Укажите ключ доступа с главного ПК."));
        return;
    }
    update["server_host"] = host.toStdString();
    update["api_token"] = key.toStdString();
    // A mistyped address would send every later start into an error: the main PC is asked
    // first, and a failed check leaves the choice to the user.
    call_runner().run<ProbeAnswer>(
        this, QStringLiteral("save-check"),
        {.work = [](ApiClient& probe) { return probe_server(probe); },
         .done = [this, update](const ProbeAnswer&) { store(update); },
         .failed =
             [this, update](const QString& error) {
                 const auto answer = AppMessageBox::question(
                     this, kTitle,
                     QStringLiteral("Не удалось подключиться к главному ПК:\n%1\n\nСохранить "
                                    "настройки всё равно?")
                         .arg(error));
                 if (answer == AppMessageBox::Yes) {
                     store(update);
                 }
             },
         .busy = write_buttons(),
         .client = ClientTarget{backend::build_api_url(host.toStdString(), m_port->value()),
                                key.toStdString(), kProbeTimeoutSeconds}});
}

void NetworkSettingsCard::store(const nlohmann::json& update) {
    backend::NetworkConfig saved;
    try {
        saved = backend::save_network_config(update);
    } catch (const std::exception& e) {
        AppMessageBox::warning(
            this, kTitle,
            QStringLiteral("Не удалось сохранить настройки:\n%1").arg(QString::fromUtf8(e.what())));
        return;
    }
    m_server_key->set_key(QString::fromStdString(saved.api_token));
    use_key_in_this_window(saved.api_token);
    AppMessageBox::information(
        this, kTitle,
        QStringLiteral(
            "Сетевые настройки сохранены.\nПерезапустите приложение, чтобы применить режим."));
}

void NetworkSettingsCard::create_new_key() {
    const std::string key = backend::generate_api_token();
    try {
        backend::save_network_config({{"api_token", key}});
    } catch (const std::exception& e) {
        AppMessageBox::warning(
            this, kTitle,
            QStringLiteral("Не удалось сохранить ключ:\n%1").arg(QString::fromUtf8(e.what())));
        return;
    }
    m_server_key->set_key(QString::fromStdString(key));
    use_key_in_this_window(key);
    AppMessageBox::information(this, kTitle,
                               QStringLiteral("Создан новый ключ доступа.\nСохраните его на всех "
                                              "рабочих местах и перезапустите приложения."));
}

void NetworkSettingsCard::test_connection() {
    const QString mode = chosen_mode();
    if (mode == QStringLiteral("standalone")) {
        call_runner().run<ProbeAnswer>(
            this, QStringLiteral("test"),
            {.work = [](ApiClient& own) { return probe_server(own); },
             .done =
                 [this](const ProbeAnswer& answer) {
                     AppMessageBox::information(
                         this, kTitle,
                         QStringLiteral("Локальный API доступен.\nТоваров в базе: %1")
                             .arg(answer.products));
                 },
             .failed =
                 [this](const QString& error) {
                     AppMessageBox::warning(
                         this, kTitle, QStringLiteral("Локальный API недоступен:\n%1").arg(error));
                 },
             .busy = write_buttons()});
        return;
    }
    QString host = QStringLiteral("127.0.0.1");
    QString key = m_server_key->key();
    QString tested;
    if (mode == QStringLiteral("client")) {
        host = m_host->text().trimmed();
        key = m_client_key->key();
        if (host.isEmpty()) {
            AppMessageBox::warning(this, kTitle, QStringLiteral("Укажите IP главного компьютера."));
            return;
        }
        if (key.isEmpty()) {
            AppMessageBox::warning(this, kTitle, QStringLiteral("Укажите ключ доступа."));
            return;
        }
        tested = QStringLiteral("\nПодключение к главному ПК успешно.");
    } else {
        // This computer checks keys only once server mode is saved: before that the answer
        // says nothing about the key, and the message says so.
        const backend::NetworkConfig stored = backend::load_network_config();
        const bool checks_key = stored.network_mode == "server" && !stored.api_token.empty();
        tested = checks_key ? QStringLiteral(
                                  "\nКлюч доступа принят: этот компьютер проверил его так же, "
                                  "как проверит запросы рабочих мест.")
                            : QStringLiteral(
                                  "\nКлюч не проверен: режим главного ПК ещё не сохранён, "
                                  "и этот компьютер пока не требует ключ.");
    }
    const std::string url = backend::build_api_url(host.toStdString(), m_port->value());
    tested += QStringLiteral("\nПроверен адрес %1.").arg(QString::fromStdString(url));
    call_runner().run<ProbeAnswer>(
        this, QStringLiteral("test"),
        {.work = [](ApiClient& probe) { return probe_server(probe); },
         .done =
             [this, tested](const ProbeAnswer& answer) {
                 AppMessageBox::information(
                     this, kTitle,
                     QStringLiteral("Сервер отвечает.\nТоваров в базе: %1").arg(answer.products) +
                         tested);
             },
         .failed =
             [this](const QString& error) {
                 AppMessageBox::warning(
                     this, kTitle,
                     QStringLiteral("Не удалось подключиться к серверу:\n%1").arg(error));
             },
         .busy = write_buttons(),
         .client = ClientTarget{url, key.toStdString(), kProbeTimeoutSeconds}});
}

}  // namespace vendello::app
