// The balance page's account actions: a new account, a top-up or write-off, hiding, transfers.
#include <cmath>

#include "app/api/call_runner.h"
#include "app/api/money_api.h"
#include "app/money/account_dialogs.h"
#include "app/money/balance_panel.h"
#include "app/ui/dialog_runner.h"
#include "app/ui/message_box.h"
#include "app/ui/money_text.h"
#include "backend/wire/value_text.h"

namespace vendello::app {

void BalancePanel::write(const QString& key, std::function<void(ApiClient&)> work,
                         const QString& failure, const QString& success) {
    call_runner().run<bool>(this, key,
                            {.work =
                                 [work = std::move(work)](ApiClient& api) {
                                     work(api);
                                     return true;
                                 },
                             .done =
                                 [this, success](bool) {
                                     refresh();
                                     if (!success.isEmpty()) {
                                         AppMessageBox::information(this, kTitle, success);
                                     }
                                 },
                             .failed =
                                 [this, failure](const QString& error) {
                                     AppMessageBox::warning(this, kTitle,
                                                            failure + QLatin1Char('\n') + error);
                                 },
                             .busy = {m_create, m_transfer, m_cards_host, m_debtors}});
}

void BalancePanel::create_account() {
    CreateAccountDialog dialog(this);
    if (run_dialog(dialog) != QDialog::Accepted) {
        return;
    }
    write(
        QStringLiteral("create"),
        [payload = dialog.payload()](ApiClient& api) { MoneyApi(api).create_account(payload); },
        QStringLiteral("Не удалось создать счёт:"));
}

void BalancePanel::adjust_account(std::int64_t account_id, const QString& sign) {
    const backend::AccountOut* account = find_account(account_id);
    if (!account) {
        return;
    }
    AdjustAccountDialog dialog(*account, sign == QLatin1String("+"), this);
    if (run_dialog(dialog) != QDialog::Accepted) {
        return;
    }
    write(
        QStringLiteral("adjust"),
        [account_id, amount = dialog.signed_amount(), comment = dialog.comment().toStdString()](
            ApiClient& api) { MoneyApi(api).adjust_account(account_id, amount, comment); },
        QStringLiteral("Не удалось изменить баланс:"));
}

void BalancePanel::hide_account(std::int64_t account_id) {
    const backend::AccountOut* account = find_account(account_id);
    if (!account) {
        return;
    }
    if (std::abs(account->balance) > backend::kMoneyTolerance) {
        // Its money would silently drop out of the totals, and a hidden account never returns.
        AppMessageBox::warning(
            this, QStringLiteral("Удалить счёт"),
            QStringLiteral("На счёте «%1» %2. Сначала переведите деньги на другой счёт.")
                .arg(QString::fromStdString(account->name), signed_money_text(account->balance)));
        return;
    }
    if (AppMessageBox::question(this, QStringLiteral("Удалить счёт"),
                                QStringLiteral("Скрыть этот счёт? Операции по нему останутся в "
                                               "истории.")) != AppMessageBox::Yes) {
        return;
    }
    write(
        QStringLiteral("hide"),
        [account_id](ApiClient& api) { MoneyApi(api).delete_account(account_id); },
        QStringLiteral("Не удалось удалить:"));
}

void BalancePanel::transfer() {
    if (m_accounts.size() < 2) {
        AppMessageBox::information(
            this, QStringLiteral("Перевод"),
            QStringLiteral("Для перевода нужно минимум 2 счёта. Создайте ещё один счёт."));
        return;
    }
    TransferAccountsDialog dialog(m_accounts, this);
    if (run_dialog(dialog) != QDialog::Accepted) {
        return;
    }
    write(
        QStringLiteral("transfer"),
        [from = dialog.source_id(), to = dialog.target_id(),
         amount = dialog.amount_field()->value(),
         comment = dialog.comment_field()->text().trimmed().toStdString()](ApiClient& api) {
            MoneyApi(api).transfer_accounts(from, to, amount, comment);
        },
        QStringLiteral("Не удалось выполнить перевод:"),
        QStringLiteral("Перевод между счетами выполнен."));
}

}  // namespace vendello::app
