#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "backend/wire/records.h"

namespace vendello::backend {

struct TaskCreate {
    std::string title;
    std::string status = "new";
    std::optional<std::string> client_name;
    std::optional<std::string> client_phone;
    std::optional<std::string> cost;
    std::optional<double> sale_price;
    std::optional<std::string> deadline;
    std::optional<std::string> performer = "Администратор";
    std::optional<std::string> description;

    static constexpr auto fields() {
        return std::tuple{
            field("title", &TaskCreate::title).chars_at_most(kNameMaxChars).required(),
            field("status", &TaskCreate::status).chars_at_most(kCodeMaxChars),
            field("client_name", &TaskCreate::client_name).chars_at_most(kNameMaxChars),
            field("client_phone", &TaskCreate::client_phone).chars_at_most(kCodeMaxChars),
            field("cost", &TaskCreate::cost).chars_at_most(kCodeMaxChars),
            field("sale_price", &TaskCreate::sale_price),
            field("deadline", &TaskCreate::deadline).chars_at_most(kCodeMaxChars),
            field("performer", &TaskCreate::performer).chars_at_most(kNameMaxChars),
            field("description", &TaskCreate::description).chars_at_most(kTextMaxChars)};
    }
};

// Only the fields present in the body are applied; null differs from absent.
struct TaskUpdate {
    Patch<std::string> title;
    Patch<std::string> status;
    Patch<std::string> client_name;
    Patch<std::string> client_phone;
    Patch<std::string> cost;
    Patch<double> sale_price;
    Patch<std::string> deadline;
    Patch<std::string> performer;
    Patch<std::string> description;
    Patch<bool> is_active;

    static constexpr auto fields() {
        return std::tuple{
            field("title", &TaskUpdate::title).chars_at_most(kNameMaxChars),
            field("status", &TaskUpdate::status).chars_at_most(kCodeMaxChars),
            field("client_name", &TaskUpdate::client_name).chars_at_most(kNameMaxChars),
            field("client_phone", &TaskUpdate::client_phone).chars_at_most(kCodeMaxChars),
            field("cost", &TaskUpdate::cost).chars_at_most(kCodeMaxChars),
            field("sale_price", &TaskUpdate::sale_price),
            field("deadline", &TaskUpdate::deadline).chars_at_most(kCodeMaxChars),
            field("performer", &TaskUpdate::performer).chars_at_most(kNameMaxChars),
            field("description", &TaskUpdate::description).chars_at_most(kTextMaxChars),
            field("is_active", &TaskUpdate::is_active)};
    }
};

struct TaskOut {
    std::int64_t id = 0;
    std::int64_t number = 0;
    std::string title;
    std::string status;
    std::optional<std::string> client_name;
    std::optional<std::string> client_phone;
    std::optional<std::string> cost;
    double sale_price = 0;
    std::optional<std::string> deadline;
    std::optional<std::string> performer;
    std::optional<std::string> description;
    bool is_active = true;
    std::optional<std::string> completed_at;
    std::optional<std::string> sold_at;
    std::optional<std::int64_t> sold_sale_id;

    static constexpr auto fields() {
        return std::tuple{field("id", &TaskOut::id),
                          field("number", &TaskOut::number),
                          field("title", &TaskOut::title),
                          field("status", &TaskOut::status),
                          field("client_name", &TaskOut::client_name),
                          field("client_phone", &TaskOut::client_phone),
                          field("cost", &TaskOut::cost),
                          field("sale_price", &TaskOut::sale_price),
                          field("deadline", &TaskOut::deadline),
                          field("performer", &TaskOut::performer),
                          field("description", &TaskOut::description),
                          field("is_active", &TaskOut::is_active),
                          field("completed_at", &TaskOut::completed_at),
                          field("sold_at", &TaskOut::sold_at),
                          field("sold_sale_id", &TaskOut::sold_sale_id)};
    }
};

struct TaskSellIn {
    std::optional<std::int64_t> account_id;
    std::optional<std::int64_t> shift_id;
    std::string channel = "Касса";
    // As for a checkout: a repeat answers the sale already made.
    std::optional<std::string> request_id;

    static constexpr auto fields() {
        return std::tuple{field("account_id", &TaskSellIn::account_id),
                          field("shift_id", &TaskSellIn::shift_id),
                          field("channel", &TaskSellIn::channel).chars_at_most(kNameMaxChars),
                          field("request_id", &TaskSellIn::request_id)};
    }
};

// Query of the task list: open tasks unless asked for the finished ones. The rest narrows it:
// one status, a search (letter case ignored), at most `limit` rows, the rows that follow task
// `before_id` in the list's order. Without them the whole tab is answered.
struct TaskListQuery {
    bool active = true;
    std::optional<std::string> status;
    std::optional<std::string> q;
    std::optional<std::int64_t> limit;
    std::optional<std::int64_t> before_id;

