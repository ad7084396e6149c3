#include "app/api/sales_api.h"

#include "app/api/api_answer.h"
#include "app/api/request_parts.h"

namespace vendello::app {

namespace {

constexpr auto kDetail = ApiClient::ErrorStyle::detail;
constexpr auto kStatus = ApiClient::ErrorStyle::status;

// Shared by the list and the summary, so both send the same bounds for the same period. A bound
// that is missing or empty is left out.
ApiClient::Query period_query(const SalesPeriodBounds& period) {
    ApiClient::Query query;
    add_when_set(query, "date_from", period.date_from);
    add_when_set(query, "date_to", period.date_to);
    return query;
}

}  // namespace

backend::SaleOut SalesApi::create_sale(const Json& payload) {
    return ask<backend::SaleOut>(m_client, "POST", "/api/sales", {}, payload, kDetail);
}

std::vector<backend::SaleOut> SalesApi::sales(int limit) {
    return ask<std::vector<backend::SaleOut>>(
        m_client, "GET", "/api/sales", {{"limit", std::to_string(limit)}}, std::nullopt, kStatus);
}

std::vector<backend::SaleOut> SalesApi::period_sales(const SalesPeriodBounds& period, int limit,
                                                     std::optional<std::int64_t> before_id) {
    ApiClient::Query query = period_query(period);
    query.emplace_back("limit", std::to_string(limit));
    // Tests whether an id was given, not its value, so 0 is sent too. Without an id or dates the
    // request equals that of sales().
    if (before_id) {
        query.emplace_back("before_id", std::to_string(*before_id));
    }
    return ask<std::vector<backend::SaleOut>>(m_client, "GET", "/api/sales", query, std::nullopt,
                                              kStatus);
}

backend::SaleSummaryOut SalesApi::sales_summary(const SalesPeriodBounds& period) {
    return ask<backend::SaleSummaryOut>(m_client, "GET", "/api/sales/summary", period_query(period),
                                        std::nullopt, kStatus);
}

std::vector<backend::SaleOut> SalesApi::credit_sales(std::optional<std::int64_t> client_id) {
    ApiClient::Query query{{"status", "credit"}};
    if (client_id) {
        query.emplace_back("client_id", std::to_string(*client_id));
    }
    return ask<std::vector<backend::SaleOut>>(m_client, "GET", "/api/sales", query, std::nullopt,
                                              kStatus);
}

backend::SaleOut SalesApi::get_sale(std::int64_t sale_id) {
    return ask<backend::SaleOut>(m_client, "GET", id_path("/api/sales/", sale_id), {}, std::nullopt,
                                 kDetail);
}

void SalesApi::delete_sale(std::int64_t sale_id) {
    return ask<void>(m_client, "DELETE", id_path("/api/sales/", sale_id), {}, std::nullopt,
                     kStatus);
}

backend::ReturnOut SalesApi::return_sale(std::int64_t sale_id, const Json& payload) {
    return ask<backend::ReturnOut>(m_client, "POST", id_path("/api/sales/", sale_id, "/return"), {},
                                   payload, kDetail);
}

backend::SaleOut SalesApi::pay_debt(std::int64_t sale_id, std::int64_t account_id,
                                    const std::string& comment, std::optional<double> amount) {
    Json body{{"account_id", account_id}};
    if (const std::string text = trimmed(comment); !text.empty()) {
        body["comment"] = text;
    }
    if (amount) {
        body["amount"] = *amount;
    }
    return ask<backend::SaleOut>(m_client, "POST", id_path("/api/sales/", sale_id, "/pay-debt"), {},
                                 body, kDetail);
}

}  // namespace vendello::app
