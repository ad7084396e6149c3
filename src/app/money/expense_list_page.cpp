#include "app/money/expense_list_page.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "app/api/call_runner.h"
#include "app/api/staff_api.h"
#include "app/ui/accessible_name.h"
#include "app/ui/fonts.h"
#include "app/ui/list_table.h"
#include "app/ui/money_text.h"
#include "app/ui/styled_button.h"
#include "app/ui/widget_state.h"

namespace vendello::app {

namespace {

constexpr int kRowHeight = 48;

}  // namespace

ExpenseListPage::ExpenseListPage(const QString& name, const QString& category,
                                 ExpenseTableModel::Layout layout, const QStringList& headers,
                                 bool footer, QWidget* parent)
    : QWidget(parent), m_category(category) {
    setObjectName(name + QStringLiteral("Page"));
    auto* layout_box = new QVBoxLayout(this);
    layout_box->setContentsMargins(0, 0, 0, 0);
    layout_box->setSpacing(0);
    m_top = new QVBoxLayout();
    m_top->setContentsMargins(0, 0, 0, 0);
    layout_box->addLayout(m_top);

    m_model = new ExpenseTableModel(layout, headers, this);
    m_table = new QTableView(this);
    m_table->setObjectName(name + QStringLiteral("Table"));
    set_style_class(m_table, "expenseTable");
    m_table->setModel(m_model);
    make_list_table(m_table, kRowHeight);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setFrameShape(QFrame::NoFrame);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_table->horizontalHeader()->setHighlightSections(false);
    name_table(m_table, category);
    layout_box->addWidget(m_table, 1);

    m_more = styled_button(QStringLiteral("Показать ещё"), "secondaryBtn", this,
                           name + QStringLiteral("MoreBtn"));
    m_more->setAccessibleName(QStringLiteral("Показать ещё: %1").arg(category));
    m_more->hide();
    connect(m_more, &QPushButton::clicked, this, &ExpenseListPage::show_more);
    layout_box->addSpacing(8);
    layout_box->addWidget(m_more, 0, Qt::AlignHCenter);

    auto* bar = new QFrame(this);
    m_footer = bar;
    bar->setObjectName(name + QStringLiteral("Footer"));
    set_style_class(bar, "expenseFooter");
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(14, 12, 14, 12);
    auto* caption = new QLabel(QStringLiteral("Итого"), bar);
    caption->setFont(font_head(13, QFont::Bold));
    row->addWidget(caption);
    row->addStretch(1);
    m_total = new QLabel(money_text(0), bar);
    m_total->setObjectName(name + QStringLiteral("Total"));
    m_total->setFont(font_head(13, QFont::Bold));
    row->addWidget(m_total);
    layout_box->addSpacing(8);
    layout_box->addWidget(bar);
    bar->setVisible(footer);
}

void ExpenseListPage::show_first(std::vector<backend::ExpenseOut> rows,
                                 const backend::ExpenseSummaryOut& summary) {
    ++m_generation;
    m_count = summary.count;
    m_total->setText(money_text(summary.total));
    m_model->set_expenses(std::move(rows));
    update_more();
}

QString ExpenseListPage::total() const {
    return m_total->text();
}

void ExpenseListPage::show_more() {
    const auto& shown = m_model->expenses();
    if (shown.empty()) {
        return;
    }
    call_runner().run<std::vector<backend::ExpenseOut>>(
        this, QStringLiteral("more"),
        {.work =
             [category = m_category.toStdString(), last = shown.back().id](ApiClient& api) {
                 return StaffApi(api).expense_page(category, kPageSize, last);
             },
         .done =
             [this, generation = m_generation](std::vector<backend::ExpenseOut> rows) {
                 if (generation != m_generation) {
                     return;
                 }
                 if (rows.empty()) {
                     // Nothing older after all: the count was taken before a change.
                     m_count = m_model->rowCount();
                 }
                 m_model->append(std::move(rows));
                 update_more();
             },
         .busy = {m_more}});
}

void ExpenseListPage::update_more() {
    m_more->setVisible(static_cast<std::int64_t>(m_model->rowCount()) < m_count);
}

}  // namespace vendello::app
