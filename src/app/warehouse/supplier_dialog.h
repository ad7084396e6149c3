#pragma once

// The supplier form: a new supplier without a record, an edit of the given one with it.

#include <QDialog>

#include <nlohmann/json_fwd.hpp>

#include <optional>

#include "backend/wire/supply_records.h"

class QLineEdit;

namespace vendello::app {

class SupplierDialog : public QDialog {
    Q_OBJECT
public:
    explicit SupplierDialog(QWidget* parent = nullptr,
                            const std::optional<backend::SupplierOut>& supplier = std::nullopt);

    // Name, contact, phone, e-mail and note, each trimmed and each sent (empty too).
    nlohmann::json payload() const;

    QLineEdit* name_field() const { return m_name; }
    QLineEdit* contact_field() const { return m_contact; }
    QLineEdit* phone_field() const { return m_phone; }
    QLineEdit* email_field() const { return m_email; }
    QLineEdit* note_field() const { return m_note; }

    // "Сохранить": an empty name is refused with a warning and the form stays open.
    void try_accept();

private:
    QLineEdit* m_name;
    QLineEdit* m_contact;
    QLineEdit* m_phone;
    QLineEdit* m_email;
    QLineEdit* m_note;
};

}  // namespace vendello::app
