#pragma once

// The dialogs of the staff tab: an employee to add or change, and a fine. Each sends its own
// request and stays open on a refusal, so what was typed is not lost.

#include <QDialog>

#include <optional>

#include "app/api/api_client.h"
#include "backend/wire/expense_records.h"

class QLineEdit;
class QPushButton;

namespace vendello::app {

class CountField;
class NumberField;

class StaffEmployeeDialog : public QDialog {
    Q_OBJECT
public:
    // A new employee without `employee`, else that one to change.
    explicit StaffEmployeeDialog(std::optional<backend::EmployeeOut> employee = std::nullopt,
                                 QWidget* parent = nullptr);

    QLineEdit* name_field() const { return m_name; }
    QLineEdit* email_field() const { return m_email; }
    QLineEdit* position_field() const { return m_position; }
    NumberField* salary_field() const { return m_salary; }
    CountField* pay_day_field() const { return m_pay_day; }

    // A cleared e-mail is sent as "", which clears it (null would keep the stored one).
    Json payload() const;
    void try_accept();

private:
    std::optional<backend::EmployeeOut> m_employee;
    QLineEdit* m_name;
    QLineEdit* m_email;
    QLineEdit* m_position;
    NumberField* m_salary;
    CountField* m_pay_day;
    QPushButton* m_ok;
};

class StaffFineDialog : public QDialog {
    Q_OBJECT
public:
    explicit StaffFineDialog(const backend::EmployeeOut& employee, QWidget* parent = nullptr);

    NumberField* amount_field() const { return m_amount; }
    QLineEdit* title_field() const { return m_title; }
    void try_accept();

private:
    std::int64_t m_employee_id;
    NumberField* m_amount;
    QLineEdit* m_title;
    QPushButton* m_ok;
};

}  // namespace vendello::app
