#pragma once

// The salary tab's table: one row per employee of the month's overview, each cell a stack of
// lines of their own look (the name, the e-mail, a fine badge, the overpayment in red).

#include <QAbstractTableModel>

#include <vector>

#include "backend/wire/expense_records.h"

namespace vendello::app {

// How a line of a salary cell is drawn.
enum class CellLine { strong, plain, muted, badge, overpay };

class SalaryTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { employee, salary, rest, last_payment, next_payment, column_count };
    // A QVariantList of lines, each a QVariantList {text, int(CellLine)}.
    static constexpr int LinesRole = Qt::UserRole + 1;

    explicit SalaryTableModel(QObject* parent = nullptr);

    void set_employees(std::vector<backend::SalaryEmployeeOut> employees);
    const std::vector<backend::SalaryEmployeeOut>& employees() const { return m_employees; }
    // The lines of one cell, as LinesRole gives them.
    std::vector<std::pair<QString, CellLine>> lines(int row, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    std::vector<backend::SalaryEmployeeOut> m_employees;
};

}  // namespace vendello::app