    static constexpr auto fields() {
        return std::tuple{field("active", &TaskListQuery::active),
                          field("status", &TaskListQuery::status).chars_at_most(kCodeMaxChars),
                          field("q", &TaskListQuery::q).chars_at_most(kNameMaxChars),
                          field("limit", &TaskListQuery::limit),
                          field("before_id", &TaskListQuery::before_id)};
    }
};

// The sellable tasks narrowed as the task list is.
struct SellableTaskQuery {
    std::optional<std::string> q;
    std::optional<std::int64_t> limit;
    std::optional<std::int64_t> before_id;

    static constexpr auto fields() {
        return std::tuple{field("q", &SellableTaskQuery::q).chars_at_most(kNameMaxChars),
                          field("limit", &SellableTaskQuery::limit),
                          field("before_id", &SellableTaskQuery::before_id)};
    }
};

// The preorder list narrowed: one status, a search on the title, client, phone, goods or id,
// at most `limit` rows after preorder `before_id`.
struct PreorderListQuery {
    std::optional<std::string> status;
    std::optional<std::string> q;
    std::optional<std::int64_t> limit;
    std::optional<std::int64_t> before_id;

    static constexpr auto fields() {
        return std::tuple{field("status", &PreorderListQuery::status).chars_at_most(kCodeMaxChars),
                          field("q", &PreorderListQuery::q).chars_at_most(kNameMaxChars),
                          field("limit", &PreorderListQuery::limit),
                          field("before_id", &PreorderListQuery::before_id)};
    }
};

// Over every preorder: how many, how many still open (new or confirmed), and what the open ones
// still owe.
struct PreorderSummaryOut {
    std::int64_t count = 0;
    std::int64_t active = 0;
    double active_balance = 0;

    static constexpr auto fields() {
        return std::tuple{field("count", &PreorderSummaryOut::count),
                          field("active", &PreorderSummaryOut::active),
                          field("active_balance", &PreorderSummaryOut::active_balance)};
    }
};

struct PreorderCreate {
    std::string title;
    std::string status = "new";
    std::optional<std::string> client_name;
    std::optional<std::string> client_phone;
    std::optional<std::string> product_text;
    double total = 0;
    double prepaid = 0;
    double paid = 0;
    std::optional<std::string> issue_date;

    static constexpr auto fields() {
        return std::tuple{
            field("title", &PreorderCreate::title).chars_at_most(kNameMaxChars).required(),
            field("status", &PreorderCreate::status).chars_at_most(kCodeMaxChars),
            field("client_name", &PreorderCreate::client_name).chars_at_most(kNameMaxChars),
            field("client_phone", &PreorderCreate::client_phone).chars_at_most(kCodeMaxChars),
            field("product_text", &PreorderCreate::product_text).chars_at_most(kTextMaxChars),
            field("total", &PreorderCreate::total),
            field("prepaid", &PreorderCreate::prepaid),
            field("paid", &PreorderCreate::paid),
            field("issue_date", &PreorderCreate::issue_date).chars_at_most(kCodeMaxChars)};
    }
};

struct PreorderUpdate {
    Patch<std::string> title;
    Patch<std::string> status;
    Patch<std::string> client_name;
    Patch<std::string> client_phone;
    Patch<std::string> product_text;
    Patch<double> total;
    Patch<double> prepaid;
    Patch<double> paid;
    Patch<std::string> issue_date;

    static constexpr auto fields() {
        return std::tuple{
            field("title", &PreorderUpdate::title).chars_at_most(kNameMaxChars),
            field("status", &PreorderUpdate::status).chars_at_most(kCodeMaxChars),
            field("client_name", &PreorderUpdate::client_name).chars_at_most(kNameMaxChars),
            field("client_phone", &PreorderUpdate::client_phone).chars_at_most(kCodeMaxChars),
            field("product_text", &PreorderUpdate::product_text).chars_at_most(kTextMaxChars),
            field("total", &PreorderUpdate::total),
            field("prepaid", &PreorderUpdate::prepaid),
            field("paid", &PreorderUpdate::paid),
            field("issue_date", &PreorderUpdate::issue_date).chars_at_most(kCodeMaxChars)};
    }
};

struct PreorderOut {
    std::int64_t id = 0;
    std::string title;
    std::string status;
    std::optional<std::string> client_name;
    std::optional<std::string> client_phone;
    std::optional<std::string> product_text;
    double total = 0;
    double prepaid = 0;
    double paid = 0;
    double balance = 0;
    std::optional<std::string> issue_date;
    std::string created_at;

    static constexpr auto fields() {
        return std::tuple{field("id", &PreorderOut::id),
                          field("title", &PreorderOut::title),
                          field("status", &PreorderOut::status),
                          field("client_name", &PreorderOut::client_name),
                          field("client_phone", &PreorderOut::client_phone),
                          field("product_text", &PreorderOut::product_text),
                          field("total", &PreorderOut::total),
                          field("prepaid", &PreorderOut::prepaid),
                          field("paid", &PreorderOut::paid),
                          field("balance", &PreorderOut::balance),
                          field("issue_date", &PreorderOut::issue_date),
                          field("created_at", &PreorderOut::created_at)};
    }
};

}  // namespace vendello::backend
