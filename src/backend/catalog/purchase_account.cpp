#include "backend/catalog/purchase_account.h"

#include "backend/db/service_helpers.h"
#include "backend/wire/errors.h"

namespace vendello::backend {

AccountRef require_purchase_account(Operation& op, std::optional<std::int64_t> account_id,
                                    double cost, const std::string& missing_message) {
    check_money_figure("Стоимость закупки", cost);
    if (!account_id) {
        throw RuleError(missing_message);
    }
    auto account = MoneyService::active_account(op, *account_id);
    if (!account) {
        throw RuleError("Счёт не найден");
    }
    if (account->balance + kMoneyTolerance < cost) {
        throw RuleError("Недостаточно средств на «" + account->name + "». Нужно " +
                        money_plain(cost) + ", доступно " + money_plain(account->balance));
    }
    return std::move(*account);
}

void charge_purchase(Operation& op, std::int64_t account_id, double cost, const std::string& title,
                     const std::string& detail, const std::string& created_at) {
    MoneyService::change_balance(op, account_id, -cost);
    write_journal(op, JournalEntry{account_id, "expense", title, detail, cost, created_at});
}

}  // namespace vendello::backend
