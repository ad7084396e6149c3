#pragma once

// Records of the balance screen's reads: a period of the journal page by page, its money
// figures, the clients who owe, and the expenses a page at a time.

#include <cstdint>
#include <optional>
#include <string>

#include "backend/wire/records.h"

namespace vendello::backend {

// The extra parameters of GET /api/operations and GET /api/operations/summary. The bounds are
// local "YYYY-MM-DD HH:MM:SS" moments or bare dates (a bare date_to takes in its whole day),
// both inclusive. `search` matches the title, the detail, the account's name (letter case
// ignored) and the stored time as typed; `repayments` = 1 keeps the debt payments only, and
// with `client_id` only those of that client's sales. `before_id` gives the rows that follow
// that row in the list's order.
struct OperationPageQuery {
    std::optional<std::string> date_from;
    std::optional<std::string> date_to;
    std::optional<std::int64_t> account_id;
    std::optional<std::int64_t> before_id;
    std::optional<std::string> search;
    std::optional<std::int64_t> repayments;
    std::optional<std::int64_t> client_id;

    static constexpr auto fields() {
        return std::tuple{field("date_from", &OperationPageQuery::date_from),
                          field("date_to", &OperationPageQuery::date_to),
                          field("account_id", &OperationPageQuery::account_id),
                          field("before_id", &OperationPageQuery::before_id),
                          field("search", &OperationPageQuery::search),
                          field("repayments", &OperationPageQuery::repayments),
                          field("client_id", &OperationPageQuery::client_id)};
    }
};

// The money that entered and left accounts over a period: rows without an account (a sale on
// credit) never count; with no account chosen, neither do transfers between two accounts.
struct OperationSummaryOut {
    double income = 0;
    double expense = 0;
    double total = 0;

    static constexpr auto fields() {
        return std::tuple{field("income", &OperationSummaryOut::income),
                          field("expense", &OperationSummaryOut::expense),
                          field("total", &OperationSummaryOut::total)};
    }
};

// A client with what they still owe over every sale on credit, however old.
struct DebtorOut {
    std::int64_t client_id = 0;
    std::string name;
    std::optional<std::string> phone;
    std::optional<std::string> note;
    double debt = 0;
    std::int64_t sales_count = 0;

    static constexpr auto fields() {
        return std::tuple{field("client_id", &DebtorOut::client_id),
                          field("name", &DebtorOut::name),
                          field("phone", &DebtorOut::phone),
                          field("note", &DebtorOut::note),
                          field("debt", &DebtorOut::debt),
                          field("sales_count", &DebtorOut::sales_count)};
    }
};

// GET /api/sales with status=credit: every sale still owing more than the tolerance, newest
// first, however many (limit does not apply); with client_id only that client's.
struct SaleCreditQuery {
    std::optional<std::string> status;
    std::optional<std::int64_t> client_id;

    static constexpr auto fields() {
        return std::tuple{field("status", &SaleCreditQuery::status),
                          field("client_id", &SaleCreditQuery::client_id)};
    }
};

// GET /api/expenses a page at a time: at most `limit` rows, newest first, after `before_id`.
struct ExpensePageQuery {
    std::optional<std::int64_t> limit;
    std::optional<std::int64_t> before_id;

    static constexpr auto fields() {
        return std::tuple{field("limit", &ExpensePageQuery::limit),
                          field("before_id", &ExpensePageQuery::before_id)};
    }
};

// Every expense of a category (all of them without one).
struct ExpenseSummaryOut {
    std::int64_t count = 0;
    double total = 0;

    static constexpr auto fields() {
        return std::tuple{field("count", &ExpenseSummaryOut::count),
                          field("total", &ExpenseSummaryOut::total)};
    }
};

}  // namespace vendello::backend
