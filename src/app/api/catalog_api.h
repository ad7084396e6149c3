#pragma once

// Products, categories, kits and stock counts. Each call sends exactly its request and returns the
// record the server answers with.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/api/api_client.h"
#include "backend/wire/catalog_records.h"
#include "backend/wire/kit_records.h"

namespace vendello::app {

class CatalogApi {
public:
    explicit CatalogApi(ApiClient& client) : m_client(client) {}

    std::vector<backend::ProductOut> products(
        const std::string& q = "", std::optional<std::int64_t> category_id = std::nullopt,
        std::optional<bool> services_only = std::nullopt, const std::string& stock_mode = "all");
    backend::ProductOut create_product(const Json& payload);
    backend::KitOut create_kit(const Json& payload);
    backend::KitOut get_kit(std::int64_t product_id);
    backend::KitOut update_kit(std::int64_t product_id, const Json& payload);
    backend::ProductOut update_product(std::int64_t product_id, const Json& payload);
    backend::ProductOut adjust_product_stock(std::int64_t product_id, double delta,
                                             std::optional<std::int64_t> account_id = std::nullopt);
    void delete_product(std::int64_t product_id);
    // One file of products written all at once ({"rows", "existing", "account_id"}); a refused
    // file throws ApiRowsError with every refused row.
    backend::ProductImportOut import_products(const Json& payload);
    backend::ProductMoveOut move_products_category(const std::vector<std::int64_t>& product_ids,
                                                   std::optional<std::int64_t> category_id);
    std::vector<backend::CategoryOut> categories();
    backend::CategoryOut create_category(const Json& payload);
    backend::CategoryOut update_category(std::int64_t category_id, const Json& payload);
    void delete_category(std::int64_t category_id);
    void reorder_category(std::int64_t category_id, const std::string& direction = "up");
    backend::WarehouseStats warehouse_stats();
    backend::InventoryApplyOut apply_inventory(const Json& payload);
    // The products changed since `version` ("" when nothing is held): the answer's JSON text
    // {"version", "full", "products", "removed_ids"}, left unparsed so that the product cache
    // reads a list of a hundred thousand rows straight into its entries.
    std::string products_since(const std::string& version);

private:
    ApiClient& m_client;
};

}  // namespace vendello::app
