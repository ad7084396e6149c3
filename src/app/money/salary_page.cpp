#include "app/money/salary_page.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "app/money/salary_cell_delegate.h"
#include "app/money/salary_table_model.h"
#include "app/ui/accessible_name.h"
#include "app/ui/fonts.h"
#include "app/ui/list_table.h"
#include "app/ui/money_text.h"
#include "app/ui/widget_state.h"

namespace vendello::app {

SalaryPage::SalaryPage(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    m_model = new SalaryTableModel(this);
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("salaryTable"));
    set_style_class(m_table, "expenseTable");
    m_table->setModel(m_model);
    m_table->setItemDelegate(new SalaryCellDelegate(m_table));
    make_list_table(m_table, 130);
    // The delegate measures wrapped lines only when the view gives it the column's width.
    m_table->setWordWrap(true);
    m_table->setTextElideMode(Qt::ElideNone);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setFrameShape(QFrame::NoFrame);
    m_table->verticalHeader()->setMinimumSectionSize(SalaryCellDelegate::kMinRowHeight);
    auto* header = m_table->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setSectionResizeMode(SalaryTableModel::employee, QHeaderView::Stretch);
    header->setSectionResizeMode(SalaryTableModel::rest, QHeaderView::Stretch);
    header->setHighlightSections(false);
    name_table(m_table, QStringLiteral("Заработная плата"));
    connect(header, &QHeaderView::sectionResized, this, &SalaryPage::fit_rows);
    connect(m_table, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (index.column() == SalaryTableModel::employee) {
            emit pay_requested(index.row());
        }
    });
    layout->addWidget(m_table, 1);

    auto* bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("salaryFooter"));
    set_style_class(bar, "expenseFooter");
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(24);
    m_fund = new QLabel(bar);
    m_fund->setObjectName(QStringLiteral("salaryFund"));
    m_rest = new QLabel(bar);
    m_rest->setObjectName(QStringLiteral("salaryRestTotal"));
    for (QLabel* label : {m_fund, m_rest}) {
        label->setFont(font_head(13, QFont::Bold));
        row->addWidget(label);
    }
    row->addStretch(1);
    m_with_salary = new QLabel(bar);
    m_with_salary->setObjectName(QStringLiteral("salaryWithSalary"));
    set_style_class(m_with_salary, "dialogMuted");
    row->addWidget(m_with_salary);
    layout->addWidget(bar);
    show_overview({});
}

void SalaryPage::show_overview(backend::SalaryOverviewOut overview) {
    m_fund->setText(
        QStringLiteral("Итого (месячный фонд)  %1").arg(money_text(overview.monthly_fund)));
    m_rest->setText(signed_money_text(overview.balance_total));
    m_with_salary->setText(QStringLiteral("С зарплатой в карточке: %1 из %2")
                               .arg(overview.with_salary)
                               .arg(overview.total_employees));
    m_model->set_employees(std::move(overview.employees));
    fit_rows();
    // Column widths settle once the table is laid out; the rows follow them.
    QTimer::singleShot(0, this, &SalaryPage::fit_rows);
}

void SalaryPage::fit_rows() {
    m_table->resizeRowsToContents();
}

}  // namespace vendello::app
