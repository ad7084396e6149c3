#pragma once

// The salary tab: the month's overview per employee and the footer with the month's fund, the
// total left to pay and how many employees have a salary set. Pressing an employee asks to pay.

#include <QWidget>

#include "backend/wire/expense_records.h"

class QLabel;
class QTableView;

namespace vendello::app {

class SalaryTableModel;

class SalaryPage : public QWidget {
    Q_OBJECT
public:
    explicit SalaryPage(QWidget* parent = nullptr);

    void show_overview(backend::SalaryOverviewOut overview);
    SalaryTableModel* model() const { return m_model; }
    QTableView* table() const { return m_table; }

signals:
    // The employee of this row of the model was pressed.
    void pay_requested(int row);

private:
    void fit_rows();

    SalaryTableModel* m_model;
    QTableView* m_table;
    QLabel* m_fund;
    QLabel* m_rest;
    QLabel* m_with_salary;
};

}  // namespace vendello::app
