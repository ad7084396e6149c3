/*
 * Translates catalogue operations into HTTP requests. Each method chooses the verb, path, query
 * and body, then passes them to `ask`, whose type argument names the record to return;
 * `products_since` instead asks the client for plain text. The class holds nothing but the client
 * reference, so no call depends on an earlier one made here. Plain reads of lists and statistics
 * use kStatus, while writes and `get_kit` use kDetail. Payloads given as Json go out as the caller
 * built them, with no checks here.
 */
#include "app/api/catalog_api.h"

#include "app/api/api_answer.h"
#include "app/api/request_parts.h"

namespace vendello::app {

namespace {

constexpr auto kDetail = ApiClient::ErrorStyle::detail;
constexpr auto kStatus = ApiClient::ErrorStyle::status;

}  // namespace

// `q` and `stock_mode` are in the query even when empty, while the two optional filters appear
// only when set. For example, products("tea", 5) sends q=tea, stock_mode=all and category_id=5,
// with no services_only key.
std::vector<backend::ProductOut> CatalogApi::products(const std::string& q,
                                                      std::optional<std::int64_t> category_id,
                                                      std::optional<bool> services_only,
                                                      const std::string& stock_mode) {
    ApiClient::Query query{{"q", q}, {"stock_mode", stock_mode}};
    if (category_id) {
        query.emplace_back("category_id", std::to_string(*category_id));
    }
    // The test is whether a value was given, not whether it is true: an explicit false is still
    // sent, and only nullopt leaves the filter out.
    if (services_only) {
        query.emplace_back("services_only", flag(*services_only));
    }
    return ask<std::vector<backend::ProductOut>>(m_client, "GET", "/api/products", query,
                                                 std::nullopt, kStatus);
}

backend::ProductOut CatalogApi::create_product(const Json& payload) {
    return ask<backend::ProductOut>(m_client, "POST", "/api/products", {}, payload, kDetail);
}

backend::ProductImportOut CatalogApi::import_products(const Json& payload) {
    return ask<backend::ProductImportOut>(m_client, "POST", "/api/products/import", {}, payload,
                                          kDetail);
}

backend::KitOut CatalogApi::create_kit(const Json& payload) {
    return ask<backend::KitOut>(m_client, "POST", "/api/kits", {}, payload, kDetail);
}

// Kits are addressed by product id, here and in `update_kit`; there is no separate kit id to pass.
backend::KitOut CatalogApi::get_kit(std::int64_t product_id) {
    return ask<backend::KitOut>(m_client, "GET", id_path("/api/kits/", product_id), {},
                                std::nullopt, kDetail);
}

backend::KitOut CatalogApi::update_kit(std::int64_t product_id, const Json& payload) {
    return ask<backend::KitOut>(m_client, "PATCH", id_path("/api/kits/", product_id), {}, payload,
                                kDetail);
}

backend::ProductOut CatalogApi::update_product(std::int64_t product_id, const Json& payload) {
    return ask<backend::ProductOut>(m_client, "PATCH", id_path("/api/products/", product_id), {},
                                    payload, kDetail);
}

backend::ProductOut CatalogApi::adjust_product_stock(std::int64_t product_id, double delta,
                                                     std::optional<std::int64_t> account_id) {
    Json body{{"delta", delta}};
    // Without an account the key is absent from the body, unlike `move_products_category`, which
    // sends an explicit null.
    if (account_id) {
        body["account_id"] = *account_id;
    }
    return ask<backend::ProductOut>(
        m_client, "POST", id_path("/api/products/", product_id, "/stock"), {}, body, kDetail);
}

// Returning `ask<void>` is legal in a void function, so deletes keep the same form as the other
// calls. A caller gets no value back.
void CatalogApi::delete_product(std::int64_t product_id) {
    return ask<void>(m_client, "DELETE", id_path("/api/products/", product_id), {}, std::nullopt,
                     kDetail);
}

backend::ProductMoveOut CatalogApi::move_products_category(
    const std::vector<std::int64_t>& product_ids, std::optional<std::int64_t> category_id) {
    // `category_id` starts as null so that the key is present in either case. Moving products 7
    // and 9 with no category sends {"product_ids": [7, 9], "category_id": null}; with category 3
    // the null is overwritten by 3.
    Json body{{"product_ids", product_ids}, {"category_id", nullptr}};
    if (category_id) {
        body["category_id"] = *category_id;
    }
    return ask<backend::ProductMoveOut>(m_client, "POST", "/api/products/move-category", {}, body,
                                        kDetail);
}

std::vector<backend::CategoryOut> CatalogApi::categories() {
    return ask<std::vector<backend::CategoryOut>>(m_client, "GET", "/api/categories", {},
                                                  std::nullopt, kStatus);
}

backend::CategoryOut CatalogApi::create_category(const Json& payload) {
    return ask<backend::CategoryOut>(m_client, "POST", "/api/categories", {}, payload, kDetail);
}

backend::CategoryOut CatalogApi::update_category(std::int64_t category_id, const Json& payload) {
    return ask<backend::CategoryOut>(m_client, "PATCH", id_path("/api/categories/", category_id),
                                     {}, payload, kDetail);
}

void CatalogApi::delete_category(std::int64_t category_id) {
    return ask<void>(m_client, "DELETE", id_path("/api/categories/", category_id), {}, std::nullopt,
                     kDetail);
}

// The direction travels in the query, and the request has no body. The string is passed on
// unchecked, so the caller must supply a value the route knows.
void CatalogApi::reorder_category(std::int64_t category_id, const std::string& direction) {
    return ask<void>(m_client, "POST", id_path("/api/categories/", category_id, "/reorder"),
                     {{"direction", direction}}, std::nullopt, kDetail);
}

backend::WarehouseStats CatalogApi::warehouse_stats() {
    return ask<backend::WarehouseStats>(m_client, "GET", "/api/warehouse/stats", {}, std::nullopt,
                                        kStatus);
}

backend::InventoryApplyOut CatalogApi::apply_inventory(const Json& payload) {
    return ask<backend::InventoryApplyOut>(m_client, "POST", "/api/inventory/apply", {}, payload,
                                           kDetail);
}

// Goes to the client directly because the caller wants the raw text; ProductCache hands it to
// `read_product_answer`. The `changed_since` key is sent even for an empty version.
std::string CatalogApi::products_since(const std::string& version) {
    return m_client.call_text("GET", "/api/products", {{"changed_since", version}}, std::nullopt,
                              kStatus);
}

}  // namespace vendello::app
