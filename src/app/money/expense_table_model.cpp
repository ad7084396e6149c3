#include "app/money/expense_table_model.h"

#include "app/money/expense_texts.h"
#include "app/terminal/receipt.h"
#include "app/ui/money_text.h"

namespace vendello::app {

ExpenseTableModel::ExpenseTableModel(Layout layout, QStringList headers, QObject* parent)
    : QAbstractTableModel(parent), m_layout(layout), m_headers(std::move(headers)) {}

void ExpenseTableModel::set_expenses(std::vector<backend::ExpenseOut> expenses) {
    beginResetModel();
    m_expenses = std::move(expenses);
    endResetModel();
}

void ExpenseTableModel::append(std::vector<backend::ExpenseOut> expenses) {
    if (expenses.empty()) {
        return;
    }
    const int first = rowCount();
    beginInsertRows({}, first, first + static_cast<int>(expenses.size()) - 1);
    for (auto& expense : expenses) {
        m_expenses.push_back(std::move(expense));
    }
    endInsertRows();
}

int ExpenseTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_expenses.size());
}

int ExpenseTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_headers.size());
}

QString ExpenseTableModel::text(const backend::ExpenseOut& expense, int column) const {
    if (column == 0) {
        return QString::fromStdString(expense.name);
    }
    if (m_layout == Layout::purchases) {
        switch (column) {
            case 1: {
                const QString sku = QString::fromStdString(expense.sku.value_or("")).trimmed();
                return sku.isEmpty() ? QStringLiteral("—") : sku;
            }
            case 2:
                return money_text(expense.amount);
            default:
                return quantity_text(expense.qty);
        }
    }
    return column == 1 ? money_text(expense.amount) : expense_moment_text(expense.created_at);
}

QVariant ExpenseTableModel::alignment(int column) const {
    const bool right = m_layout == Layout::purchases ? column >= 2 : column >= 1;
    return QVariant::fromValue(Qt::AlignVCenter | (right ? Qt::AlignRight : Qt::AlignLeft));
}

QVariant ExpenseTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const auto& expense = m_expenses[static_cast<std::size_t>(index.row())];
    if (role == Qt::DisplayRole) {
        return text(expense, index.column());
    }
    if (role == Qt::ToolTipRole && index.column() == 0) {
        return QString::fromStdString(expense.name);
    }
    if (role == Qt::TextAlignmentRole) {
        return alignment(index.column());
    }
    return {};
}

QVariant ExpenseTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) {
        return {};
    }
    // Headings stand over their figures.
    if (role == Qt::TextAlignmentRole) {
        return alignment(section);
    }
    return role == Qt::DisplayRole ? QVariant(m_headers.value(section)) : QVariant();
}

}  // namespace vendello::app
