#pragma once

// What the product dialog decides apart from its widgets: the line under the account, what
// refuses a save, and the request it sends.

#include <QString>

#include <cstdint>
#include <optional>

#include <nlohmann/json.hpp>

namespace vendello::app {

// The dialog's fields as typed; texts are trimmed when read.
struct ProductForm {
    QString name{};
    QString sku{};
    std::optional<std::int64_t> category_id{};
    double purchase_price = 0;
    double sale_price = 0;
    double stock = 0;
    QString unit{};
    QString barcode{};
    bool is_service = false;
    std::optional<std::int64_t> account_id{};
};

// What the initial stock costs the paying account: purchase × stock in kopecks; a service
// costs nothing.
double initial_stock_cost(const ProductForm& form);

// The line under the account: what a new product's stock will cost, or, when editing, that
// stock is changed elsewhere.
QString product_stock_hint(const ProductForm& form, bool editing);

// The warning that refuses a save, or none.
std::optional<QString> product_form_problem(const ProductForm& form, bool editing);

// The fields an edit sends: an empty unit goes as "шт", an empty barcode and no category as null.
nlohmann::json product_update_payload(const ProductForm& form);
// The same with the initial stock (none for a service) and the paying account.
nlohmann::json product_create_payload(const ProductForm& form);

}  // namespace vendello::app
