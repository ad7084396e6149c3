#pragma once

// The café menu, kiosk orders and kiosk accounts. Each call sends exactly its request and returns
// the record the server answers with.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/api/api_client.h"
#include "backend/wire/kiosk_records.h"
#include "backend/wire/menu_records.h"

namespace vendello::app {

class KioskApi {
public:
    explicit KioskApi(ApiClient& client) : m_client(client) {}

    std::vector<backend::MenuDishOut> menu_dishes();
    backend::MenuDishOut create_menu_dish(const Json& payload);
    backend::MenuDishOut update_menu_dish(std::int64_t dish_id, const Json& payload);
    void delete_menu_dish(std::int64_t dish_id);
    std::vector<backend::KioskOrderOut> kiosk_orders(
        const std::optional<std::string>& status = std::nullopt);
    // One page of the queue (see KioskOrderQuery); newest first.
    std::vector<backend::KioskOrderOut> kiosk_orders_page(const backend::KioskOrderQuery& query);
    backend::KioskOrderSummaryOut kiosk_order_summary();
    // The payload goes as given, its request_id included.
    backend::KioskOrderOut create_kiosk_order(const Json& payload);
    // `refund` (with "cancelled") also returns the order's sale in full.
    backend::KioskOrderOut update_kiosk_order_status(std::int64_t order_id,
                                                     const std::string& status,
                                                     bool refund = false);
    void delete_kiosk_order(std::int64_t order_id, bool refund = false);
    std::vector<backend::KioskAccountOut> kiosk_accounts();
    backend::KioskAccountOut create_kiosk_account(const Json& payload);
    void delete_kiosk_account(std::int64_t account_id);
    // The account these are the login and password of; a refusal throws with the server's text
    // (the same for a wrong login and a wrong password).
    backend::KioskAccountOut kiosk_login(const std::string& login, const std::string& password);

private:
    ApiClient& m_client;
};

}  // namespace vendello::app
