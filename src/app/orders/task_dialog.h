#pragma once

// The form that creates a task or edits one: title, status, client, phone, price, deadline,
// performer (one of the active employees) and description.

#include <QDialog>
#include <QStringList>

#include <optional>

#include <nlohmann/json.hpp>

#include "app/orders/task_texts.h"
#include "backend/wire/expense_records.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace vendello::app {

class CountField;

class TaskDialog : public QDialog {
    Q_OBJECT
public:
    TaskDialog(const std::optional<TaskItem>& task, const QStringList& performers,
               QWidget* parent = nullptr);

    // The body of create_task or update_task.
    nlohmann::json payload() const;
    // Checks the title and the performer, then accepts.
    void try_accept();

    QLineEdit* title_field() const { return m_title; }
    QComboBox* status_field() const { return m_status; }
    CountField* price_field() const { return m_price; }
    QComboBox* performer_field() const { return m_performer; }

private:
    QLineEdit* m_title;
    QComboBox* m_status;
    QLineEdit* m_client;
    QLineEdit* m_phone;
    CountField* m_price;
    QLineEdit* m_deadline;
    QComboBox* m_performer;
    QPlainTextEdit* m_description;
};

// The names of the employees not marked inactive, trimmed, without blanks and repeats, in the
// order given.
QStringList active_performers(const std::vector<backend::EmployeeOut>& employees);

}  // namespace vendello::app
