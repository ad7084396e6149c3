#pragma once

// The short form for a new client, bought on credit or added to the client list: name and
// phone are required, a note is not.

#include <QDialog>

#include <nlohmann/json_fwd.hpp>

#include "app/terminal/client_form.h"

namespace vendello::app {

class NewCreditClientDialog : public QDialog {
    Q_OBJECT
public:
    // Where the form was opened from: its hint speaks of the sale on credit only there.
    enum class Opened { for_credit_sale, from_client_list };

    explicit NewCreditClientDialog(QWidget* parent = nullptr,
                                   Opened opened = Opened::for_credit_sale);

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
