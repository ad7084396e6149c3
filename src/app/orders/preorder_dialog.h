#pragma once

// The form that creates a preorder or edits one: title, status, client, phone, goods, the three
// amounts and the issue date.

#include <QDialog>

#include <optional>

#include <nlohmann/json.hpp>

#include "app/orders/task_texts.h"

class QComboBox;
class QLineEdit;

namespace vendello::app {

class CountField;

class PreorderDialog : public QDialog {
    Q_OBJECT
public:
    explicit PreorderDialog(const std::optional<PreorderItem>& item, QWidget* parent = nullptr);

    // The full body: an edit replaces every field.
    nlohmann::json payload() const;
    // Checks the title, then accepts.
    void try_accept();

    QLineEdit* title_field() const { return m_title; }
    QComboBox* status_field() const { return m_status; }
    CountField* total_field() const { return m_total; }
    CountField* prepaid_field() const { return m_prepaid; }

private:
    QLineEdit* m_title;
    QComboBox* m_status;
    QLineEdit* m_client;
    QLineEdit* m_phone;
    QLineEdit* m_product;
    CountField* m_total;
    CountField* m_prepaid;
    CountField* m_paid;
    QLineEdit* m_issue;
};

}  // namespace vendello::app
