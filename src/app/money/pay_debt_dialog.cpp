#include "app/money/pay_debt_dialog.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

#include "app/money/balance_texts.h"
#include "app/ui/accessible_name.h"
#include "app/ui/dialog_frame.h"
#include "app/ui/message_box.h"
#include "app/ui/money_text.h"
#include "backend/wire/value_text.h"

namespace vendello::app {

double owed(const backend::SaleOut& sale) {
    return sale.debt_remaining > backend::kMoneyTolerance ? sale.debt_remaining : 0.0;
}

namespace {

QString client_of(const backend::SaleOut& sale) {
    const QString name = QString::fromStdString(sale.client_name.value_or("")).trimmed();
    return name.isEmpty() ? QStringLiteral("клиент") : name;
}

}  // namespace

PayDebtDialog::PayDebtDialog(std::vector<backend::SaleOut> sales,
                             std::vector<backend::AccountOut> accounts, QWidget* parent)
    : QDialog(parent), m_sales(std::move(sales)) {
    const bool several = m_sales.size() > 1;
    auto* layout = build_dialog_frame(
        this, several ? QStringLiteral("Погашение долгов") : QStringLiteral("Погашение долга"),
        QStringLiteral("payDebtDialog"), 440, false);
    const backend::SaleOut& first = m_sales.front();
    add_dialog_heading(this, layout,
                       several ? QStringLiteral("%1 · %2 продаж")
                                     .arg(client_of(first))
                                     .arg(m_sales.size())
                               : QStringLiteral("Продажа #%1 · %2").arg(first.id).arg(client_of(first)));
    QStringList blocks;
    double rest = 0;
    for (const auto& sale : m_sales) {
        rest += owed(sale);
        const QString lines = long_items(sale);
        blocks << (several ? (lines.isEmpty() ? QStringLiteral("#%1 · без позиций").arg(sale.id)
                                              : QStringLiteral("#%1\n%2").arg(sale.id).arg(lines))
                           : lines);
    }
    layout->addWidget(make_muted_label(blocks.join(QStringLiteral("\n\n")), this));
    auto* rest_label = new QLabel(QStringLiteral("Остаток долга: %1").arg(money_text(rest)), this);
    rest_label->setObjectName(QStringLiteral("payDebtRest"));
    layout->addWidget(rest_label);

    auto* form = new QFormLayout();
    m_account = new QComboBox(this);
    for (const auto& account : accounts) {
        m_account->addItem(QStringLiteral("%1 (%2)").arg(
                               QString::fromStdString(account.name),
                               account.kind == "cash" ? QStringLiteral("наличные")
                                                      : QStringLiteral("безнал")),
                           QVariant::fromValue<qlonglong>(account.id));
    }
    if (accounts.empty()) {
        m_account->addItem(QStringLiteral("Нет счетов — создайте во вкладке «Баланс»"));
    }
    auto* account_label = new QLabel(QStringLiteral("Счёт зачисления *"), this);
    name_by_label(m_account, account_label);
    form->addRow(account_label, m_account);
    if (!several) {
        m_amount = new QDoubleSpinBox(this);
        m_amount->setDecimals(2);
        m_amount->setRange(0.01, std::max(0.01, rest));
        m_amount->setValue(rest);
        m_amount->setSuffix(QStringLiteral(" ₽"));
        m_amount->setSingleStep(100);
        auto* amount_label = new QLabel(QStringLiteral("Сумма погашения *"), this);
        name_by_label(m_amount, amount_label);
        form->addRow(amount_label, m_amount);
    }
    m_comment = new QLineEdit(this);
    m_comment->setPlaceholderText(QStringLiteral("Комментарий (необязательно)"));
    auto* comment_label = new QLabel(QStringLiteral("Комментарий"), this);
    name_by_label(m_comment, comment_label);
    form->addRow(comment_label, m_comment);
    layout->addLayout(form);
    auto* ok = add_dialog_buttons(this, layout, QStringLiteral("Погасить"));
    connect(ok, &QPushButton::clicked, this, &PayDebtDialog::try_accept);
}

void PayDebtDialog::try_accept() {
    if (!m_account->currentData().isValid()) {
        AppMessageBox::warning(this, QStringLiteral("Погашение"),
                               QStringLiteral("Выберите счёт зачисления."));
        return;
    }
    if (m_amount && m_amount->value() <= 0) {
        AppMessageBox::warning(this, QStringLiteral("Погашение"),
                               QStringLiteral("Введите сумму больше нуля."));
        return;
    }
    accept();
}

DebtPayment PayDebtDialog::payment() const {
    DebtPayment out;
    out.sales = m_sales;
    out.account_id = m_account->currentData().toLongLong();
    if (m_amount) {
        out.amount = m_amount->value();
    }
    out.comment = m_comment->text().trimmed();
    return out;
}

}  // namespace vendello::app
