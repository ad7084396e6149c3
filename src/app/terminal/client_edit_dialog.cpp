#include "app/terminal/client_edit_dialog.h"

#include <QPushButton>
#include <QVBoxLayout>

#include <optional>
#include <string>

#include "app/ui/dialog_frame.h"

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

ClientEditDialog::ClientEditDialog(const backend::ClientOut& client, QWidget* parent)
    : QDialog(parent), m_client(client) {
    QVBoxLayout* layout = build_dialog_frame(this, kTitle, QStringLiteral("clientEditDialog"));
    m_fields =
        add_client_form(this, layout, {.prefix = QStringLiteral("clientEdit"), .with_email = true},
                        {QString::fromStdString(client.name), shown(client.phone),
                         shown(client.email), shown(client.note)});
    auto* save = add_dialog_buttons(this, layout, QStringLiteral("Сохранить"), {},
                                    QStringLiteral("clientEditSave"));
    connect(save, &QPushButton::clicked, this, &ClientEditDialog::try_accept);
}

ClientForm ClientEditDialog::form() const {
    return m_fields.values();
}

void ClientEditDialog::try_accept() {
    if (m_fields.check(kTitle)) {
        accept();
    }
}

}  // namespace vendello::app
