#include "app/money/salary_table_model.h"

#include "app/money/expense_texts.h"
#include "app/ui/money_text.h"

namespace vendello::app {

namespace {

const char* const kHeaders[] = {"СОТРУДНИК", "МЕСЯЧНАЯ ЗАРПЛАТА", "ОСТАТОК К ВЫПЛАТЕ",
                                "ПОСЛЕДНЯЯ ВЫПЛАТА", "СЛЕДУЮЩАЯ ВЫПЛАТА"};

}  // namespace

SalaryTableModel::SalaryTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void SalaryTableModel::set_employees(std::vector<backend::SalaryEmployeeOut> employees) {
    beginResetModel();
    m_employees = std::move(employees);
    endResetModel();
}

std::vector<std::pair<QString, CellLine>> SalaryTableModel::lines(int row, int column) const {
    const auto& e = m_employees[static_cast<std::size_t>(row)];
    std::vector<std::pair<QString, CellLine>> out;
    switch (column) {
        case employee:
            out.emplace_back(QString::fromStdString(e.name), CellLine::strong);
            if (const QString email = QString::fromStdString(e.email.value_or(""));
                !email.isEmpty()) {
                out.emplace_back(email, CellLine::muted);
            }
            for (const auto& fine : e.fines) {
                out.emplace_back(QStringLiteral("Штрафы: -%1").arg(money_text(fine.amount)),
                                 CellLine::badge);
            }
            break;
        case salary:
            out.emplace_back(money_text(e.monthly_salary), CellLine::plain);
            break;
        case rest:
            if (e.is_overpay) {
                out.emplace_back(signed_money_text(e.balance), CellLine::overpay);
                out.emplace_back(QStringLiteral("переплата"), CellLine::overpay);
            } else {
                out.emplace_back(signed_money_text(e.balance), CellLine::strong);
            }
            if (!e.balance_detail.empty()) {
                out.emplace_back(QString::fromStdString(e.balance_detail)
                                     .replace(QStringLiteral(" · "), QStringLiteral("\n")),
                                 CellLine::muted);
            }
            break;
        case last_payment:
            if (e.last_payment_at) {
                out.emplace_back(expense_moment_text(*e.last_payment_at), CellLine::plain);
                out.emplace_back(money_text(e.last_payment_amount.value_or(0)), CellLine::plain);
            } else {
                out.emplace_back(QStringLiteral("Нет данных"), CellLine::muted);
            }
            break;
        default:
            out.emplace_back(expense_date_text(e.next_payment_date), CellLine::plain);
            out.emplace_back(QStringLiteral("Число выплат: %1").arg(e.pay_day), CellLine::plain);
            break;
    }
    return out;
}

int SalaryTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_employees.size());
}

int SalaryTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : column_count;
}

QVariant SalaryTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    if (role == LinesRole) {
        QVariantList out;
        for (const auto& [text, look] : lines(index.row(), index.column())) {
            out.append(QVariant(QVariantList{text, static_cast<int>(look)}));
        }
        return out;
    }
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
        QStringList texts;
        for (const auto& line : lines(index.row(), index.column())) {
            texts << line.first;
        }
        return texts.join(QLatin1Char('\n'));
    }
    if (role == Qt::ToolTipRole && index.column() == employee) {
        return QStringLiteral("Выплатить зарплату");
    }
    return {};
}

QVariant SalaryTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= column_count) {
        return {};
    }
    // Headings stand over their cells' lines, which start at the left.
    if (role == Qt::TextAlignmentRole) {
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    }
    return role == Qt::DisplayRole ? QVariant(QString::fromUtf8(kHeaders[section])) : QVariant();
}

}  // namespace vendello::app
