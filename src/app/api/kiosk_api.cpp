#include "app/api/kiosk_api.h"

#include "app/api/api_answer.h"
#include "app/api/request_parts.h"

namespace vendello::app {

namespace {

constexpr auto kDetail = ApiClient::ErrorStyle::detail;
constexpr auto kStatus = ApiClient::ErrorStyle::status;

}  // namespace

std::vector<backend::MenuDishOut> KioskApi::menu_dishes() {
    return ask<std::vector<backend::MenuDishOut>>(m_client, "GET", "/api/menu/dishes", {},
                                                  std::nullopt, kStatus);
}

backend::MenuDishOut KioskApi::create_menu_dish(const Json& payload) {
    return ask<backend::MenuDishOut>(m_client, "POST", "/api/menu/dishes", {}, payload, kDetail);
}

// The payload is forwarded whole, so which fields reach the server is entirely the caller's
// choice.
backend::MenuDishOut KioskApi::update_menu_dish(std::int64_t dish_id, const Json& payload) {
    return ask<backend::MenuDishOut>(m_client, "PATCH", id_path("/api/menu/dishes/", dish_id), {},
                                     payload, kDetail);
}

void KioskApi::delete_menu_dish(std::int64_t dish_id) {
    return ask<void>(m_client, "DELETE", id_path("/api/menu/dishes/", dish_id), {}, std::nullopt,
                     kDetail);
}

// The optional separates "no status given" from a status string; `add_when_set` receives it
// unopened and works on the query directly.
std::vector<backend::KioskOrderOut> KioskApi::kiosk_orders(
    const std::optional<std::string>& status) {
    ApiClient::Query query;
    add_when_set(query, "status", status);
    return ask<std::vector<backend::KioskOrderOut>>(m_client, "GET", "/api/orders", query,
                                                    std::nullopt, kStatus);
}

std::vector<backend::KioskOrderOut> KioskApi::kiosk_orders_page(
    const backend::KioskOrderQuery& query) {
    ApiClient::Query params;
    add_when_set(params, "status", query.status);
    add_when_set(params, "q", query.q);
    for (const auto& [name, value] :
         {std::pair{"limit", query.limit}, std::pair{"before_id", query.before_id}}) {
        if (value) {
            params.emplace_back(name, std::to_string(*value));
        }
    }
    return ask<std::vector<backend::KioskOrderOut>>(m_client, "GET", "/api/orders", params,
                                                    std::nullopt, kStatus);
}

backend::KioskOrderSummaryOut KioskApi::kiosk_order_summary() {
    return ask<backend::KioskOrderSummaryOut>(m_client, "GET", "/api/orders/summary", {},
                                              std::nullopt, kStatus);
}

backend::KioskOrderOut KioskApi::create_kiosk_order(const Json& payload) {
    return ask<backend::KioskOrderOut>(m_client, "POST", "/api/orders", {}, payload, kDetail);
}

backend::KioskOrderOut KioskApi::update_kiosk_order_status(std::int64_t order_id,
                                                           const std::string& status, bool refund) {
    Json body{{"status", status}};
    if (refund) {
        body["refund"] = true;
    }
    return ask<backend::KioskOrderOut>(m_client, "PATCH", id_path("/api/orders/", order_id), {},
                                       body, kDetail);
}

void KioskApi::delete_kiosk_order(std::int64_t order_id, bool refund) {
    ApiClient::Query query;
    if (refund) {
        query.emplace_back("refund", "true");
    }
    return ask<void>(m_client, "DELETE", id_path("/api/orders/", order_id), query, std::nullopt,
                     kDetail);
}

std::vector<backend::KioskAccountOut> KioskApi::kiosk_accounts() {
    return ask<std::vector<backend::KioskAccountOut>>(m_client, "GET", "/api/kiosk-accounts", {},
                                                      std::nullopt, kStatus);
}

backend::KioskAccountOut KioskApi::create_kiosk_account(const Json& payload) {
    return ask<backend::KioskAccountOut>(m_client, "POST", "/api/kiosk-accounts", {}, payload,
                                         kDetail);
}

// The id goes into the path; neither a query nor a body is sent.
void KioskApi::delete_kiosk_account(std::int64_t account_id) {
    return ask<void>(m_client, "DELETE", id_path("/api/kiosk-accounts/", account_id), {},
                     std::nullopt, kDetail);
}

backend::KioskAccountOut KioskApi::kiosk_login(const std::string& login,
                                               const std::string& password) {
    return ask<backend::KioskAccountOut>(m_client, "POST", "/api/kiosk/login", {},
                                         Json{{"login", login}, {"password", password}}, kDetail);
}

}  // namespace vendello::app
