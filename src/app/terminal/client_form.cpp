#include "app/terminal/client_form.h"

#include <QDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <utility>
#include <vector>

#include "app/ui/accessible_name.h"
#include "app/ui/message_box.h"
#include "app/ui/text_limits.h"

namespace vendello::app {

namespace {

QLineEdit* line_field(const QString& text, const QString& name, const QString& placeholder,
                      QDialog* dialog) {
    auto* field = new QLineEdit(text, dialog);
    field->setObjectName(name);
    field->setPlaceholderText(placeholder);
    return field;
}

}  // namespace

ClientForm ClientFormFields::values() const {
    return {name->text().trimmed(), phone->text().trimmed(),
            email ? email->text().trimmed() : QString(), note->toPlainText().trimmed()};
}

bool ClientFormFields::check(const QString& title) const {
    const ClientForm form = values();
    const auto refuse = [&title](QLineEdit* field, const QString& warning) {
        AppMessageBox::warning(field->window(), title, warning);
        field->setFocus();
        return false;
    };
    if (form.name.isEmpty()) {
        return refuse(name, QStringLiteral("Введите имя клиента."));
    }
    if (phone_required && form.phone.isEmpty()) {
        return refuse(phone, QStringLiteral("Введите номер телефона."));
    }
    return true;
}

ClientFormFields add_client_form(QDialog* dialog, QVBoxLayout* layout, const ClientFormSetup& setup,
                                 const ClientForm& shown) {
    ClientFormFields fields;
    fields.phone_required = setup.phone_required;
    fields.name = line_field(shown.name, setup.prefix + QStringLiteral("Name"),
                             QStringLiteral("ФИО или название"), dialog);
    fields.phone = line_field(shown.phone, setup.prefix + QStringLiteral("Phone"),
                              QStringLiteral("+7 …"), dialog);
    if (setup.with_email) {
        fields.email = line_field(shown.email, setup.prefix + QStringLiteral("Email"),
                                  QStringLiteral("name@example.ru"), dialog);
    }
    limit_to_name(fields.name);
    limit_to_code(fields.phone);
    if (fields.email) {
        limit_to_name(fields.email);
    }
    fields.note = new QPlainTextEdit(shown.note, dialog);
    limit_to_text(fields.note);
    fields.note->setObjectName(setup.prefix + QStringLiteral("Note"));
    fields.note->setPlaceholderText(QStringLiteral("Комментарий (необязательно)"));
    fields.note->setFixedHeight(72);
    fields.note->setTabChangesFocus(true);

    std::vector<std::pair<QString, QWidget*>> rows = {
        {QStringLiteral("Имя *"), fields.name},
        {setup.phone_required ? QStringLiteral("Телефон *") : QStringLiteral("Телефон"),
         fields.phone}};
    if (fields.email) {
        rows.emplace_back(QStringLiteral("E-mail"), fields.email);
    }
    rows.emplace_back(QStringLiteral("Комментарий"), fields.note);
    auto* form = new QFormLayout();
    form->setSpacing(10);
    for (const auto& [text, field] : rows) {
        auto* label = new QLabel(text, dialog);
        name_by_label(field, label);
        form->addRow(label, field);
    }
    layout->addLayout(form);
    fields.name->setFocus();
    return fields;
}

}  // namespace vendello::app
