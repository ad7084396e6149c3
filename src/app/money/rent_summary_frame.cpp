#include "app/money/rent_summary_frame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/money/expense_texts.h"
#include "app/ui/fonts.h"
#include "app/ui/money_text.h"
#include "app/ui/styled_button.h"
#include "app/ui/widget_state.h"

namespace vendello::app {

namespace {

QLabel* add_figure(QHBoxLayout* row, const QString& caption, const QString& name, QWidget* parent) {
    auto* box = new QVBoxLayout();
    box->setSpacing(4);
    auto* label = new QLabel(caption, parent);
    set_style_class(label, "reportFieldLabel");
    box->addWidget(label);
    auto* value = new QLabel(QStringLiteral("—"), parent);
    value->setObjectName(name);
    value->setFont(font_head(15, QFont::Bold));
    box->addWidget(value);
    row->addLayout(box);
    return value;
}

}  // namespace

RentSummaryFrame::RentSummaryFrame(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("expenseSummary"));
    set_style_class(this, "expenseSummary");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(28);
    m_last = add_figure(row, QStringLiteral("ПОСЛЕДНЯЯ ОПЛАТА"), QStringLiteral("rentLastPayment"),
                        this);
    m_next =
        add_figure(row, QStringLiteral("СЛЕДУЮЩАЯ АРЕНДА"), QStringLiteral("rentNextDate"), this);
    row->addStretch(1);
    m_pay = styled_button(QStringLiteral("Оплатить аренду"), "primaryBtn", this,
                          QStringLiteral("rentPayBtn"));
    row->addWidget(m_pay, 0, Qt::AlignVCenter);
}

void RentSummaryFrame::show_summary(const backend::RentSummaryOut& summary) {
    m_last->setText(
        summary.last_payment_at
            ? QStringLiteral("%1\n%2").arg(expense_date_text(*summary.last_payment_at),
                                           money_text(summary.last_payment_amount.value_or(0)))
            : QStringLiteral("Нет данных"));
    m_next->setText(expense_date_text(summary.next_rent_date.value_or("")));
}

QString RentSummaryFrame::last_payment() const {
    return m_last->text();
}

QString RentSummaryFrame::next_rent() const {
    return m_next->text();
}

}  // namespace vendello::app
