#include "app/api/money_api.h"

#include "app/api/api_answer.h"
#include "app/api/request_parts.h"

namespace vendello::app {

namespace {

constexpr auto kDetail = ApiClient::ErrorStyle::detail;
constexpr auto kStatus = ApiClient::ErrorStyle::status;

ApiClient::Query journal_query(const JournalQuery& query) {
    ApiClient::Query out;
    add_when_set(out, "date_from", query.date_from);
    add_when_set(out, "date_to", query.date_to);
    add_when_set(out, "search", query.search);
    for (const auto& [name, value] :
         {std::pair{"account_id", query.account_id}, std::pair{"before_id", query.before_id},
          std::pair{"client_id", query.client_id}}) {
        if (value) {
            out.emplace_back(name, std::to_string(*value));
        }
    }
    if (query.repayments) {
        out.emplace_back("repayments", "1");
    }
    return out;
}

}  // namespace

// The search text is sent even when empty, so the query has the same shape for a search and for
// the full list.
std::vector<backend::ClientOut> MoneyApi::clients(const std::string& q) {
    return ask<std::vector<backend::ClientOut>>(m_client, "GET", "/api/clients", {{"q", q}},
                                                std::nullopt, kStatus);
}

backend::ClientOut MoneyApi::create_client(const Json& payload) {
    return ask<backend::ClientOut>(m_client, "POST", "/api/clients", {}, payload, kStatus);
}

backend::ClientOut MoneyApi::update_client(std::int64_t client_id, const Json& changes) {
    return ask<backend::ClientOut>(m_client, "PATCH", id_path("/api/clients/", client_id), {},
                                   changes, kDetail);
}

void MoneyApi::delete_client(std::int64_t client_id) {
    return ask<void>(m_client, "DELETE", id_path("/api/clients/", client_id), {}, std::nullopt,
                     kDetail);
}

backend::ClientSummaryOut MoneyApi::client_summary() {
    return ask<backend::ClientSummaryOut>(m_client, "GET", "/api/clients/summary", {}, std::nullopt,
                                          kStatus);
}

std::vector<backend::AccountOut> MoneyApi::accounts() {
    return ask<std::vector<backend::AccountOut>>(m_client, "GET", "/api/accounts", {}, std::nullopt,
                                                 kStatus);
}

backend::AccountOut MoneyApi::create_account(const Json& payload) {
    return ask<backend::AccountOut>(m_client, "POST", "/api/accounts", {}, payload, kDetail);
}

void MoneyApi::delete_account(std::int64_t account_id) {
    return ask<void>(m_client, "DELETE", id_path("/api/accounts/", account_id), {}, std::nullopt,
                     kDetail);
}

// The comment is included as given, even when empty, unlike in `transfer_accounts`.
backend::AccountOut MoneyApi::adjust_account(std::int64_t account_id, double amount,
                                             const std::string& comment) {
    return ask<backend::AccountOut>(m_client, "POST",
                                    id_path("/api/accounts/", account_id, "/adjust"), {},
                                    Json{{"amount", amount}, {"comment", comment}}, kDetail);
}

// The two ids have the same type and sit side by side, so the compiler will not notice if a caller
// swaps source and destination.
backend::TransferOut MoneyApi::transfer_accounts(std::int64_t from_account_id,
                                                 std::int64_t to_account_id, double amount,
                                                 const std::string& comment) {
    Json body{
        {"from_account_id", from_account_id}, {"to_account_id", to_account_id}, {"amount", amount}};
    // The key is added only when something remains after trimming: "  rent " is sent as "rent",
    // while a comment of spaces leaves the body without a comment key.
    if (const std::string text = trimmed(comment); !text.empty()) {
        body["comment"] = text;
    }
    return ask<backend::TransferOut>(m_client, "POST", "/api/accounts/transfer", {}, body, kDetail);
}

// Query values are strings, so the limit is written as decimal text, 1000 as "1000". No range
// check is made on it.
std::vector<backend::OperationOut> MoneyApi::operations(const std::string& q, int limit) {
    return ask<std::vector<backend::OperationOut>>(m_client, "GET", "/api/operations",
                                                   {{"q", q}, {"limit", std::to_string(limit)}},
                                                   std::nullopt, kStatus);
}

std::vector<backend::OperationOut> MoneyApi::journal_page(const JournalQuery& query, int limit) {
    ApiClient::Query params = journal_query(query);
    params.emplace_back("limit", std::to_string(limit));
    return ask<std::vector<backend::OperationOut>>(m_client, "GET", "/api/operations", params,
                                                   std::nullopt, kStatus);
}

backend::OperationSummaryOut MoneyApi::journal_summary(const JournalQuery& query) {
    return ask<backend::OperationSummaryOut>(m_client, "GET", "/api/operations/summary",
                                             journal_query(query), std::nullopt, kStatus);
}

std::vector<backend::DebtorOut> MoneyApi::debtors() {
    return ask<std::vector<backend::DebtorOut>>(m_client, "GET", "/api/debtors", {}, std::nullopt,
                                                kStatus);
}

backend::ClientOut MoneyApi::client(std::int64_t client_id) {
    return ask<backend::ClientOut>(m_client, "GET", id_path("/api/clients/", client_id), {},
                                   std::nullopt, kDetail);
}

}  // namespace vendello::app
