#pragma once

// Sales, returns and debt payments. Each call sends exactly its request and returns the record the
// server answers with.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/api/api_client.h"
#include "backend/wire/return_records.h"
#include "backend/wire/sale_period_records.h"
#include "backend/wire/sales_records.h"

namespace vendello::app {

// The bounds of a period of sales, local "YYYY-MM-DD HH:MM:SS" moments or bare dates (a bare
// `date_to` takes in its whole day); empty means open.
struct SalesPeriodBounds {
    std::string date_from;
    std::string date_to;
};

class SalesApi {
public:
    explicit SalesApi(ApiClient& client) : m_client(client) {}

    backend::SaleOut create_sale(const Json& payload);
    std::vector<backend::SaleOut> sales(int limit = 100);
    // The period's newest `limit` sales, or with `before_id` the ones after that sale.
    std::vector<backend::SaleOut> period_sales(const SalesPeriodBounds& period, int limit,
                                               std::optional<std::int64_t> before_id = {});
    // Count, revenue, average and profit over every sale of the period.
    backend::SaleSummaryOut sales_summary(const SalesPeriodBounds& period);
    // Every sale still owing, newest first, however old; with `client_id` only that client's.
    std::vector<backend::SaleOut> credit_sales(std::optional<std::int64_t> client_id = {});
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
