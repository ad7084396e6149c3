#pragma once

// One expense category's list: a page of its rows, newest first, "Показать ещё" for the next
// page, and (where the tab has one) a footer with the server's total over the whole category.

#include <QWidget>

#include <cstdint>

#include "app/money/expense_table_model.h"
#include "backend/wire/money_period_records.h"

class QLabel;
class QPushButton;
class QTableView;
class QVBoxLayout;

namespace vendello::app {

class ExpenseListPage : public QWidget {
    Q_OBJECT
public:
    // Rows asked for at a time.
    static constexpr int kPageSize = 100;

    // `name` begins the object names of the page's parts ("charity": "charityTable", …).
    ExpenseListPage(const QString& name, const QString& category, ExpenseTableModel::Layout layout,
                    const QStringList& headers, bool footer, QWidget* parent = nullptr);

    const QString& category() const { return m_category; }
    // The first page and the category's count and total.
    void show_first(std::vector<backend::ExpenseOut> rows,
                    const backend::ExpenseSummaryOut& summary);
    void show_more();

    ExpenseTableModel* model() const { return m_model; }
    QTableView* table() const { return m_table; }
    QPushButton* more_button() const { return m_more; }
    QWidget* footer() const { return m_footer; }
    // The footer's total.
    QString total() const;
    // Where the tab puts what it shows above the table.
    QVBoxLayout* top() const { return m_top; }

private:
    void update_more();

    QString m_category;
    std::int64_t m_count = 0;
    // Bumped by each first page, so a later page asked for before a reload is dropped.
    int m_generation = 0;
    QVBoxLayout* m_top;
    ExpenseTableModel* m_model;
    QTableView* m_table;
    QPushButton* m_more;
    QWidget* m_footer;
    QLabel* m_total;
};

}  // namespace vendello::app
