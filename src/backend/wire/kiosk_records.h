#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backend/wire/records.h"

namespace vendello::backend {

struct KioskOrderItemIn {
    std::int64_t product_id = 0;
    double qty = 1;

    static constexpr auto fields() {
        return std::tuple{field("product_id", &KioskOrderItemIn::product_id).required(),
                          field("qty", &KioskOrderItemIn::qty).quantity()};
    }
};

struct KioskOrderCreate {
    std::vector<KioskOrderItemIn> items;
    std::optional<std::int64_t> account_id;
    std::optional<std::int64_t> shift_id;
    std::optional<std::string> note;
    std::optional<std::string> channel;
    // The placing attempt, as a till's checkout names its sale: a resent request gets the order
    // made the first time.
    std::optional<std::string> request_id;

    static constexpr auto fields() {
        return std::tuple{field("items", &KioskOrderCreate::items).required(),
                          field("account_id", &KioskOrderCreate::account_id),
                          field("shift_id", &KioskOrderCreate::shift_id),
                          field("note", &KioskOrderCreate::note).chars_at_most(kTextMaxChars),
                          field("channel", &KioskOrderCreate::channel).chars_at_most(kNameMaxChars),
                          field("request_id", &KioskOrderCreate::request_id)};
    }
};

// A page of the queue: `status` is one status, several joined by commas, or "all"; `q` a number
// or a text of the items or the note; the newest first, older than `before_id`.
struct KioskOrderQuery {
    std::optional<std::string> status;
    std::optional<std::string> q;
    std::optional<std::int64_t> limit;
    std::optional<std::int64_t> before_id;

    static constexpr auto fields() {
        return std::tuple{field("status", &KioskOrderQuery::status).chars_at_most(kNameMaxChars),
                          field("q", &KioskOrderQuery::q).chars_at_most(kNameMaxChars),
                          field("limit", &KioskOrderQuery::limit).at_least(1).at_most(1000),
                          field("before_id", &KioskOrderQuery::before_id)};
    }
};

// The queue's figures over every order, however many.
struct KioskOrderSummaryOut {
    std::int64_t count = 0;
    std::int64_t new_count = 0;
    std::int64_t active_count = 0;
    double active_total = 0;

    static constexpr auto fields() {
        return std::tuple{field("count", &KioskOrderSummaryOut::count),
                          field("new_count", &KioskOrderSummaryOut::new_count),
                          field("active_count", &KioskOrderSummaryOut::active_count),
                          field("active_total", &KioskOrderSummaryOut::active_total)};
    }
};

struct KioskOrderItemOut {
    std::optional<std::int64_t> product_id;
    std::string name;
    double qty = 0;
    double price = 0;
    double line_total = 0;

    static constexpr auto fields() {
        return std::tuple{field("product_id", &KioskOrderItemOut::product_id),
                          field("name", &KioskOrderItemOut::name),
                          field("qty", &KioskOrderItemOut::qty),
                          field("price", &KioskOrderItemOut::price),
                          field("line_total", &KioskOrderItemOut::line_total)};
    }
};

struct KioskOrderOut {
    std::int64_t id = 0;
    std::int64_t number = 0;
    std::optional<std::int64_t> sale_id;
    std::string status;
    std::string status_label;
    double total = 0;
    std::optional<std::string> note;
    std::string created_at;
    std::optional<std::string> updated_at;
    std::vector<KioskOrderItemOut> items;
    std::string items_summary;
    // The order's sale still has goods not returned, so cancelling it may give the money back.
    bool refundable = false;

    static constexpr auto fields() {
        return std::tuple{field("id", &KioskOrderOut::id),
                          field("number", &KioskOrderOut::number),
                          field("sale_id", &KioskOrderOut::sale_id),
                          field("status", &KioskOrderOut::status),
                          field("status_label", &KioskOrderOut::status_label),
                          field("total", &KioskOrderOut::total),
                          field("note", &KioskOrderOut::note),
                          field("created_at", &KioskOrderOut::created_at),
                          field("updated_at", &KioskOrderOut::updated_at),
                          field("items", &KioskOrderOut::items),
                          field("items_summary", &KioskOrderOut::items_summary),
                          field("refundable", &KioskOrderOut::refundable)};
    }
};

struct KioskOrderStatusUpdate {
    std::string status;
    // With "cancelled": the order's sale is returned in full in the same step.
    bool refund = false;

    static constexpr auto fields() {
        return std::tuple{field("status", &KioskOrderStatusUpdate::status)
                              .chars_at_most(kCodeMaxChars)
                              .required(),
                          field("refund", &KioskOrderStatusUpdate::refund)};
    }
};

struct KioskAccountCreate {
    std::string login;
    std::optional<std::string> password;
    std::optional<std::string> display_name = "Киоск";

    static constexpr auto fields() {
        return std::tuple{
            field("login", &KioskAccountCreate::login).chars_at_most(kNameMaxChars).required(),
            field("password", &KioskAccountCreate::password).chars_at_most(kNameMaxChars),
            field("display_name", &KioskAccountCreate::display_name).chars_at_most(kNameMaxChars)};
    }
};

// The password itself never leaves the service: only whether one is set.
struct KioskAccountOut {
    std::int64_t id = 0;
    std::string login;
    std::string display_name;
    bool has_password = false;
    std::string created_at;

    static constexpr auto fields() {
        return std::tuple{field("id", &KioskAccountOut::id),
                          field("login", &KioskAccountOut::login),
                          field("display_name", &KioskAccountOut::display_name),
                          field("has_password", &KioskAccountOut::has_password),
                          field("created_at", &KioskAccountOut::created_at)};
    }
};

// A kiosk terminal signing in. An account without a password signs in by its login alone.
struct KioskLoginIn {
    std::string login;
    std::optional<std::string> password;

    static constexpr auto fields() {
        return std::tuple{
            field("login", &KioskLoginIn::login).chars_at_most(kNameMaxChars).required(),
            field("password", &KioskLoginIn::password).chars_at_most(kNameMaxChars)};
    }
};

}  // namespace vendello::backend
