#include "app/settings/kiosk_accounts_settings_tab.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/api/call_runner.h"
#include "app/api/kiosk_api.h"
#include "app/settings/settings_card.h"
#include "app/ui/accessible_name.h"
#include "app/ui/fonts.h"
#include "app/ui/message_box.h"
#include "app/ui/styled_button.h"
#include "app/ui/text_limits.h"
#include "app/ui/widget_state.h"

namespace vendello::app {

namespace {

const QString kTitle = QStringLiteral("Киоск");
const QString kSampleLogin = QStringLiteral("kiosk@vendello.local");

QLineEdit* add_field(QFormLayout* form, const QString& text, QWidget* parent) {
    auto* field = new QLineEdit(parent);
    limit_to_code(field);
    auto* label = new QLabel(text, parent);
    name_by_label(field, label);
    form->addRow(label, field);
    return field;
}

}  // namespace

KioskAccountsSettingsTab::KioskAccountsSettingsTab(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("kioskAccountsSettingsTab"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = add_settings_card(outer, this);
    add_section_title(card, QStringLiteral("Учётные записи киоска"), this);
    add_hint(card,
             QStringLiteral("Создайте логин и пароль для входа на киоск. При входе с этими данными "
                            "откроется только экран киоска (без сайдбара)."),
             this);
    auto* form = new QFormLayout();
    m_login = add_field(form, QStringLiteral("Логин (Email) *"), this);
    m_login->setText(kSampleLogin);
    m_password = add_field(form, QStringLiteral("Пароль (необязательно)"), this);
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setPlaceholderText(QStringLiteral("Минимум 6 символов"));
    m_display_name = add_field(form, QStringLiteral("Имя (подпись)"), this);
    limit_to_name(m_display_name);
    m_display_name->setText(kTitle);
    card->addLayout(form);
    m_create = styled_button(QStringLiteral("Создать учётную запись киоска"), "primaryBtn", this,
                             QStringLiteral("kioskAccountCreateBtn"));
    card->addWidget(m_create, 0, Qt::AlignLeft);
    m_list = new QVBoxLayout();
    m_list->setSpacing(8);
    card->addLayout(m_list);
    outer->addStretch(1);
    connect(m_create, &QPushButton::clicked, this, &KioskAccountsSettingsTab::create_account);
}

void KioskAccountsSettingsTab::refresh() {
    // A failed load shows no accounts and no message.
    call_runner().run<std::vector<backend::KioskAccountOut>>(
        this, QStringLiteral("accounts"),
        {.work = [](ApiClient& api) { return KioskApi(api).kiosk_accounts(); },
         .done = [this](std::vector<backend::KioskAccountOut> list) { show_accounts(list); },
         .failed = [this](const QString&) { show_accounts({}); }});
}

void KioskAccountsSettingsTab::create_account() {
    const QString login = m_login->text().trimmed();
    if (login.isEmpty()) {
        AppMessageBox::warning(this, kTitle, QStringLiteral("Укажите логин."));
        return;
    }
    const QString password = m_password->text();
    const QString name = m_display_name->text().trimmed();
    const Json payload{
        {"login", login.toStdString()},
        {"password", password.isEmpty() ? Json(nullptr) : Json(password.toStdString())},
        {"display_name", (name.isEmpty() ? kTitle : name).toStdString()}};
    call_runner().run<bool>(
        this, QStringLiteral("create"),
        {.work =
             [payload](ApiClient& api) {
                 KioskApi(api).create_kiosk_account(payload);
                 return true;
             },
         .done =
             [this](bool) {
                 // The password is not kept on screen once it is stored.
                 m_password->clear();
                 refresh();
             },
         .failed = [this](const QString& error) { AppMessageBox::warning(this, kTitle, error); },
         .busy = {m_create}});
}

void KioskAccountsSettingsTab::delete_account(const backend::KioskAccountOut& account) {
    const QString name =
        account.display_name.empty() ? kTitle : QString::fromStdString(account.display_name);
    if (AppMessageBox::question(this, kTitle, QStringLiteral("Удалить «%1»?").arg(name)) !=
        AppMessageBox::Yes) {
        return;
    }
    call_runner().run<bool>(
        this, QStringLiteral("delete"),
        {.work =
             [id = account.id](ApiClient& api) {
                 KioskApi(api).delete_kiosk_account(id);
                 return true;
             },
         .done = [this](bool) { refresh(); },
         .failed = [this](const QString& error) { AppMessageBox::warning(this, kTitle, error); }});
}

void KioskAccountsSettingsTab::show_accounts(
    const std::vector<backend::KioskAccountOut>& accounts) {
    while (QLayoutItem* item = m_list->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const backend::KioskAccountOut& account : accounts) {
        auto* row = new QFrame(this);
        row->setObjectName(QStringLiteral("kioskAccountRow"));
        set_style_class(row, "settingsEmpCard");
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(12, 10, 12, 10);
        auto* texts = new QVBoxLayout();
        const QString name =
            account.display_name.empty() ? kTitle : QString::fromStdString(account.display_name);
        auto* title = new QLabel(name, row);
        title->setFont(font_head(13, QFont::Bold));
        auto* login = new QLabel(QString::fromStdString(account.login), row);
        set_style_class(login, "pageMuted");
        texts->addWidget(title);
        texts->addWidget(login);
        layout->addLayout(texts, 1);
        auto* remove = styled_button(QStringLiteral("Удалить"), "settingsDeleteBtn", row);
        remove->setAccessibleName(QStringLiteral("Удалить ") + name);
        layout->addWidget(remove);
        connect(remove, &QPushButton::clicked, this, [this, account] { delete_account(account); });
        m_list->addWidget(row);
    }
}

}  // namespace vendello::app
