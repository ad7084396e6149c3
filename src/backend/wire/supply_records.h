#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "backend/wire/records.h"

namespace vendello::backend {

struct SupplierCreate {
    std::string name;
    std::optional<std::string> contact_name;
    std::optional<std::string> phone;
    std::optional<std::string> email;
    std::optional<std::string> note;

    static constexpr auto fields() {
        return std::tuple{
            field("name", &SupplierCreate::name).chars_at_most(kNameMaxChars).required(),
            field("contact_name", &SupplierCreate::contact_name).chars_at_most(kNameMaxChars),
            field("phone", &SupplierCreate::phone).chars_at_most(kCodeMaxChars),
            field("email", &SupplierCreate::email).chars_at_most(kNameMaxChars),
            field("note", &SupplierCreate::note).chars_at_most(kTextMaxChars)};
    }
};

// Only the fields present in the request are applied; null or "" clears an optional text.
struct SupplierUpdate {
    Patch<std::string> name;
    Patch<std::string> contact_name;
    Patch<std::string> phone;
    Patch<std::string> email;
    Patch<std::string> note;

    static constexpr auto fields() {
        return std::tuple{
            field("name", &SupplierUpdate::name).chars_at_most(kNameMaxChars),
            field("contact_name", &SupplierUpdate::contact_name).chars_at_most(kNameMaxChars),
            field("phone", &SupplierUpdate::phone).chars_at_most(kCodeMaxChars),
            field("email", &SupplierUpdate::email).chars_at_most(kNameMaxChars),
            field("note", &SupplierUpdate::note).chars_at_most(kTextMaxChars)};
    }
};

struct SupplierOut {
    std::int64_t id = 0;
    std::string name;
    std::optional<std::string> contact_name;
    std::optional<std::string> phone;
    std::optional<std::string> email;
    std::optional<std::string> note;
    std::int64_t supplies_count = 0;
    std::optional<std::string> created_at;

    static constexpr auto fields() {
        return std::tuple{field("id", &SupplierOut::id),
                          field("name", &SupplierOut::name),
                          field("contact_name", &SupplierOut::contact_name),
                          field("phone", &SupplierOut::phone),
                          field("email", &SupplierOut::email),
                          field("note", &SupplierOut::note),
                          field("supplies_count", &SupplierOut::supplies_count),
                          field("created_at", &SupplierOut::created_at)};
    }
};

struct SupplierQuery {
    std::string q;

    static constexpr auto fields() {
        return std::tuple{field("q", &SupplierQuery::q).chars_at_most(kTextMaxChars)};
    }
};

struct SupplyCreate {
    std::string product_name;
    std::optional<std::int64_t> supplier_id;
    std::optional<std::int64_t> category_id;
    std::optional<std::int64_t> account_id;
    // Null is accepted and reads as 0 (a quantity of 0 is then refused by the service).
    std::optional<double> qty = 1.0;
    std::optional<double> purchase_price = 0.0;
    std::optional<double> sale_price = 0.0;

    static constexpr auto fields() {
        return std::tuple{field("product_name", &SupplyCreate::product_name)
                              .chars_at_most(kNameMaxChars)
                              .required(),
                          field("supplier_id", &SupplyCreate::supplier_id),
                          field("category_id", &SupplyCreate::category_id),
                          field("account_id", &SupplyCreate::account_id),
                          field("qty", &SupplyCreate::qty).quantity(),
                          field("purchase_price", &SupplyCreate::purchase_price),
                          field("sale_price", &SupplyCreate::sale_price)};
    }
};

struct SupplyOut {
    std::int64_t id = 0;
    std::string product_name;
    std::optional<std::string> supplier;
    std::optional<std::int64_t> supplier_id;
    std::optional<std::string> category;
    std::optional<std::int64_t> category_id;
    std::optional<std::int64_t> product_id;
    double qty = 0;
    double purchase_price = 0;
    double sale_price = 0;
    std::optional<std::int64_t> account_id;
    double total = 0;
    std::string status;
    std::string created_at;
    std::optional<std::string> accepted_at;

    static constexpr auto fields() {
        return std::tuple{field("id", &SupplyOut::id),
                          field("product_name", &SupplyOut::product_name),
                          field("supplier", &SupplyOut::supplier),
                          field("supplier_id", &SupplyOut::supplier_id),
                          field("category", &SupplyOut::category),
                          field("category_id", &SupplyOut::category_id),
                          field("product_id", &SupplyOut::product_id),
                          field("qty", &SupplyOut::qty),
                          field("purchase_price", &SupplyOut::purchase_price),
                          field("sale_price", &SupplyOut::sale_price),
                          field("account_id", &SupplyOut::account_id),
                          field("total", &SupplyOut::total),
                          field("status", &SupplyOut::status),
                          field("created_at", &SupplyOut::created_at),
                          field("accepted_at", &SupplyOut::accepted_at)};
    }
};

// Without `limit` every order is listed; with it, one page of the newest orders below
// `before_id` (the id of the last order of the page before).
struct SupplyQuery {
    std::optional<std::string> status;
    std::optional<std::int64_t> limit;
    std::optional<std::int64_t> before_id;

    static constexpr auto fields() {
        return std::tuple{field("status", &SupplyQuery::status).chars_at_most(kCodeMaxChars),
                          field("limit", &SupplyQuery::limit).at_least(1).at_most(1000),
                          field("before_id", &SupplyQuery::before_id)};
    }
};

}  // namespace vendello::backend
