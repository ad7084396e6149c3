#include "app/settings/staff_table_model.h"

#include "app/ui/money_text.h"

namespace vendello::app {

namespace {

const QString kDash = QStringLiteral("—");

}  // namespace

QString staff_position(const backend::EmployeeOut& employee) {
    return employee.position.empty() ? QStringLiteral("Сотрудник")
                                     : QString::fromStdString(employee.position);
}

QString staff_fines(const backend::EmployeeOut& employee) {
    return employee.fines_total > 0 ? QStringLiteral("-") + money_text(employee.fines_total)
                                    : QString();
}

StaffTableModel::StaffTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void StaffTableModel::set_employees(std::vector<backend::EmployeeOut> employees) {
    beginResetModel();
    m_employees = std::move(employees);
    endResetModel();
}

const backend::EmployeeOut& StaffTableModel::employee(int row) const {
    return m_employees.at(static_cast<std::size_t>(row));
}

int StaffTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_employees.size());
}

int StaffTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : column_count;
}

QVariant StaffTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole || index.row() >= rowCount()) {
        return {};
    }
    const backend::EmployeeOut& row = employee(index.row());
    switch (index.column()) {
        case number:
            return QStringLiteral("№%1").arg(row.id);
        case name:
            return QString::fromStdString(row.name);
        case email:
            return row.email && !row.email->empty() ? QString::fromStdString(*row.email) : kDash;
        case position:
            return staff_position(row);
        case salary: {
            QString text = money_text(row.monthly_salary);
            if (row.fines_total > 0) {
                text += QStringLiteral("  (штрафы %1)").arg(staff_fines(row));
            }
            return text;
        }
        case pay_day:
            return QStringLiteral("%1 числа").arg(row.pay_day);
        default:
            return {};
    }
}

QVariant StaffTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    static const QStringList titles{QStringLiteral("№"),
                                    QStringLiteral("ИМЯ"),
                                    QStringLiteral("EMAIL"),
                                    QStringLiteral("ДОЛЖНОСТЬ"),
                                    QStringLiteral("ЗАРПЛАТА"),
                                    QStringLiteral("ВЫПЛАТА"),
                                    QString()};
    return titles.value(section);
}

}  // namespace vendello::app
