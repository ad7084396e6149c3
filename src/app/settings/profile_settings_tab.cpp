#include "app/settings/profile_settings_tab.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/devices/org_requisites.h"
#include "app/settings/inn_check.h"
#include "app/settings/settings_card.h"
#include "app/ui/accessible_name.h"
#include "app/ui/message_box.h"
#include "app/ui/styled_button.h"
#include "app/ui/text_limits.h"

namespace vendello::app {

namespace {

const QString kTitle = QStringLiteral("Профиль");
const QString kDefaultName = QStringLiteral("Администратор");
// Room for an INN typed with separators ("12-34-56-78-90").
constexpr int kInnTypedLength = 20;

QLineEdit* add_field(QFormLayout* form, const QString& label_text, const QString& placeholder,
                     QWidget* parent) {
    auto* field = new QLineEdit(parent);
    limit_to_text(field);
    field->setPlaceholderText(placeholder);
    auto* label = new QLabel(label_text, parent);
    name_by_label(field, label);
    form->addRow(label, field);
    return field;
}

}  // namespace

ProfileSettingsTab::ProfileSettingsTab(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("profileSettingsTab"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = add_settings_card(outer, this);
    add_section_title(card, kTitle, this);
    add_hint(card, QStringLiteral("Имя кассира и реквизиты организации для печати чека."), this);
    auto* form = new QFormLayout();
    form->setSpacing(10);
    form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_name = add_field(form, QStringLiteral("Имя профиля / кассир"), QString(), this);
    limit_to_name(m_name);
    m_legal_name = add_field(form, QStringLiteral("Наименование организации или ФИО ИП"),
                             QStringLiteral("ООО «…» или ФИО ИП"), this);
    m_inn = add_field(form, QStringLiteral("ИНН"), QStringLiteral("10 или 12 цифр"), this);
    m_inn->setMaxLength(kInnTypedLength);
    m_tax = new QComboBox(this);
    for (const auto& [code, label] : tax_systems()) {
        m_tax->addItem(label, code);
    }
    auto* tax_label = new QLabel(QStringLiteral("Система налогообложения"), this);
    name_by_label(m_tax, tax_label);
    form->addRow(tax_label, m_tax);
    m_address = add_field(form, QStringLiteral("Место (адрес) расчётов"),
                          QStringLiteral("г. …, ул. …, д. …"), this);
    card->addLayout(form);
    m_save = styled_button(QStringLiteral("Сохранить"), "primaryBtn", this,
                           QStringLiteral("profileSaveBtn"));
    card->addWidget(m_save, 0, Qt::AlignLeft);
    outer->addStretch(1);
    connect(m_save, &QPushButton::clicked, this, &ProfileSettingsTab::save);
    for (QLineEdit* field : {m_name, m_legal_name, m_inn, m_address}) {
        connect(field, &QLineEdit::textEdited, this, [this] { m_edited = true; });
    }
    connect(m_tax, &QComboBox::activated, this, [this] { m_edited = true; });
    fill();
}

void ProfileSettingsTab::refresh() {
    if (!m_edited) {
        fill();
    }
}

void ProfileSettingsTab::fill() {
    const QString name = setting_text("profile_name");
    m_name->setText(name.isEmpty() ? kDefaultName : name);
    m_legal_name->setText(setting_text("org_legal_name"));
    m_inn->setText(setting_text("org_inn"));
    // A code the list lacks selects the first entry.
    m_tax->setCurrentIndex(std::max(0, m_tax->findData(setting_text("org_tax_system"))));
    m_address->setText(setting_text("org_settlement_address"));
}

void ProfileSettingsTab::save() {
    const QString name = m_name->text().trimmed();
    if (name.isEmpty()) {
        AppMessageBox::warning(this, kTitle, QStringLiteral("Укажите имя профиля."));
        return;
    }
    const InnCheck inn = check_inn(m_inn->text());
    if (inn.problem) {
        AppMessageBox::warning(this, kTitle, *inn.problem);
        return;
    }
    m_inn->setText(inn.digits);
    save_settings(this,
                  {{"profile_name", name.toStdString()},
                   {"org_legal_name", m_legal_name->text().trimmed().toStdString()},
                   {"org_inn", inn.digits.toStdString()},
                   {"org_tax_system", m_tax->currentData().toString().toStdString()},
                   {"org_settlement_address", m_address->text().trimmed().toStdString()}},
                  {m_save}, [this] {
                      m_edited = false;
                      AppMessageBox::information(this, kTitle, QStringLiteral("Сохранено."));
                  });
}

}  // namespace vendello::app
