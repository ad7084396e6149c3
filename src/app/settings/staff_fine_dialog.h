#pragma once

// A fine for an employee: an amount and a title. The dialog sends the fine itself and stays
// open on a refusal, so what was typed is not lost.

#include <QDialog>

#include <cstdint>

#include "backend/wire/expense_records.h"

class QLineEdit;
class QPushButton;

namespace vendello::app {

class NumberField;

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
