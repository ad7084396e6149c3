#pragma once

// The client fields both client dialogs show: the name, the phone, the e-mail where the dialog
// asks for it, and a note.

#include <QString>

class QDialog;
class QLineEdit;
class QPlainTextEdit;
class QVBoxLayout;

namespace vendello::app {

// The form's fields, trimmed.
struct ClientForm {
    QString name;
    QString phone;
    QString email;
    QString note;
};

// Object names are `prefix` followed by "Name", "Phone", "Email" and "Note".
struct ClientFormSetup {
    QString prefix;
    bool with_email = false;
    bool phone_required = false;
};

// The fields as built; the dialog owns them.
struct ClientFormFields {
    QLineEdit* name = nullptr;
    QLineEdit* phone = nullptr;
    // None when the dialog asks for no e-mail.
    QLineEdit* email = nullptr;
    QPlainTextEdit* note = nullptr;
    bool phone_required = false;

    ClientForm values() const;
    // Refuses an empty name, and an empty phone where it is required, with a warning titled
    // `title`, and focuses that field.
    bool check(const QString& title) const;
};

// Adds the fields under their labels to `layout`, filled with `shown`; the name takes the focus.
ClientFormFields add_client_form(QDialog* dialog, QVBoxLayout* layout, const ClientFormSetup& setup,
                                 const ClientForm& shown = {});

}  // namespace vendello::app
