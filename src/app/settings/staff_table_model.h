#pragma once

// The staff tab's employees, one row each, for both of its views: the table shows the columns,
// the card view paints a card from the row's texts.

#include <QAbstractTableModel>

#include <vector>

#include "backend/wire/expense_records.h"

namespace vendello::app {

class StaffTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { number, name, email, position, salary, pay_day, actions, column_count };

    explicit StaffTableModel(QObject* parent = nullptr);

    void set_employees(std::vector<backend::EmployeeOut> employees);
    const std::vector<backend::EmployeeOut>& employees() const { return m_employees; }
    const backend::EmployeeOut& employee(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    std::vector<backend::EmployeeOut> m_employees;
};

// "Сотрудник" for an employee without a position.
QString staff_position(const backend::EmployeeOut& employee);
// "-{fines}" when the employee has fines, else empty.
QString staff_fines(const backend::EmployeeOut& employee);

}  // namespace vendello::app
