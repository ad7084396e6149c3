#pragma once

// The rows of one expense category as its tab lists them: purchases with their article and
// quantity, the other categories with their date.

#include <QAbstractTableModel>
#include <QStringList>

#include <vector>

#include "backend/wire/expense_records.h"

namespace vendello::app {

class ExpenseTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Purchases: name, SKU, amount, quantity. Dated: name, amount, date and time.
    enum class Layout { purchases, dated };

    ExpenseTableModel(Layout layout, QStringList headers, QObject* parent = nullptr);

    void set_expenses(std::vector<backend::ExpenseOut> expenses);
    void append(std::vector<backend::ExpenseOut> expenses);
    const std::vector<backend::ExpenseOut>& expenses() const { return m_expenses; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    QString text(const backend::ExpenseOut& expense, int column) const;
    QVariant alignment(int column) const;

    Layout m_layout;
    QStringList m_headers;
    std::vector<backend::ExpenseOut> m_expenses;
};

}  // namespace vendello::app
