#pragma once

// The short form for a client bought on credit: name and phone are required, a note is not.

#include <QDialog>

#include <nlohmann/json_fwd.hpp>

class QLineEdit;
class QPlainTextEdit;

namespace vendello::app {

class NewCreditClientDialog : public QDialog {
    Q_OBJECT
public:
    explicit NewCreditClientDialog(QWidget* parent = nullptr);

    // Trimmed; the note may be empty.
    QString name() const;
    QString phone() const;
    QString note() const;
    // What creating the client sends: the three fields as above.
    nlohmann::json payload() const;

    QLineEdit* name_field() const { return m_name; }
    QLineEdit* phone_field() const { return m_phone; }
    QPlainTextEdit* note_field() const { return m_note; }

    // "Создать": refuses an empty name or phone with a warning and focuses that field.
    void try_accept();

private:
    QLineEdit* m_name;
    QLineEdit* m_phone;
    QPlainTextEdit* m_note;
};

}  // namespace vendello::app
