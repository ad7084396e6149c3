#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backend/wire/records.h"

namespace vendello::backend {

struct ProductOut {
    std::int64_t id = 0;
    std::string sku;
    std::string name;
    std::optional<std::int64_t> category_id;
    std::optional<std::string> category;
    double purchase_price = 0;
    double sale_price = 0;
    double stock = 0;
    std::string unit = "шт";
    std::optional<std::string> barcode;
    bool is_service = false;
    bool is_kit = false;
    bool is_active = true;

    static constexpr auto fields() {
        return std::tuple{field("id", &ProductOut::id),
                          field("sku", &ProductOut::sku),
                          field("name", &ProductOut::name),
                          field("category_id", &ProductOut::category_id),
                          field("category", &ProductOut::category),
                          field("purchase_price", &ProductOut::purchase_price),
                          field("sale_price", &ProductOut::sale_price),
                          field("stock", &ProductOut::stock),
                          field("unit", &ProductOut::unit),
                          field("barcode", &ProductOut::barcode),
                          field("is_service", &ProductOut::is_service),
                          field("is_kit", &ProductOut::is_kit),
                          field("is_active", &ProductOut::is_active)};
    }
};

struct ProductCreate {
    std::string sku;
    std::string name;
    std::optional<std::int64_t> category_id;
    double purchase_price = 0;
    double sale_price = 0;
    double stock = 0;
    std::string unit = "шт";
    std::optional<std::string> barcode;
    bool is_service = false;
    // The account that pays for the initial stock.
    std::optional<std::int64_t> account_id;

    static constexpr auto fields() {
        return std::tuple{
            field("sku", &ProductCreate::sku).chars_at_most(kCodeMaxChars).required(),
            field("name", &ProductCreate::name).chars_at_most(kNameMaxChars).required(),
            field("category_id", &ProductCreate::category_id),
            field("purchase_price", &ProductCreate::purchase_price),
            field("sale_price", &ProductCreate::sale_price),
            field("stock", &ProductCreate::stock).quantity(),
            field("unit", &ProductCreate::unit).chars_at_most(kCodeMaxChars),
            field("barcode", &ProductCreate::barcode).chars_at_most(kCodeMaxChars),
            field("is_service", &ProductCreate::is_service),
            field("account_id", &ProductCreate::account_id)};
    }
};

// Only the fields the request contains are applied; a field sent as null is present.
struct ProductUpdate {
    Patch<std::string> sku;
    Patch<std::string> name;
    Patch<std::int64_t> category_id;
    Patch<double> purchase_price;
    Patch<double> sale_price;
    Patch<double> stock;
    Patch<std::string> unit;
    Patch<std::string> barcode;
    Patch<bool> is_service;
    Patch<bool> is_active;

    static constexpr auto fields() {
        return std::tuple{field("sku", &ProductUpdate::sku).chars_at_most(kCodeMaxChars),
                          field("name", &ProductUpdate::name).chars_at_most(kNameMaxChars),
                          field("category_id", &ProductUpdate::category_id),
                          field("purchase_price", &ProductUpdate::purchase_price),
                          field("sale_price", &ProductUpdate::sale_price),
                          field("stock", &ProductUpdate::stock).quantity(),
                          field("unit", &ProductUpdate::unit).chars_at_most(kCodeMaxChars),
                          field("barcode", &ProductUpdate::barcode).chars_at_most(kCodeMaxChars),
                          field("is_service", &ProductUpdate::is_service),
                          field("is_active", &ProductUpdate::is_active)};
    }
};

struct StockAdjust {
    // Positive adds, negative writes off; null counts as 0.
    std::optional<double> delta;
    std::optional<std::int64_t> account_id;

    static constexpr auto fields() {
        return std::tuple{field("delta", &StockAdjust::delta).quantity().required(),
                          field("account_id", &StockAdjust::account_id)};
    }
};

struct ProductMove {
    std::vector<std::int64_t> product_ids;
    // Null removes the category.
    std::optional<std::int64_t> category_id;

    static constexpr auto fields() {
        return std::tuple{field("product_ids", &ProductMove::product_ids).required(),
                          field("category_id", &ProductMove::category_id)};
    }
};

// The product list as the changes since a version its holder names
// (GET /api/products?changed_since=...). A full answer is the whole list, to replace what the
// holder has; otherwise the holder drops removed_ids, then puts in each row of products.
struct ProductChangesOut {
    // The version to ask from next time; empty when the list's changes cannot be followed.
    std::string version;
    bool full = true;
    RecordListOf<ProductOut> products;
    std::vector<std::int64_t> removed_ids;

    static constexpr auto fields() {
        return std::tuple{field("version", &ProductChangesOut::version),
                          field("full", &ProductChangesOut::full),
                          field("products", &ProductChangesOut::products),
                          field("removed_ids", &ProductChangesOut::removed_ids)};
    }
};

struct ProductMoveOut {
    std::int64_t moved = 0;

