#pragma once

// Sales, returns and debt payments. Each call sends exactly its request and returns the record the
// server answers with.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/api/api_client.h"
#include "backend/return_records.h"
#include "backend/sales_records.h"

namespace vendello::app {

class SalesApi {
public:
    explicit SalesApi(ApiClient& client) : m_client(client) {}

    backend::SaleOut create_sale(const Json& payload);
    std::vector<backend::SaleOut> sales(int limit = 100);
    backend::SaleOut get_sale(std::int64_t sale_id);
    void delete_sale(std::int64_t sale_id);
    backend::ReturnOut return_sale(std::int64_t sale_id, const Json& payload);
    backend::SaleOut pay_debt(std::int64_t sale_id, std::int64_t account_id,
                              const std::string& comment = "",
                              std::optional<double> amount = std::nullopt);

private:
    ApiClient& m_client;
};

}  // namespace vendello::app
