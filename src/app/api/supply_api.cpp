/*
 * Sends the supplier and supply requests and maps their answers through ask. A supply is created
 * from a payload and accepted by a separate call that needs only its id, so the id from
 * create_supply's answer leads to accept_supply. Lists are filtered and paged by query parameters,
 * and nothing is remembered between calls.
 */
#include "app/api/supply_api.h"

#include "app/api/api_answer.h"
#include "app/api/request_parts.h"

namespace vendello::app {

namespace {

// Reads use kStatus and changes use kDetail throughout this class.
constexpr auto kDetail = ApiClient::ErrorStyle::detail;
constexpr auto kStatus = ApiClient::ErrorStyle::status;

}  // namespace

std::vector<backend::SupplyOut> SupplyApi::supplies(const std::optional<std::string>& status,
                                                    std::optional<int> limit,
                                                    std::optional<std::int64_t> before_id) {
    ApiClient::Query query;
    add_when_set(query, "status", status);
    // With no limit the parameter is left out altogether, unlike ShiftApi::shifts, which sends one
    // each time. To page, pass the last id received: supplies(std::nullopt, 50, 200) asks for up
    // to 50 orders older than order 200.
    if (limit) {
        query.emplace_back("limit", std::to_string(*limit));
    }
    if (before_id) {
        query.emplace_back("before_id", std::to_string(*before_id));
    }
    return ask<std::vector<backend::SupplyOut>>(m_client, "GET", "/api/supplies", query,
                                                std::nullopt, kStatus);
}

backend::SupplyOut SupplyApi::create_supply(const Json& payload) {
    return ask<backend::SupplyOut>(m_client, "POST", "/api/supplies", {}, payload, kDetail);
}

// The action is a suffix on the supply's own path, so id 7 gives /api/supplies/7/accept. There is
// no body: the quantities and prices cannot be changed in this call.
backend::SupplyOut SupplyApi::accept_supply(std::int64_t supply_id) {
    return ask<backend::SupplyOut>(m_client, "POST",
                                   id_path("/api/supplies/", supply_id, "/accept"), {},
                                   std::nullopt, kDetail);
}

void SupplyApi::delete_supply(std::int64_t supply_id) {
    return ask<void>(m_client, "DELETE", id_path("/api/supplies/", supply_id), {}, std::nullopt,
                     kDetail);
}

std::vector<backend::SupplierOut> SupplyApi::suppliers(const std::string& q) {
    // The search text is sent even when it is empty, so the default call still carries a q
    // parameter.
    return ask<std::vector<backend::SupplierOut>>(m_client, "GET", "/api/suppliers", {{"q", q}},
                                                  std::nullopt, kStatus);
}

backend::SupplierOut SupplyApi::create_supplier(const Json& payload) {
    return ask<backend::SupplierOut>(m_client, "POST", "/api/suppliers", {}, payload, kDetail);
}

// The id comes from the argument and goes into the path; the payload is sent as the body
// unchanged.
backend::SupplierOut SupplyApi::update_supplier(std::int64_t supplier_id, const Json& payload) {
    return ask<backend::SupplierOut>(m_client, "PATCH", id_path("/api/suppliers/", supplier_id), {},
                                     payload, kDetail);
}

void SupplyApi::delete_supplier(std::int64_t supplier_id) {
    return ask<void>(m_client, "DELETE", id_path("/api/suppliers/", supplier_id), {}, std::nullopt,
                     kDetail);
}

}  // namespace vendello::app
