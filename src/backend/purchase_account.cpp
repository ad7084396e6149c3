#include "backend/purchase_account.h"

#include "backend/errors.h"
#include "backend/service_helpers.h"

namespace vendello::backend {

PurchaseAccount require_purchase_account(Operation& op, std::optional<std::int64_t> account_id,
                                         double cost, const std::string& missing_message) {
    if (!account_id) {
        throw RuleError(missing_message);
    }
    auto row = op.db().query(
        "SELECT id, name, balance FROM accounts WHERE id = ? AND is_active = 1", *account_id);
    if (!row.step()) {
        throw RuleError("Счёт не найден");
    }
    PurchaseAccount account{row.int64(0), row.text(1), row.real(2)};
    if (account.balance + kMoneyTolerance < cost) {
        throw RuleError("Недостаточно средств на «" + account.name + "». Нужно " +
                        money_plain(cost) + ", доступно " + money_plain(account.balance));
    }
    return account;
}

void charge_purchase(Operation& op, std::int64_t account_id, double cost, const std::string& title,
                     const std::string& detail, const std::string& created_at) {
    op.db().run("UPDATE accounts SET balance = balance - ? WHERE id = ?", cost, account_id);
    write_journal(op, JournalEntry{account_id, "expense", title, detail, cost, created_at});
}

}  // namespace vendello::backend
