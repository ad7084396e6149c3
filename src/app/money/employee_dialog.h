#pragma once

// An employee to add or change: name, e-mail, (on the staff tab) position, monthly salary and
// pay day. The dialog sends the employee itself and stays open on a refusal, so what was typed
// is not lost. The expenses page and the staff tab word it differently; the form says how.

#include <QDialog>

#include <optional>

#include "app/api/api_client.h"
#include "backend/wire/expense_records.h"

class QLineEdit;
class QPushButton;

namespace vendello::app {

class CountField;
class NumberField;

struct EmployeeForm {
    QString title;
    // The heading over the fields; the title when empty.
    QString heading;
    QString object_name;
    int min_width = 400;
    QString salary_label;
    QString ok_text;
    QString ok_name;
    // The title of the dialog's messages.
    QString message_title;
    bool with_position = false;
};

// "Добавить сотрудника" on the expenses page.
EmployeeForm expenses_employee_form();
// "Добавить сотрудника" / "Изменить сотрудника" on the staff tab, with the position.
EmployeeForm staff_employee_form(bool editing);

class EmployeeDialog : public QDialog {
    Q_OBJECT
public:
    // A new employee without `employee`, else that one to change.
    explicit EmployeeDialog(const EmployeeForm& form,
                            std::optional<backend::EmployeeOut> employee = std::nullopt,
                            QWidget* parent = nullptr);

    QLineEdit* name_field() const { return m_name; }
    QLineEdit* email_field() const { return m_email; }
    // Null unless the form has the position.
    QLineEdit* position_field() const { return m_position; }
    NumberField* salary_field() const { return m_salary; }
    CountField* pay_day_field() const { return m_pay_day; }

    // Checks the form and sends it; the dialog closes once the server has the employee.
    void try_accept();
    // A cleared e-mail of an employee being changed is sent as "", which clears it (null would
    // keep the stored one); a new employee without one is sent null.
    Json payload() const;

private:
    EmployeeForm m_form;
    std::optional<backend::EmployeeOut> m_employee;
    QLineEdit* m_name;
    QLineEdit* m_email;
    QLineEdit* m_position = nullptr;
    NumberField* m_salary;
    CountField* m_pay_day;
    QPushButton* m_ok;
};

}  // namespace vendello::app
