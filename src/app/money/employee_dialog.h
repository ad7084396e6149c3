#pragma once

// A new employee: name, e-mail, monthly salary and pay day. The dialog sends the employee
// itself and stays open on a refusal, so what was typed is not lost.

#include <QDialog>

#include "app/api/api_client.h"

class QLineEdit;
class QPushButton;

namespace vendello::app {

class CountField;
class NumberField;

class EmployeeDialog : public QDialog {
    Q_OBJECT
public:
    explicit EmployeeDialog(QWidget* parent = nullptr);

    QLineEdit* name_field() const { return m_name; }
    QLineEdit* email_field() const { return m_email; }
    NumberField* salary_field() const { return m_salary; }
    CountField* pay_day_field() const { return m_pay_day; }

    // Checks the form and sends it; the dialog closes once the server has the employee.
    void try_accept();
    Json payload() const;

private:
    QLineEdit* m_name;
    QLineEdit* m_email;
    NumberField* m_salary;
    CountField* m_pay_day;
    QPushButton* m_ok;
};

}  // namespace vendello::app
