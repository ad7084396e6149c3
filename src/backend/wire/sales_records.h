#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backend/wire/records.h"

namespace vendello::backend {

struct SaleItemIn {
    std::optional<std::int64_t> product_id;
    std::optional<std::int64_t> dish_id;
    double qty = 1;

    static constexpr auto fields() {
        return std::tuple{field("product_id", &SaleItemIn::product_id),
                          field("dish_id", &SaleItemIn::dish_id),
                          field("qty", &SaleItemIn::qty).quantity()};
    }
};

struct SaleCreate {
    std::vector<SaleItemIn> items;
    double discount = 0;
    std::optional<std::int64_t> account_id;
    std::optional<std::int64_t> client_id;
    std::string channel = "Касса";
    std::optional<std::int64_t> shift_id;
    std::string payment_type = "cash";
    // Chosen by the till for one checkout attempt; a sale already stored under it is answered
    // again instead of being made twice.
    std::optional<std::string> request_id;
    // When a sale made at a workstation while the main PC was unreachable reaches it: the local
    // time the till made it ("YYYY-MM-DD HH:MM:SS"), up to seven days back.
    std::optional<std::string> made_at;

    static constexpr auto fields() {
        return std::tuple{
            field("items", &SaleCreate::items).required(),
            field("discount", &SaleCreate::discount),
            field("account_id", &SaleCreate::account_id),
            field("client_id", &SaleCreate::client_id),
            field("channel", &SaleCreate::channel).chars_at_most(kNameMaxChars),
            field("shift_id", &SaleCreate::shift_id),
            field("payment_type", &SaleCreate::payment_type).chars_at_most(kCodeMaxChars),
            field("request_id", &SaleCreate::request_id),
            field("made_at", &SaleCreate::made_at).chars_at_most(kCodeMaxChars)};
    }
};

// A stored line with what has been returned of it and what still can be.
struct SaleLineOut {
    std::int64_t id = 0;
    std::int64_t sale_id = 0;
    std::optional<std::int64_t> product_id;
    std::string name;
    double qty = 0;
    double price = 0;
    double purchase_price = 0;
    double returned_qty = 0;
    double returnable_qty = 0;

    static constexpr auto fields() {
        return std::tuple{field("id", &SaleLineOut::id),
                          field("sale_id", &SaleLineOut::sale_id),
                          field("product_id", &SaleLineOut::product_id),
                          field("name", &SaleLineOut::name),
                          field("qty", &SaleLineOut::qty),
                          field("price", &SaleLineOut::price),
                          field("purchase_price", &SaleLineOut::purchase_price),
                          field("returned_qty", &SaleLineOut::returned_qty),
                          field("returnable_qty", &SaleLineOut::returnable_qty)};
    }
};

struct SaleOut {
    std::int64_t id = 0;
    double total = 0;
    double discount = 0;
    double profit = 0;
    std::string channel;
    std::string payment_type = "cash";
    std::string status;
    std::optional<std::int64_t> client_id;
    std::optional<std::string> client_name;
    std::optional<std::int64_t> account_id;
    double paid_amount = 0;
    double returned_amount = 0;
    double debt_remaining = 0;
    // When the server stored the sale.
    std::string created_at;
    // When the till made it: the same moment, but for a sale a workstation kept while the main
    // PC was unreachable. Reports and the shift journal count a sale on this day.
    std::string made_at;
    std::vector<SaleLineOut> items;

    static constexpr auto fields() {
        return std::tuple{field("id", &SaleOut::id),
                          field("total", &SaleOut::total),
                          field("discount", &SaleOut::discount),
                          field("profit", &SaleOut::profit),
                          field("channel", &SaleOut::channel),
                          field("payment_type", &SaleOut::payment_type),
                          field("status", &SaleOut::status),
                          field("client_id", &SaleOut::client_id),
                          field("client_name", &SaleOut::client_name),
                          field("account_id", &SaleOut::account_id),
                          field("paid_amount", &SaleOut::paid_amount),
                          field("returned_amount", &SaleOut::returned_amount),
                          field("debt_remaining", &SaleOut::debt_remaining),
                          field("created_at", &SaleOut::created_at),
                          field("made_at", &SaleOut::made_at),
                          field("items", &SaleOut::items)};
    }
};

// Query of GET /api/sales.
struct SaleListQuery {
    std::int64_t limit = 100;

    static constexpr auto fields() { return std::tuple{field("limit", &SaleListQuery::limit)}; }
};

}  // namespace vendello::backend
