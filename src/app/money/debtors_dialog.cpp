#include "app/money/debtors_dialog.h"

#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/money/balance_texts.h"
#include "app/money/pay_debt_dialog.h"
#include "app/ui/accessible_name.h"
#include "app/ui/dialog_frame.h"
#include "app/ui/fonts.h"
#include "app/ui/money_text.h"
#include "app/ui/styled_button.h"
#include "app/ui/widget_state.h"
#include "backend/wire/value_text.h"

namespace vendello::app {

namespace {

QString or_dash(const std::optional<std::string>& text) {
    const QString value = QString::fromStdString(text.value_or("")).trimmed();
    return value.isEmpty() ? QStringLiteral("—") : value;
}

}  // namespace

DebtorsDialog::DebtorsDialog(const std::vector<backend::DebtorOut>& debtors, QWidget* parent)
    : QDialog(parent) {
    auto* layout =
        build_dialog_frame(this, QStringLiteral("Должники"), QStringLiteral("debtorsDialog"), 480);
    setMinimumHeight(360);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("debtorsList"));
    m_list->setAccessibleName(QStringLiteral("Должники"));
    m_list->setSpacing(4);
    m_list->setWordWrap(true);
    for (const auto& debtor : debtors) {
        const QString name = QString::fromStdString(debtor.name).trimmed();
        QString text = (name.isEmpty() ? QStringLiteral("Без имени") : name) + QLatin1Char('\n') +
                       QStringLiteral("%1  ·  %2 продаж  ·  %3")
                           .arg(or_dash(debtor.phone))
                           .arg(debtor.sales_count)
                           .arg(money_text(debtor.debt));
        if (debtor.note && !debtor.note->empty()) {
            text += QLatin1Char('\n') + QString::fromStdString(*debtor.note);
        }
        m_list->addItem(text);
        m_clients.push_back(debtor.client_id);
    }
    if (debtors.empty()) {
        layout->addWidget(make_muted_label(QStringLiteral("Должников пока нет."), this));
        m_list->hide();
    }
    layout->addWidget(m_list, 1);
    connect(m_list, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { choose(m_list->row(item)); });
    auto* close = styled_button(QStringLiteral("Закрыть"), "secondaryBtn", this);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(close, 0, Qt::AlignRight);
}

void DebtorsDialog::choose(int row) {
    if (row < 0 || row >= static_cast<int>(m_clients.size())) {
        return;
    }
    m_chosen = m_clients[static_cast<std::size_t>(row)];
    accept();
}

QString repayment_text(const backend::OperationOut& op, const QString& who) {
    const QString when = stamp_moment(op.created_at).toString(QStringLiteral("dd.MM.yyyy HH:mm"));
    const auto sale = named_sale_id(QString::fromStdString(op.detail.value_or("")));
    QString head = when;
    if (!who.isEmpty()) {
        head += QStringLiteral(" · ") + who;
    }
    head += sale ? QStringLiteral(" · продажа #%1").arg(*sale)
                 : (who.isEmpty() ? QStringLiteral(" · —") : QString());
    const QString title =
        op.title.empty() ? QStringLiteral("Погашение долга") : QString::fromStdString(op.title);
    return head + QLatin1Char('\n') +
           QStringLiteral("%1 · %2 · %3").arg(title, money_text(op.amount), or_dash(op.account_name));
}

