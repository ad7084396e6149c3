#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/db/service_core.h"
#include "backend/wire/money_period_records.h"
#include "backend/wire/money_records.h"

namespace vendello::backend {

// An active account as the money-moving steps of other operations need it.
struct AccountRef {
    std::int64_t id = 0;
    std::string name;
    std::string kind;
    double balance = 0;
};

// What a client still owes for one sale: the rest of a sale on credit, or of one bought on credit
// and not wholly returned, never below 0; nothing for any other sale.
double sale_debt_remaining(std::string_view status, std::string_view payment_type, double total,
                           double paid_amount, double returned_amount);

// Clients, accounts, adjustments, transfers and the operations journal.
class MoneyService {
public:
    explicit MoneyService(ServiceCore& core);

    std::vector<ClientOut> list_clients(const std::string& q);
    ClientOut create_client(const ClientCreate& in);
    // Nothing when there is no such client.
    std::optional<ClientOut> update_client(std::int64_t client_id, const ClientUpdate& in);
    bool delete_client(std::int64_t client_id);
    ClientSummaryOut client_summary();

    std::vector<AccountOut> list_accounts();
    AccountOut create_account(const AccountCreate& in);
    // An account still holding money is refused: its money would drop out of every total.
    bool delete_account(std::int64_t account_id);
    AccountOut adjust_account(std::int64_t account_id, const AccountAdjust& in);
    TransferOut transfer(const AccountTransfer& in);

    // Newest first (by stamp, then id), at most `limit` rows (held between 0 and 2000), of the
    // period, account, search and page that `page` gives (journal_reads.cpp).
    std::vector<OperationOut> list_operations(const std::string& q, std::int64_t limit,
                                              const OperationPageQuery& page = {});
    // The money figures of the period (and account) of `query`.
    OperationSummaryOut summarize_operations(const OperationPageQuery& query);

    // Every client with a sale on credit still owing, the largest debt first (debtor_reads.cpp).
    std::vector<DebtorOut> list_debtors();
    std::optional<ClientOut> get_client(std::int64_t client_id);

    // Debits an account for another domain inside its operation (never commits): nothing for an
    // amount of 0 or less; otherwise the account must be active ("Счёт не найден") and able to pay
    // within the tolerance ("Недостаточно средств на «{name}». Доступно: {balance}"); the balance
    // falls and one "expense" journal row with the title and detail is written (UTC time).
    void debit_account(Operation& op, std::optional<std::int64_t> account_id, double amount,
                       const std::string& title, const std::string& detail);

    // Steps shared with sales, returns and debt payments; all inside the caller's operation.
    static std::optional<AccountRef> active_account(Operation& op, std::int64_t account_id);
    // The account a payment goes to when none is chosen: cash desks before bank accounts, then
    // the lowest id.
    static std::optional<AccountRef> default_account(Operation& op);
    static void change_balance(Operation& op, std::int64_t account_id, double delta);
    static std::optional<AccountOut> account_out(Operation& op, std::int64_t account_id);

private:
    ServiceCore& m_core;
};

}  // namespace vendello::backend
