#pragma once

// Suppliers and supplies. Each call sends exactly its request and returns the record the
// server answers with.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/api/api_client.h"
#include "backend/wire/supply_records.h"

namespace vendello::app {

class SupplyApi {
public:
    explicit SupplyApi(ApiClient& client) : m_client(client) {}

    // Every order, or with `limit` one page of the newest: `before_id` asks for the orders older
    // than that one (the next page).
    std::vector<backend::SupplyOut> supplies(
        const std::optional<std::string>& status = std::nullopt,
        std::optional<int> limit = std::nullopt,
        std::optional<std::int64_t> before_id = std::nullopt);
    backend::SupplyOut create_supply(const Json& payload);
    backend::SupplyOut accept_supply(std::int64_t supply_id);
    void delete_supply(std::int64_t supply_id);
    std::vector<backend::SupplierOut> suppliers(const std::string& q = "");
    backend::SupplierOut create_supplier(const Json& payload);
    backend::SupplierOut update_supplier(std::int64_t supplier_id, const Json& payload);
    void delete_supplier(std::int64_t supplier_id);

private:
    ApiClient& m_client;
};

}  // namespace vendello::app
