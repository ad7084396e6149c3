/*
 * Shows a client's fields for editing and works out a JSON object of the differences. The dialog
 * keeps the record it was opened with as the baseline, and each call to changes() compares the
 * current field texts with it. Saving passes through try_accept(), which lets the dialog close as
 * accepted only with a name filled in. Nothing is sent from here: the caller takes the changes
 * after acceptance.
 */
#include "app/terminal/client_edit_dialog.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>
#include <string>

#include "app/ui/accessible_name.h"
#include "app/ui/dialog_frame.h"
#include "app/ui/message_box.h"

namespace vendello::app {

namespace {

const QString kTitle = QStringLiteral("Изменить клиента");

// A missing value and an empty one look the same in a field, so both become an empty text.
QString shown(const std::optional<std::string>& value) {
    return QString::fromStdString(value.value_or(""));
}

// An emptied field is sent as null, so nothing of it is kept.
void note_change(nlohmann::json& changes, const char* field,
                 const std::optional<std::string>& before, const QString& after) {
    // Comparing the displayed forms keeps a field that was null and is still empty out of the
    // changes, instead of reporting null again.
    if (after == shown(before)) {
        return;
    }
    if (after.isEmpty()) {
        changes[field] = nullptr;
    } else {
        changes[field] = after.toStdString();
    }
}

}  // namespace

nlohmann::json client_changes(const backend::ClientOut& before, const ClientForm& after) {
    // Starts as an explicit object because a default-constructed json is null, and an unchanged
    // form must give {}. For example, clearing the note "VIP" and leaving the rest alone gives
    // {"note": null}.
    nlohmann::json changes = nlohmann::json::object();
    // The name has no null form, so it bypasses note_change(); an empty one would go out as "",
    // which try_accept() prevents for the dialog.
    if (after.name != QString::fromStdString(before.name)) {
        changes["name"] = after.name.toStdString();
    }
    note_change(changes, "phone", before.phone, after.phone);
    note_change(changes, "email", before.email, after.email);
    note_change(changes, "note", before.note, after.note);
    return changes;
}

// The client is copied into m_client, so the baseline stays the same while the fields are edited.
ClientEditDialog::ClientEditDialog(const backend::ClientOut& client, QWidget* parent)
    : QDialog(parent), m_client(client) {
    QVBoxLayout* layout = build_dialog_frame(this, kTitle, QStringLiteral("clientEditDialog"));

    auto* form = new QFormLayout();
    form->setSpacing(10);
    m_name = new QLineEdit(QString::fromStdString(client.name), this);
    m_name->setObjectName(QStringLiteral("clientEditName"));
    m_name->setPlaceholderText(QStringLiteral("ФИО или название"));
    m_phone = new QLineEdit(shown(client.phone), this);
    m_phone->setObjectName(QStringLiteral("clientEditPhone"));
    m_phone->setPlaceholderText(QStringLiteral("+7 …"));
    m_email = new QLineEdit(shown(client.email), this);
    m_email->setObjectName(QStringLiteral("clientEditEmail"));
    m_email->setPlaceholderText(QStringLiteral("name@example.ru"));
    m_note = new QPlainTextEdit(shown(client.note), this);
    m_note->setObjectName(QStringLiteral("clientEditNote"));
    m_note->setPlaceholderText(QStringLiteral("Комментарий (необязательно)"));
    m_note->setFixedHeight(72);
    // Without this, Tab would type a tab character into the note and keep keyboard users from
    // moving on to the next widget.
    m_note->setTabChangesFocus(true);
    const std::pair<QString, QWidget*> rows[] = {{QStringLiteral("Имя *"), m_name},
                                                 {QStringLiteral("Телефон"), m_phone},
                                                 {QStringLiteral("E-mail"), m_email},
                                                 {QStringLiteral("Комментарий"), m_note}};
    for (const auto& [text, field] : rows) {
        auto* label = new QLabel(text, this);
        name_by_label(field, label);
        form->addRow(label, field);
    }
    layout->addLayout(form);

    auto* save = add_dialog_buttons(this, layout, QStringLiteral("Сохранить"), {},
                                    QStringLiteral("clientEditSave"));
    // Connected to try_accept() and not to accept(), so the name check runs before the dialog
    // closes.
    connect(save, &QPushButton::clicked, this, &ClientEditDialog::try_accept);

    m_name->setFocus();
}

ClientForm ClientEditDialog::form() const {
    return {m_name->text().trimmed(), m_phone->text().trimmed(), m_email->text().trimmed(),
            m_note->toPlainText().trimmed()};
}

void ClientEditDialog::try_accept() {
    // form() trims, so a name made only of blanks is refused as well.
    if (form().name.isEmpty()) {
        AppMessageBox::warning(this, kTitle, QStringLiteral("Введите имя клиента."));
        m_name->setFocus();
        return;
    }
    accept();
}

}  // namespace vendello::app
