/*
 * Fills a combo box with accounts and reads the chosen one back. The account id travels as the
 * item's data, so the caption can change freely.
 */
#include "app/warehouse/warehouse_accounts_combo.h"

#include <QComboBox>

#include "app/terminal/return_estimate.h"
#include "app/ui/money_text.h"

namespace vendello::app {

QString warehouse_account_entry(const backend::AccountOut& account) {
    return return_account_entry(account) + QStringLiteral(" · ") +
           signed_money_text(account.balance);
}

void fill_warehouse_accounts(QComboBox* combo, const std::vector<backend::AccountOut>& accounts) {
    combo->clear();
    for (const backend::AccountOut& account : accounts) {
        combo->addItem(warehouse_account_entry(account), QVariant::fromValue<qint64>(account.id));
    }
    if (accounts.empty()) {
        combo->addItem(QStringLiteral("Нет счетов — создайте во вкладке «Баланс»"));
    }
}

std::optional<std::int64_t> chosen_account(const QComboBox* combo) {
    const QVariant data = combo->currentData();
    // The no-accounts entry was added without data, and an empty combo has none either; both give
    // an invalid variant and so no account.
    if (!data.isValid()) {
        return std::nullopt;
    }
    return data.toLongLong();
}

}  // namespace vendello::app
