// The balance page's debts: the operation card, the debtors, a client's debts and their payment,
// and the repayment history.
#include "app/api/call_runner.h"
#include "app/api/money_api.h"
#include "app/api/sales_api.h"
#include "app/money/balance_panel.h"
#include "app/money/balance_texts.h"
#include "app/money/debtors_dialog.h"
#include "app/money/journal_model.h"
#include "app/money/operation_detail_dialog.h"
#include "app/money/repayments_dialog.h"
#include "app/ui/dialog_runner.h"
#include "app/ui/message_box.h"
#include "app/ui/money_text.h"
#include "app/ui/widget_state.h"

namespace vendello::app {

void BalancePanel::open_operation(int row) {
    const backend::OperationOut* found = m_journal->operation_at(m_journal->index(row));
    if (!found) {
        return;
    }
    const backend::OperationOut op = *found;
    const auto sale_id = named_sale_id(QString::fromStdString(op.detail.value_or("")));
    call_runner().run<std::optional<backend::SaleOut>>(
        this, QStringLiteral("operation"),
        {.work = [sale_id](ApiClient& api) -> std::optional<backend::SaleOut> {
             if (!sale_id) {
                 return std::nullopt;
             }
             try {
                 return SalesApi(api).get_sale(*sale_id);
             } catch (const std::exception&) {
                 // A sale removed since: the card shows the operation alone.
                 return std::nullopt;
             }
         },
         .done =
             [this, op](std::optional<backend::SaleOut> sale) {
                 OperationDetailDialog dialog(op, sale, this);
                 if (run_dialog(dialog) == QDialog::Accepted && dialog.pay_requested() && sale) {
                     PayDebtDialog pay_dialog({*sale}, m_accounts, this);
                     if (run_dialog(pay_dialog) == QDialog::Accepted) {
                         pay(pay_dialog.payment(), false);
                     }
                 }
             }});
}

void BalancePanel::open_debtors() {
    set_state_property(m_debtors, "active", true);
    call_runner().run<std::vector<backend::DebtorOut>>(
        this, QStringLiteral("debtors"),
        {.work = [](ApiClient& api) { return MoneyApi(api).debtors(); },
         .done =
             [this](std::vector<backend::DebtorOut> debtors) {
                 m_debtors->setText(QStringLiteral("Должники  %1").arg(debtors.size()));
                 DebtorsDialog dialog(debtors, this);
                 if (run_dialog(dialog) == QDialog::Accepted && dialog.chosen_client()) {
                     choose_debtor(*dialog.chosen_client());
                 }
             },
         .failed =
             [this](const QString& error) {
                 AppMessageBox::warning(this, QStringLiteral("Должники"),
                                        QStringLiteral("Не удалось загрузить:\n%1").arg(error));
             },
         .busy = {m_debtors}});
}

namespace {

struct ClientDebts {
    backend::ClientOut client;
    std::vector<backend::SaleOut> sales;
    std::vector<backend::OperationOut> repayments;
};

}  // namespace

void BalancePanel::choose_debtor(std::int64_t client_id) {
    call_runner().run<ClientDebts>(
        this, QStringLiteral("client"),
        {.work =
             [client_id](ApiClient& api) {
                 ClientDebts out;
                 out.client = MoneyApi(api).client(client_id);
                 out.sales = SalesApi(api).credit_sales(client_id);
                 JournalQuery query;
                 query.repayments = true;
                 query.client_id = client_id;
                 out.repayments = MoneyApi(api).journal_page(query, 20);
                 return out;
             },
         .done =
             [this](ClientDebts debts) {
                 ClientDebtDialog dialog(debts.client, debts.sales, debts.repayments, this);
                 if (run_dialog(dialog) != QDialog::Accepted || dialog.chosen_sales().empty()) {
                     open_debtors();
                     return;
                 }
                 PayDebtDialog pay_dialog(dialog.chosen_sales(), m_accounts, this);
                 if (run_dialog(pay_dialog) == QDialog::Accepted) {
                     pay(pay_dialog.payment(), true);
                 } else {
                     open_debtors();
                 }
             },
         .failed =
             [this](const QString& error) {
                 AppMessageBox::warning(this, QStringLiteral("Должники"),
                                        QStringLiteral("Не удалось загрузить:\n%1").arg(error));
             }});
}

void BalancePanel::pay(const DebtPayment& payment, bool reopen_debtors) {
    struct Paid {
        int count = 0;
        backend::SaleOut last;
    };
    call_runner().run<Paid>(
        this, QStringLiteral("pay"),
        {.work =
             [payment](ApiClient& api) {
                 SalesApi sales(api);
                 Paid out;
                 // One by one: those paid before a failure stay paid.
                 for (const auto& sale : payment.sales) {
                     out.last = sales.pay_debt(sale.id, payment.account_id,
                                               payment.comment.toStdString(), payment.amount);
                     ++out.count;
                 }
                 return out;
             },
         .done =
             [this, reopen_debtors, several = payment.sales.size() > 1](Paid out) {
                 refresh();
                 QString text;
                 if (several) {
                     text = QStringLiteral("Погашено продаж: %1.").arg(out.count);
                 } else if (owed(out.last) <= 0) {
                     text =
                         QStringLiteral("Долг по продаже #%1 полностью погашен.").arg(out.last.id);
                 } else {
                     text = QStringLiteral("Частично погашено. Остаток: %1")
                                .arg(money_text(owed(out.last)));
                 }
                 AppMessageBox::information(this, QStringLiteral("Погашение"), text);
                 if (reopen_debtors) {
                     open_debtors();
                 }
             },
         .failed =
             [this](const QString& error) {
                 refresh();
                 AppMessageBox::warning(this, QStringLiteral("Погашение"),
                                        QStringLiteral("Не удалось погасить долг:\n%1").arg(error));
             },
         .busy = {m_debtors, m_journal_view}});
}

void BalancePanel::open_repayments() {
    RepaymentsDialog dialog(this);
    dialog.load_more();
    run_dialog(dialog);
}

}  // namespace vendello::app
