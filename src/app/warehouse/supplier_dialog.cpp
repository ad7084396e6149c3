#include "app/warehouse/supplier_dialog.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include "app/ui/accessible_name.h"
#include "app/ui/dialog_frame.h"
#include "app/ui/message_box.h"
#include "app/ui/text_limits.h"
#include "app/warehouse/supplier_rules.h"

namespace vendello::app {

namespace {

// Without a value the text stays empty, so the placeholder shows. The object name is taken as
// Latin-1 and must stay plain ASCII.
QLineEdit* field(QWidget* parent, const char* name, const QString& placeholder,
                 const std::optional<std::string>& value) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setPlaceholderText(placeholder);
    if (value) {
        edit->setText(QString::fromStdString(*value));
    }
    return edit;
}

}  // namespace

SupplierDialog::SupplierDialog(QWidget* parent, const std::optional<backend::SupplierOut>& supplier)
    : QDialog(parent) {
    const QString title =
        supplier ? QStringLiteral("Редактировать поставщика") : QStringLiteral("Новый поставщик");
    QVBoxLayout* layout =
        build_dialog_frame(this, title, QStringLiteral("supplierDialog"), 420, true);
    layout->setContentsMargins(20, 18, 20, 18);
    layout->setSpacing(12);

    const auto value = [&supplier](auto member) -> std::optional<std::string> {
        return supplier ? (*supplier).*member : std::nullopt;
    };
    m_name = field(this, "supplierName", QStringLiteral("Название компании"),
                   supplier ? std::optional(supplier->name) : std::nullopt);
    m_contact = field(this, "supplierContact", QStringLiteral("Контактное лицо"),
                      value(&backend::SupplierOut::contact_name));
    m_phone =
        field(this, "supplierPhone", QStringLiteral("+7 …"), value(&backend::SupplierOut::phone));
    m_email = field(this, "supplierEmail", QStringLiteral("info@example.ru"),
                    value(&backend::SupplierOut::email));
    m_note = field(this, "supplierNote", QStringLiteral("Комментарий"),
                   value(&backend::SupplierOut::note));
    limit_to_name(m_name);
    limit_to_name(m_contact);
    limit_to_code(m_phone);
    limit_to_name(m_email);
    limit_to_text(m_note);

    auto* form = new QFormLayout();
    form->setSpacing(10);
    const std::pair<QString, QLineEdit*> rows[] = {{QStringLiteral("Название *"), m_name},
                                                   {QStringLiteral("Контакт"), m_contact},
                                                   {QStringLiteral("Телефон"), m_phone},
                                                   {QStringLiteral("Email"), m_email},
                                                   {QStringLiteral("Заметка"), m_note}};
    for (const auto& [text, edit] : rows) {
        auto* label = new QLabel(text, this);
        name_by_label(edit, label);
        form->addRow(label, edit);
    }
    layout->addLayout(form);

    auto* save = add_dialog_buttons(this, layout, QStringLiteral("Сохранить"), {},
                                    QStringLiteral("supplierSave"));
    connect(save, &QPushButton::clicked, this, &SupplierDialog::try_accept);
    m_name->setFocus();
}

// The braces fill SupplierDraft by position. All five members are QString, so a swapped pair would
// still compile and send a value under the wrong key.
nlohmann::json SupplierDialog::payload() const {
    return supplier_payload(
        {m_name->text(), m_contact->text(), m_phone->text(), m_email->text(), m_note->text()});
}

void SupplierDialog::try_accept() {
    // Trimmed just as the payload is, so a name of blanks alone is refused instead of being sent
    // as an empty one.
    if (m_name->text().trimmed().isEmpty()) {
        AppMessageBox::warning(this, QStringLiteral("Поставщик"),
                               QStringLiteral("Укажите название."));
        m_name->setFocus();
        return;
    }
    accept();
}

}  // namespace vendello::app
