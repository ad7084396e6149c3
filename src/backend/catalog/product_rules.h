#pragma once

// What every way of making a product shares: the checks of its own fields and the booking in
// of its first stock. Used by the product form and by the import of a file of products.

#include <cstdint>
#include <optional>
#include <string>

#include "backend/db/service_core.h"
#include "backend/wire/catalog_records.h"

namespace vendello::backend {

inline constexpr const char* kNeedPurchaseAccount = "Выберите счёт для списания себестоимости";

// A new product's own fields, trimmed and checked.
struct ProductFields {
    std::string sku;
    std::string name;
    double purchase_price = 0;
    double sale_price = 0;
    double stock = 0;
    std::string unit;
    std::optional<std::string> barcode;
};

// Checks name, article, prices and stock in the order creation reports them, then applies
// the unit and barcode defaults. Throws RuleError. The category, the article's use by other
// products and the account are the caller's to check.
ProductFields checked_product_fields(const ProductCreate& data);

// Inserts an active product (not a kit) and pays for its first stock from `account_id`
// ("Закупка товара"); a service gets no stock and costs nothing. The account rules are checked
// before anything is written. Never commits. Returns the new id.
std::int64_t add_product(Operation& op, const ProductFields& fields,
                         std::optional<std::int64_t> category_id, bool is_service,
                         std::optional<std::int64_t> account_id);

std::string sku_taken_message(const std::string& sku);
// Trimmed; empty becomes "шт".
std::string unit_or_default(const std::optional<std::string>& raw);
// Trimmed; empty becomes none.
std::optional<std::string> barcode_or_none(const std::optional<std::string>& raw);

}  // namespace vendello::backend
