#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "backend/wire/catalog_records.h"
#include "backend/wire/records.h"

namespace vendello::backend {

struct KitItemIn {
    std::int64_t product_id = 0;
    // Per kit; must be above 0.
    double quantity = 1;

    static constexpr auto fields() {
        return std::tuple{field("product_id", &KitItemIn::product_id).required(),
                          field("quantity", &KitItemIn::quantity).quantity()};
    }
};

struct KitCreate {
    std::string name;
    std::string sku;
    std::optional<std::int64_t> category_id;
    double sale_price = 0;
    std::string unit = "компл";
    std::optional<std::string> barcode;
    // Number of kits to assemble; must be above 0.
    double qty = 1;
    std::vector<KitItemIn> items;

    static constexpr auto fields() {
        return std::tuple{field("name", &KitCreate::name).chars_at_most(kNameMaxChars).required(),
                          field("sku", &KitCreate::sku).chars_at_most(kCodeMaxChars).required(),
                          field("category_id", &KitCreate::category_id),
                          field("sale_price", &KitCreate::sale_price),
                          field("unit", &KitCreate::unit).chars_at_most(kCodeMaxChars),
                          field("barcode", &KitCreate::barcode).chars_at_most(kCodeMaxChars),
                          field("qty", &KitCreate::qty).quantity(),
                          field("items", &KitCreate::items).required()};
    }
};

// Only the fields the request contains are applied; a field sent as null is present.
struct KitUpdate {
    Patch<std::string> name;
    Patch<std::string> sku;
    Patch<std::int64_t> category_id;
    Patch<double> sale_price;
    Patch<std::string> unit;
    Patch<std::string> barcode;
    Patch<std::vector<KitItemIn>> items;

    static constexpr auto fields() {
        return std::tuple{field("name", &KitUpdate::name).chars_at_most(kNameMaxChars),
                          field("sku", &KitUpdate::sku).chars_at_most(kCodeMaxChars),
                          field("category_id", &KitUpdate::category_id),
                          field("sale_price", &KitUpdate::sale_price),
                          field("unit", &KitUpdate::unit).chars_at_most(kCodeMaxChars),
                          field("barcode", &KitUpdate::barcode).chars_at_most(kCodeMaxChars),
                          field("items", &KitUpdate::items)};
    }
};

// A component with its current values.
struct KitItemOut {
    std::int64_t product_id = 0;
    std::string product_name;
    std::string product_sku;
    double quantity = 0;
    double purchase_price = 0;
    double sale_price = 0;
    double stock = 0;
    std::string unit = "шт";

    static constexpr auto fields() {
        return std::tuple{field("product_id", &KitItemOut::product_id),
                          field("product_name", &KitItemOut::product_name),
                          field("product_sku", &KitItemOut::product_sku),
                          field("quantity", &KitItemOut::quantity),
                          field("purchase_price", &KitItemOut::purchase_price),
                          field("sale_price", &KitItemOut::sale_price),
                          field("stock", &KitItemOut::stock),
                          field("unit", &KitItemOut::unit)};
    }
};

// A kit is a product: every field of ProductOut, then its composition.
struct KitOut : ProductOut {
    // Ordered by component name.
    std::vector<KitItemOut> items;

    static constexpr auto fields() {
        return std::tuple_cat(ProductOut::fields(), std::tuple{field("items", &KitOut::items)});
    }
};

struct InventoryLineIn {
    std::int64_t product_id = 0;
    double counted_qty = 0;

    static constexpr auto fields() {
        return std::tuple{
            field("product_id", &InventoryLineIn::product_id).required(),
            field("counted_qty", &InventoryLineIn::counted_qty).quantity().required()};
    }
};

struct InventoryApplyIn {
    std::vector<InventoryLineIn> lines;
    // Pays for surpluses.
    std::optional<std::int64_t> account_id;
    std::optional<std::string> note;

    static constexpr auto fields() {
        return std::tuple{field("lines", &InventoryApplyIn::lines).required(),
                          field("account_id", &InventoryApplyIn::account_id),
                          field("note", &InventoryApplyIn::note).chars_at_most(kTextMaxChars)};
    }
};

struct InventoryApplyOut {
    std::int64_t adjusted = 0;
    std::int64_t unchanged = 0;
    double total_surplus = 0;
    double total_shortage = 0;
    double cost = 0;
    std::string message;

    static constexpr auto fields() {
        return std::tuple{field("adjusted", &InventoryApplyOut::adjusted),
                          field("unchanged", &InventoryApplyOut::unchanged),
                          field("total_surplus", &InventoryApplyOut::total_surplus),
                          field("total_shortage", &InventoryApplyOut::total_shortage),
                          field("cost", &InventoryApplyOut::cost),
                          field("message", &InventoryApplyOut::message)};
    }
};

}  // namespace vendello::backend
