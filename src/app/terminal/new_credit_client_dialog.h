#pragma once

// The short form for a client bought on credit: name and phone are required, a note is not.

#include <QDialog>

#include <nlohmann/json_fwd.hpp>

#include "app/terminal/client_form.h"

namespace vendello::app {

class NewCreditClientDialog : public QDialog {
    Q_OBJECT
public:
    explicit NewCreditClientDialog(QWidget* parent = nullptr);

    // Trimmed; the note may be empty, there is no e-mail.
    ClientForm form() const { return m_fields.values(); }
    // What creating the client sends: name, phone and note as above.
    nlohmann::json payload() const;

    QLineEdit* name_field() const { return m_fields.name; }
    QLineEdit* phone_field() const { return m_fields.phone; }
    QPlainTextEdit* note_field() const { return m_fields.note; }

    // "Создать": refuses an empty name or phone with a warning and focuses that field.
    void try_accept();

private:
    ClientFormFields m_fields;
};

}  // namespace vendello::app
