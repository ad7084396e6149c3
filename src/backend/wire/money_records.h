#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "backend/wire/records.h"

namespace vendello::backend {

struct ClientOut {
    std::int64_t id = 0;
    std::string name;
    std::optional<std::string> phone;
    std::optional<std::string> email;
    std::optional<std::string> note;
    double turnover = 0;
    std::int64_t orders_count = 0;
    // What the client still owes: the open rest of their credit sales.
    double debt = 0;

    static constexpr auto fields() {
        return std::tuple{field("id", &ClientOut::id),
                          field("name", &ClientOut::name),
                          field("phone", &ClientOut::phone),
                          field("email", &ClientOut::email),
                          field("note", &ClientOut::note),
                          field("turnover", &ClientOut::turnover),
                          field("orders_count", &ClientOut::orders_count),
                          field("debt", &ClientOut::debt)};
    }
};

struct ClientCreate {
    std::string name;
    std::optional<std::string> phone;
    std::optional<std::string> email;
    std::optional<std::string> note;

    static constexpr auto fields() {
        return std::tuple{
            field("name", &ClientCreate::name).chars_at_most(kNameMaxChars).required(),
            field("phone", &ClientCreate::phone).chars_at_most(kCodeMaxChars),
            field("email", &ClientCreate::email).chars_at_most(kNameMaxChars),
            field("note", &ClientCreate::note).chars_at_most(kTextMaxChars)};
    }
};

// Only the fields the request contains are applied; each is checked as on creation (a name is
// text, never null) and stored as given; null clears phone, e-mail or note.
struct ClientUpdate {
    Patch<std::string> name;
    Patch<std::string> phone;
    Patch<std::string> email;
    Patch<std::string> note;

    static constexpr auto fields() {
        return std::tuple{field("name", &ClientUpdate::name).chars_at_most(kNameMaxChars),
                          field("phone", &ClientUpdate::phone).chars_at_most(kCodeMaxChars),
                          field("email", &ClientUpdate::email).chars_at_most(kNameMaxChars),
                          field("note", &ClientUpdate::note).chars_at_most(kTextMaxChars)};
    }
};

// All clients, whatever a list is filtered by.
struct ClientSummaryOut {
    std::int64_t count = 0;
    double turnover = 0;

    static constexpr auto fields() {
        return std::tuple{field("count", &ClientSummaryOut::count),
                          field("turnover", &ClientSummaryOut::turnover)};
    }
};

struct ClientListQuery {
    std::string q;

    static constexpr auto fields() {
        return std::tuple{field("q", &ClientListQuery::q).chars_at_most(kTextMaxChars)};
    }
};

struct AccountOut {
    std::int64_t id = 0;
    std::string name;
    std::string kind;
    double balance = 0;
    bool is_active = true;
    double inflow = 0;
    double outflow = 0;

    static constexpr auto fields() {
        return std::tuple{field("id", &AccountOut::id),
                          field("name", &AccountOut::name),
                          field("kind", &AccountOut::kind),
                          field("balance", &AccountOut::balance),
                          field("is_active", &AccountOut::is_active),
                          field("inflow", &AccountOut::inflow),
                          field("outflow", &AccountOut::outflow)};
    }
};

struct AccountCreate {
    std::string name;
    std::string kind = "cash";
    double balance = 0;

    static constexpr auto fields() {
        return std::tuple{
            field("name", &AccountCreate::name).chars_at_most(kNameMaxChars).required(),
            field("kind", &AccountCreate::kind).chars_at_most(kCodeMaxChars),
            field("balance", &AccountCreate::balance)};
    }
};

struct AccountAdjust {
    std::optional<double> amount;  // required, but null counts as 0
    std::string comment;

    static constexpr auto fields() {
        return std::tuple{field("amount", &AccountAdjust::amount).required(),
                          field("comment", &AccountAdjust::comment).chars_at_most(kTextMaxChars)};
    }
};

struct AccountTransfer {
    std::int64_t from_account_id = 0;
    std::int64_t to_account_id = 0;
    std::optional<double> amount;  // required, but null counts as 0
    std::optional<std::string> comment;

    static constexpr auto fields() {
        return std::tuple{field("from_account_id", &AccountTransfer::from_account_id).required(),
                          field("to_account_id", &AccountTransfer::to_account_id).required(),
                          field("amount", &AccountTransfer::amount).required(),
                          field("comment", &AccountTransfer::comment).chars_at_most(kTextMaxChars)};
    }
};

struct TransferOut {
    AccountOut from_account;
    AccountOut to_account;
    double amount = 0;

    static constexpr auto fields() {
        return std::tuple{field("from_account", &TransferOut::from_account),
                          field("to_account", &TransferOut::to_account),
                          field("amount", &TransferOut::amount)};
    }
};

struct OperationOut {
    std::int64_t id = 0;
    std::optional<std::int64_t> account_id;
    std::optional<std::string> account_name;
    std::string kind;
    std::string title;
    std::optional<std::string> detail;
    double amount = 0;
    std::string created_at;
    // Only on a row of a sale on credit (no account): that sale as it stands now, so an old
    // debt shows what is still owed and a repaid one is known as such.
    std::optional<std::int64_t> sale_id;
    std::optional<std::string> sale_status;
    std::optional<double> sale_total;
    std::optional<double> debt_remaining;

    static constexpr auto fields() {
        return std::tuple{field("id", &OperationOut::id),
                          field("account_id", &OperationOut::account_id),
                          field("account_name", &OperationOut::account_name),
                          field("kind", &OperationOut::kind),
                          field("title", &OperationOut::title),
                          field("detail", &OperationOut::detail),
                          field("amount", &OperationOut::amount),
                          field("created_at", &OperationOut::created_at),
                          field("sale_id", &OperationOut::sale_id),
                          field("sale_status", &OperationOut::sale_status),
                          field("sale_total", &OperationOut::sale_total),
                          field("debt_remaining", &OperationOut::debt_remaining)};
    }
};

struct OperationListQuery {
    std::string q;
    std::int64_t limit = 500;

    static constexpr auto fields() {
        return std::tuple{field("q", &OperationListQuery::q).chars_at_most(kTextMaxChars),
                          field("limit", &OperationListQuery::limit)};
    }
};

}  // namespace vendello::backend
