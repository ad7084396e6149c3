#pragma once

// One employee's salary: the history of payments and a new payment. After acceptance
// `payload()` is the payment's request body.

#include <QDialog>

#include <vector>

#include "app/api/api_client.h"
#include "backend/wire/expense_records.h"
#include "backend/wire/money_records.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;

namespace vendello::app {

class NumberField;

// What the dialog shows of the history: the payments, or why they could not be read.
struct SalaryHistory {
    std::vector<backend::SalaryPaymentOut> payments;
    QString error;
};

// The amount offered for a new payment: what is left to pay, nothing once the month is
// overpaid, the monthly salary when the balance is settled to the kopeck.
double salary_preset(const backend::SalaryEmployeeOut& employee);

class SalaryPayDialog : public QDialog {
    Q_OBJECT
public:
    SalaryPayDialog(const backend::SalaryEmployeeOut& employee, const SalaryHistory& history,
                    const std::vector<backend::AccountOut>& accounts, QWidget* parent = nullptr);

    NumberField* amount_field() const { return m_amount; }
    QComboBox* account_field() const { return m_account; }
    QLineEdit* comment_field() const { return m_comment; }
    QTableView* history_table() const { return m_history; }

    void try_accept();
    Json payload() const;

private:
    std::int64_t m_employee_id;
    QTableView* m_history;
    NumberField* m_amount;
    QComboBox* m_account;
    QLineEdit* m_comment;
};

}  // namespace vendello::app
