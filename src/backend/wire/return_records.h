#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backend/wire/records.h"
#include "backend/wire/sales_records.h"

namespace vendello::backend {

struct ReturnItemIn {
    std::int64_t sale_item_id = 0;
    std::optional<double> qty;  // required, but null counts as 0

    static constexpr auto fields() {
        return std::tuple{field("sale_item_id", &ReturnItemIn::sale_item_id).required(),
                          field("qty", &ReturnItemIn::qty).quantity().required()};
    }
};

struct ReturnCreate {
    std::vector<ReturnItemIn> items;
    std::optional<std::int64_t> account_id;
    std::optional<std::string> note;

    static constexpr auto fields() {
        return std::tuple{field("items", &ReturnCreate::items).required(),
                          field("account_id", &ReturnCreate::account_id),
                          field("note", &ReturnCreate::note).chars_at_most(kTextMaxChars)};
    }
};

// A stored return line.
struct ReturnLineOut {
    std::int64_t id = 0;
    std::int64_t return_id = 0;
    std::int64_t sale_item_id = 0;
    std::optional<std::int64_t> product_id;
    std::string name;
    double qty = 0;
    double price = 0;

    static constexpr auto fields() {
        return std::tuple{field("id", &ReturnLineOut::id),
                          field("return_id", &ReturnLineOut::return_id),
                          field("sale_item_id", &ReturnLineOut::sale_item_id),
                          field("product_id", &ReturnLineOut::product_id),
                          field("name", &ReturnLineOut::name),
                          field("qty", &ReturnLineOut::qty),
                          field("price", &ReturnLineOut::price)};
    }
};

struct ReturnOut {
    std::int64_t id = 0;
    std::int64_t sale_id = 0;
    double amount = 0;
    double refund_cash = 0;
    double reduce_debt = 0;
    std::optional<std::int64_t> account_id;
    std::optional<std::string> note;
    std::string created_at;
    std::vector<ReturnLineOut> items;
    std::optional<SaleOut> sale;

    static constexpr auto fields() {
        return std::tuple{field("id", &ReturnOut::id),
                          field("sale_id", &ReturnOut::sale_id),
                          field("amount", &ReturnOut::amount),
                          field("refund_cash", &ReturnOut::refund_cash),
                          field("reduce_debt", &ReturnOut::reduce_debt),
                          field("account_id", &ReturnOut::account_id),
                          field("note", &ReturnOut::note),
                          field("created_at", &ReturnOut::created_at),
                          field("items", &ReturnOut::items),
                          field("sale", &ReturnOut::sale)};
    }
};

struct DebtPaymentCreate {
    std::int64_t account_id = 0;
    std::optional<double> amount;  // null pays the whole remaining debt
    std::optional<std::string> comment;

    static constexpr auto fields() {
        return std::tuple{
            field("account_id", &DebtPaymentCreate::account_id).required(),
            field("amount", &DebtPaymentCreate::amount),
            field("comment", &DebtPaymentCreate::comment).chars_at_most(kTextMaxChars)};
    }
};

}  // namespace vendello::backend
