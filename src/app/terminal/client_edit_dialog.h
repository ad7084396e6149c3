#pragma once

// Editing a client: name, phone, e-mail and note. Only what the user changed is sent, so an edit
// never overwrites a field someone else changed meanwhile.

#include <QDialog>
#include <QString>

#include <nlohmann/json.hpp>

#include "app/terminal/client_form.h"
#include "backend/wire/money_records.h"

namespace vendello::app {

// The fields of `after` that differ from the client as loaded: the name as text; phone, e-mail
// and note as text, or null when emptied. An empty object when nothing changed.
nlohmann::json client_changes(const backend::ClientOut& before, const ClientForm& after);

class ClientEditDialog : public QDialog {
    Q_OBJECT
public:
    explicit ClientEditDialog(const backend::ClientOut& client, QWidget* parent = nullptr);

    ClientForm form() const;
    nlohmann::json changes() const { return client_changes(m_client, form()); }

    QLineEdit* name_field() const { return m_fields.name; }
    QLineEdit* phone_field() const { return m_fields.phone; }
    QLineEdit* email_field() const { return m_fields.email; }
    QPlainTextEdit* note_field() const { return m_fields.note; }

    // "Сохранить": refuses an empty name with a warning and focuses it.
    void try_accept();

private:
    backend::ClientOut m_client;
    ClientFormFields m_fields;
};

}  // namespace vendello::app