    static constexpr auto fields() { return std::tuple{field("moved", &ProductMoveOut::moved)}; }
};

// One product of a file (POST /api/products/import).
struct ProductImportRow {
    std::string name;
    std::string sku;
    // Absent: a product found by its article keeps its barcode. Null or empty clears it.
    Patch<std::string> barcode;
    // "Напитки / Чай / Зелёный": each level under the one before, found or created. Without
    // any level a product found keeps its category and a new one gets none.
    std::optional<std::string> category_path;
    // Absent: a product found by its article keeps its own; a new one gets 0 and "шт". A file
    // without a stock column then updates prices without touching what is on the shelves.
    std::optional<double> purchase_price;
    std::optional<double> sale_price;
    std::optional<double> stock;
    std::optional<std::string> unit;

    static constexpr auto fields() {
        return std::tuple{
            field("name", &ProductImportRow::name).chars_at_most(kNameMaxChars).required(),
            field("sku", &ProductImportRow::sku).chars_at_most(kCodeMaxChars).required(),
            field("barcode", &ProductImportRow::barcode).chars_at_most(kCodeMaxChars),
            field("category_path", &ProductImportRow::category_path).chars_at_most(kTextMaxChars),
            field("purchase_price", &ProductImportRow::purchase_price),
            field("sale_price", &ProductImportRow::sale_price),
            field("stock", &ProductImportRow::stock).quantity(),
            field("unit", &ProductImportRow::unit).chars_at_most(kCodeMaxChars)};
    }
};

struct ProductImport {
    std::vector<ProductImportRow> rows;
    // "update" or "skip": what becomes of a product whose article a row names.
    std::string existing;
    // Pays for the stock the file books in.
    std::optional<std::int64_t> account_id;
    // Checks the file and answers the counts it would give, writing nothing.
    bool check_only = false;

    static constexpr auto fields() {
        return std::tuple{
            field("rows", &ProductImport::rows).required(),
            field("existing", &ProductImport::existing).chars_at_most(kCodeMaxChars).required(),
            field("account_id", &ProductImport::account_id),
            field("check_only", &ProductImport::check_only)};
    }
};

struct ProductImportOut {
    std::int64_t created = 0;
    std::int64_t updated = 0;
    std::int64_t skipped = 0;
    std::int64_t categories_created = 0;

    static constexpr auto fields() {
        return std::tuple{field("created", &ProductImportOut::created),
                          field("updated", &ProductImportOut::updated),
                          field("skipped", &ProductImportOut::skipped),
                          field("categories_created", &ProductImportOut::categories_created)};
    }
};

struct CategoryCreate {
    std::string name;
    std::optional<std::int64_t> parent_id;
    std::optional<std::int64_t> sort_order;

    static constexpr auto fields() {
        return std::tuple{
            field("name", &CategoryCreate::name).chars_at_most(kNameMaxChars).required(),
            field("parent_id", &CategoryCreate::parent_id),
            field("sort_order", &CategoryCreate::sort_order)};
    }
};

// Null (or absent) leaves a field unchanged.
struct CategoryUpdate {
    std::optional<std::string> name;
    std::optional<std::int64_t> parent_id;
    std::optional<std::int64_t> sort_order;

    static constexpr auto fields() {
        return std::tuple{field("name", &CategoryUpdate::name).chars_at_most(kNameMaxChars),
                          field("parent_id", &CategoryUpdate::parent_id),
                          field("sort_order", &CategoryUpdate::sort_order)};
    }
};

struct CategoryOut {
    std::int64_t id = 0;
    std::string name;
    std::optional<std::int64_t> parent_id;
    std::int64_t sort_order = 0;
    // Active products directly in this category.
    std::int64_t product_count = 0;

    static constexpr auto fields() {
        return std::tuple{field("id", &CategoryOut::id), field("name", &CategoryOut::name),
                          field("parent_id", &CategoryOut::parent_id),
                          field("sort_order", &CategoryOut::sort_order),
                          field("product_count", &CategoryOut::product_count)};
    }
};

struct WarehouseStats {
    std::int64_t products_count = 0;
    double warehouse_value = 0;
    double expected_profit = 0;
    std::int64_t low_stock = 0;
    std::int64_t out_of_stock = 0;

    static constexpr auto fields() {
        return std::tuple{field("products_count", &WarehouseStats::products_count),
                          field("warehouse_value", &WarehouseStats::warehouse_value),
                          field("expected_profit", &WarehouseStats::expected_profit),
                          field("low_stock", &WarehouseStats::low_stock),
                          field("out_of_stock", &WarehouseStats::out_of_stock)};
    }
};

struct SettingOut {
    std::string key;
    std::string value;

    static constexpr auto fields() {
        return std::tuple{field("key", &SettingOut::key), field("value", &SettingOut::value)};
    }
};

}  // namespace vendello::backend
