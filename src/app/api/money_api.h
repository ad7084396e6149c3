#pragma once

// Clients, accounts and the money journal. Each call sends exactly its request and returns the
// record the server answers with.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/api/api_client.h"
#include "backend/wire/money_period_records.h"
#include "backend/wire/money_records.h"

namespace vendello::app {

// Which rows of the journal a page or a summary covers. The bounds are local
// "YYYY-MM-DD HH:MM:SS" moments (empty: open); `search` matches title, detail, account name and
// the stored time; `repayments` keeps the debt payments only, `client_id` then those of one
// client's sales.
struct JournalQuery {
    std::string date_from;
    std::string date_to;
    std::optional<std::int64_t> account_id;
    std::optional<std::int64_t> before_id;
    std::string search;
    bool repayments = false;
    std::optional<std::int64_t> client_id;
};

class MoneyApi {
public:
    explicit MoneyApi(ApiClient& client) : m_client(client) {}

    std::vector<backend::ClientOut> clients(const std::string& q = "");
    backend::ClientOut create_client(const Json& payload);
    // Sends only the fields to change.
    backend::ClientOut update_client(std::int64_t client_id, const Json& changes);
    void delete_client(std::int64_t client_id);
    backend::ClientSummaryOut client_summary();
    std::vector<backend::AccountOut> accounts();
    backend::AccountOut create_account(const Json& payload);
    void delete_account(std::int64_t account_id);
    backend::AccountOut adjust_account(std::int64_t account_id, double amount,
                                       const std::string& comment = "");
    backend::TransferOut transfer_accounts(std::int64_t from_account_id, std::int64_t to_account_id,
                                           double amount, const std::string& comment = "");
    std::vector<backend::OperationOut> operations(const std::string& q = "", int limit = 1000);
    // One page of the journal, newest first.
    std::vector<backend::OperationOut> journal_page(const JournalQuery& query, int limit);
    // The money that entered and left the accounts over the query's period (and account).
    backend::OperationSummaryOut journal_summary(const JournalQuery& query);
    std::vector<backend::DebtorOut> debtors();
    backend::ClientOut client(std::int64_t client_id);

private:
    ApiClient& m_client;
};

}  // namespace vendello::app