ClientDebtDialog::ClientDebtDialog(const backend::ClientOut& client,
                                   std::vector<backend::SaleOut> sales,
                                   const std::vector<backend::OperationOut>& repayments,
                                   QWidget* parent)
    : QDialog(parent), m_sales(std::move(sales)) {
    const QString name = QString::fromStdString(client.name);
    auto* layout = build_dialog_frame(this, name, QStringLiteral("clientDebtDialog"), 460);
    double debt = 0;
    for (const auto& sale : m_sales) {
        debt += owed(sale);
    }
    auto* rows = new QFormLayout();
    rows->addRow(QStringLiteral("Клиент"), new QLabel(name, this));
    rows->addRow(QStringLiteral("Телефон"), new QLabel(or_dash(client.phone), this));
    if (client.note && !client.note->empty()) {
        rows->addRow(QStringLiteral("Комментарий"),
                     new QLabel(QString::fromStdString(*client.note), this));
    }
    auto* debt_label = new QLabel(money_text(debt), this);
    debt_label->setObjectName(QStringLiteral("clientDebtTotal"));
    rows->addRow(QStringLiteral("Сумма долга"), debt_label);
    rows->addRow(QStringLiteral("Продаж в долг"), new QLabel(QString::number(m_sales.size()), this));
    layout->addLayout(rows);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* content = new QWidget(scroll);
    auto* list = new QVBoxLayout(content);
    list->setContentsMargins(0, 0, 0, 0);
    auto* sales_title = new QLabel(QStringLiteral("Продажи"), content);
    sales_title->setFont(font_head(13, QFont::Bold));
    list->addWidget(sales_title);
    for (const auto& sale : m_sales) {
        auto* row = new QFrame(content);
        row->setObjectName(QStringLiteral("debtSaleRow"));
        set_style_class(row, "debtSaleRow");
        auto* line = new QHBoxLayout(row);
        const QString items = short_items(sale);
        const double rest = owed(sale);
        const QString rest_text = sale.total - rest > backend::kMoneyTolerance
                                      ? QStringLiteral("Остаток %1 из %2")
                                            .arg(money_text(rest), money_text(sale.total))
                                      : money_text(rest);
        auto* text = new QLabel(QStringLiteral("#%1  %2\n%3\n%4")
                                    .arg(sale.id)
                                    .arg(QString::fromStdString(sale.created_at),
                                         items.isEmpty() ? QStringLiteral("Без позиций") : items,
                                         rest_text),
                                row);
        text->setWordWrap(true);
        line->addWidget(text, 1);
        auto* pay = styled_button(QStringLiteral("Погасить"), "primaryBtn", row,
                                  QStringLiteral("debtSalePayBtn"));
        pay->setFixedHeight(36);
        const std::int64_t id = sale.id;
        connect(pay, &QPushButton::clicked, this, [this, id] { pay_sale(id); });
        line->addWidget(pay);
        list->addWidget(row);
    }
    auto* history_title = new QLabel(QStringLiteral("История погашений"), content);
    history_title->setFont(font_head(13, QFont::Bold));
    list->addWidget(history_title);
    for (const auto& op : repayments) {
        auto* row = new QLabel(repayment_text(op), content);
        row->setObjectName(QStringLiteral("debtRepaymentRow"));
        set_style_class(row, "dialogMuted");
        list->addWidget(row);
    }
    if (repayments.empty()) {
        list->addWidget(make_muted_label(QStringLiteral("Погашений пока нет."), content));
    }
    list->addStretch(1);
    scroll->setWidget(content);
    layout->addWidget(scroll, 1);

    auto* buttons = new QHBoxLayout();
    auto* all = styled_button(QStringLiteral("Погасить всё"), "outlineBtn", this,
                              QStringLiteral("debtPayAllBtn"));
    all->setEnabled(!m_sales.empty());
    connect(all, &QPushButton::clicked, this, &ClientDebtDialog::pay_all);
    buttons->addWidget(all);
    buttons->addStretch(1);
    auto* close = styled_button(QStringLiteral("Закрыть"), "secondaryBtn", this);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    resize(520, 600);
}

void ClientDebtDialog::pay_sale(std::int64_t sale_id) {
    for (const auto& sale : m_sales) {
        if (sale.id == sale_id) {
            m_chosen = {sale};
            accept();
            return;
        }
    }
}

void ClientDebtDialog::pay_all() {
    m_chosen = m_sales;
    accept();
}

}  // namespace vendello::app
