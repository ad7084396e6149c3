/*
 * Words an account for the payment list and picks the entry to select first.
 */
#include "app/terminal/account_choice.h"
#include "app/ui/money_text.h"

namespace vendello::app {

QString account_entry_text(const backend::AccountOut& account) {
    const QString kind =
        account.kind == "cash" ? QStringLiteral("Нал.") : QStringLiteral("Безнал.");
    // An overdraft keeps its sign.
    return QStringLiteral("%1 · %2 · %3")
        .arg(QString::fromStdString(account.name), kind, signed_money_text(account.balance));
}

int preselected_account(const std::vector<backend::AccountOut>& accounts,
                        std::optional<std::int64_t> previous) {
    if (accounts.empty()) {
        return -1;
    }
    for (std::size_t i = 0; i < accounts.size(); ++i) {
        // One pass serves both cases: with a previous id only that id matches, without one the
        // first cash account does.
        if (previous ? accounts[i].id == *previous : accounts[i].kind == "cash") {
            return static_cast<int>(i);
        }
    }
    // Also reached when the previous account has left the list; a cash account gets no preference
    // then.
    return 0;
}

}  // namespace vendello::app
