#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "app/api/api_client.h"
#include "app/api/catalog_api.h"
#include "app/api/kiosk_api.h"
#include "app/api/money_api.h"
#include "app/api/sales_api.h"
#include "app/api/settings_api.h"
#include "app/api/shift_api.h"
#include "app/api/staff_api.h"
#include "app/api/stats_api.h"
#include "app/api/supply_api.h"
#include "app/api/task_api.h"
#include "app/app_test_support.h"
#include "backend/config/network_config.h"
#include "backend/config/storage.h"

namespace vendello::test {
namespace {

using app::ApiClient;
using app::Json;
using Query = std::multimap<std::string, std::string>;

// One row of the request table: the call to make and what must reach the server because of it. The
// call's result is dropped; decoding it still has to succeed, since a throw would fail the test.
struct RequestCase {
    const char* name;
    // The rows pass generic lambdas; storing them here fixes their parameter to ApiClient&, so one
    // vector can hold calls to different wrappers.
    std::function<void(ApiClient&)> call;
    const char* method;
    const char* path;
    // A multimap sorts by key, so the order of different parameters in the URL doesn't matter,
    // while a missing, extra or repeated one makes the comparison fail.
    Query query;
    std::optional<Json> body;  // absent: no body sent
};

// The client's own tests call it straight from the test's thread.
class ApiClientRequestTest : public AppTest {
    const DirectCalls m_direct;
};

// Every method sends exactly its method, path, query and body.
TEST_F(ApiClientRequestTest, EachMethodSendsItsRequest) {
    RecordingServer server;
    ApiClient api(server.url(), 5, "");
    // The routes that answer a list; the rest answer an object.
    for (const char* list :
         {"/api/products", "/api/categories", "/api/sales", "/api/shifts", "/api/clients",
          "/api/supplies", "/api/suppliers", "/api/tasks", "/api/tasks/sellable", "/api/accounts",
          "/api/operations", "/api/settings", "/api/menu/dishes", "/api/orders", "/api/preorders",
          "/api/expenses", "/api/expenses/salary/payments", "/api/employees",
          "/api/kiosk-accounts"}) {
        server.reply(std::string("GET ") + list, {200, "[]"});
    }
    const Json payload{{"name", "Кофе"}, {"n", 2}};
    const std::vector<RequestCase> cases{
        {"network_info", [](auto& a) { a.network_info(); }, "GET", "/api/network/info", {}, {}},
        {"health", [](auto& a) { a.health(); }, "GET", "/api/health", {}, {}},
        {"products default",
         [](auto& a) { app::CatalogApi(a).products(); },
         "GET",
         "/api/products",
         {{"q", ""}, {"stock_mode", "all"}},
         {}},
        {"products filtered",
         [](auto& a) { app::CatalogApi(a).products("чай", 7, false, "low"); },
         "GET",
         "/api/products",
         {{"q", "чай"}, {"stock_mode", "low"}, {"category_id", "7"}, {"services_only", "false"}},
         {}},
        {"products_since nothing held",
         [](auto& a) { app::CatalogApi(a).products_since(""); },
         "GET",
         "/api/products",
         {{"changed_since", ""}},
         {}},
        {"products_since a version",
         [](auto& a) { app::CatalogApi(a).products_since("v 7/8"); },
         "GET",
         "/api/products",
         {{"changed_since", "v 7/8"}},
         {}},
        {"create_product",
         [&](auto& a) { app::CatalogApi(a).create_product(payload); },
         "POST",
         "/api/products",
         {},
         payload},
        {"create_kit",
         [&](auto& a) { app::CatalogApi(a).create_kit(payload); },
         "POST",
         "/api/kits",
         {},
         payload},
        {"get_kit", [](auto& a) { app::CatalogApi(a).get_kit(5); }, "GET", "/api/kits/5", {}, {}},
        {"update_kit",
         [&](auto& a) { app::CatalogApi(a).update_kit(5, payload); },
         "PATCH",
         "/api/kits/5",
         {},
         payload},
        {"update_product",
         [&](auto& a) { app::CatalogApi(a).update_product(9, payload); },
         "PATCH",
         "/api/products/9",
         {},
         payload},
        {"adjust_product_stock",
         [](auto& a) { app::CatalogApi(a).adjust_product_stock(9, -2.5); },
         "POST",
         "/api/products/9/stock",
         {},
         Json{{"delta", -2.5}}},
        {"adjust_product_stock account",
         [](auto& a) { app::CatalogApi(a).adjust_product_stock(9, 3, 4); },
         "POST",
         "/api/products/9/stock",
         {},
         Json{{"delta", 3.0}, {"account_id", 4}}},
        {"delete_product",
         [](auto& a) { app::CatalogApi(a).delete_product(9); },
         "DELETE",
         "/api/products/9",
         {},
         {}},
        {"move_products_category none",
         [](auto& a) {
             app::CatalogApi(a).move_products_category({1, 2}, std::nullopt);
         },
         "POST",
         "/api/products/move-category",
         {},
         Json{{"product_ids", {1, 2}}, {"category_id", nullptr}}},
        {"move_products_category",
         [](auto& a) { app::CatalogApi(a).move_products_category({3}, 8); },
         "POST",
         "/api/products/move-category",
         {},
         Json{{"product_ids", {3}}, {"category_id", 8}}},
        {"categories",
         [](auto& a) { app::CatalogApi(a).categories(); },
         "GET",
         "/api/categories",
         {},
         {}},
        {"create_category",
         [&](auto& a) { app::CatalogApi(a).create_category(payload); },
         "POST",
         "/api/categories",
         {},
         payload},
        {"update_category",
         [&](auto& a) { app::CatalogApi(a).update_category(3, payload); },
         "PATCH",
         "/api/categories/3",
         {},
         payload},
        {"delete_category",
         [](auto& a) { app::CatalogApi(a).delete_category(3); },
         "DELETE",
         "/api/categories/3",
         {},
         {}},
        {"reorder_category",
         [](auto& a) { app::CatalogApi(a).reorder_category(3); },
         "POST",
         "/api/categories/3/reorder",
         {{"direction", "up"}},
         {}},
        {"reorder_category down",
         [](auto& a) { app::CatalogApi(a).reorder_category(3, "down"); },
         "POST",
         "/api/categories/3/reorder",
         {{"direction", "down"}},
         {}},
        {"warehouse_stats",
         [](auto& a) { app::CatalogApi(a).warehouse_stats(); },
         "GET",
         "/api/warehouse/stats",
         {},
         {}},
        {"apply_inventory",
         [&](auto& a) { app::CatalogApi(a).apply_inventory(payload); },
         "POST",
         "/api/inventory/apply",
         {},
         payload},
        {"create_sale",
         [&](auto& a) { app::SalesApi(a).create_sale(payload); },
         "POST",
         "/api/sales",
         {},
         payload},
        {"sales",
         [](auto& a) { app::SalesApi(a).sales(); },
         "GET",
         "/api/sales",
         {{"limit", "100"}},
         {}},
        {"get_sale",
         [](auto& a) { app::SalesApi(a).get_sale(11); },
         "GET",
         "/api/sales/11",
         {},
         {}},
        {"delete_sale",
         [](auto& a) { app::SalesApi(a).delete_sale(11); },
         "DELETE",
         "/api/sales/11",
         {},
         {}},
        {"return_sale",
         [&](auto& a) { app::SalesApi(a).return_sale(11, payload); },
         "POST",
         "/api/sales/11/return",
         {},
         payload},
        {"pay_debt blank comment",
         [](auto& a) { app::SalesApi(a).pay_debt(11, 2, "   "); },
         "POST",
         "/api/sales/11/pay-debt",
         {},
         Json{{"account_id", 2}}},
        {"pay_debt full",
         [](auto& a) { app::SalesApi(a).pay_debt(11, 2, "  наличными ", 150.5); },
         "POST",
         "/api/sales/11/pay-debt",
         {},
         Json{{"account_id", 2}, {"comment", "наличными"}, {"amount", 150.5}}},
        {"create_client",
         [&](auto& a) { app::MoneyApi(a).create_client(payload); },
         "POST",
         "/api/clients",
         {},
         payload},
        {"open_shift",
         [](auto& a) { app::ShiftApi(a).open_shift(); },
         "POST",
         "/api/shifts/open",
         {},
         {}},
        {"close_shift",
         [](auto& a) { app::ShiftApi(a).close_shift(); },
         "POST",
         "/api/shifts/close",
         {},
         {}},
        {"current_shift",
         [](auto& a) { app::ShiftApi(a).current_shift(); },
         "GET",
         "/api/shifts/current",
         {},
         {}},
        {"shifts",
         [](auto& a) { app::ShiftApi(a).shifts(); },
         "GET",
         "/api/shifts",
         {{"limit", "100"}},
         {}},
        {"shifts status",
         [](auto& a) { app::ShiftApi(a).shifts(20, "open"); },
         "GET",
         "/api/shifts",
         {{"limit", "20"}, {"status", "open"}},
         {}},
        {"get_shift",
         [](auto& a) { app::ShiftApi(a).get_shift(4); },
         "GET",
         "/api/shifts/4",
         {},
         {}},
        {"clients",
         [](auto& a) { app::MoneyApi(a).clients(); },
         "GET",
         "/api/clients",
         {{"q", ""}},
         {}},
        {"supplies", [](auto& a) { app::SupplyApi(a).supplies(); }, "GET", "/api/supplies", {}, {}},
        {"supplies status",
         [](auto& a) { app::SupplyApi(a).supplies("pending"); },
         "GET",
         "/api/supplies",
         {{"status", "pending"}},
         {}},
        {"create_supply",
         [&](auto& a) { app::SupplyApi(a).create_supply(payload); },
         "POST",
         "/api/supplies",
         {},
         payload},
        {"accept_supply",
         [](auto& a) { app::SupplyApi(a).accept_supply(6); },
         "POST",
         "/api/supplies/6/accept",
         {},
         {}},
        {"delete_supply",
         [](auto& a) { app::SupplyApi(a).delete_supply(6); },
         "DELETE",
         "/api/supplies/6",
         {},
         {}},
        {"suppliers",
         [](auto& a) { app::SupplyApi(a).suppliers("ооо"); },
         "GET",
         "/api/suppliers",
         {{"q", "ооо"}},
         {}},
        {"create_supplier",
         [&](auto& a) { app::SupplyApi(a).create_supplier(payload); },
         "POST",
         "/api/suppliers",
         {},
         payload},
        {"update_supplier",
         [&](auto& a) { app::SupplyApi(a).update_supplier(2, payload); },
         "PATCH",
         "/api/suppliers/2",
         {},
         payload},
        {"delete_supplier",
         [](auto& a) { app::SupplyApi(a).delete_supplier(2); },
         "DELETE",
         "/api/suppliers/2",
         {},
         {}},
        {"tasks default",
         [](auto& a) { app::TaskApi(a).tasks(); },
         "GET",
         "/api/tasks",
         {{"active", "true"}},
         {}},
        {"tasks none",
         [](auto& a) { app::TaskApi(a).tasks(std::nullopt); },
         "GET",
         "/api/tasks",
         {},
         {}},
        {"tasks false",
         [](auto& a) { app::TaskApi(a).tasks(false); },
         "GET",
         "/api/tasks",
         {{"active", "false"}},
         {}},
        {"sellable_tasks",
         [](auto& a) { app::TaskApi(a).sellable_tasks(); },
         "GET",
         "/api/tasks/sellable",
         {},
         {}},
        {"create_task",
         [&](auto& a) { app::TaskApi(a).create_task(payload); },
         "POST",
         "/api/tasks",
         {},
         payload},
        {"update_task",
         [&](auto& a) { app::TaskApi(a).update_task(8, payload); },
         "PATCH",
         "/api/tasks/8",
         {},
         payload},
        {"complete_task",
         [](auto& a) { app::TaskApi(a).complete_task(8); },
         "POST",
         "/api/tasks/8/complete",
         {},
         {}},
        {"sell_task",
         [&](auto& a) { app::TaskApi(a).sell_task(8, payload); },
         "POST",
         "/api/tasks/8/sell",
         {},
         payload},
        {"delete_task",
         [](auto& a) { app::TaskApi(a).delete_task(8); },
         "DELETE",
         "/api/tasks/8",
         {},
         {}},
        {"stats_overview",
         [](auto& a) { app::StatsApi(a).stats_overview(); },
         "GET",
         "/api/stats/overview",
         {},
         {}},
        {"stats_dashboard",
         [](auto& a) { app::StatsApi(a).stats_dashboard(); },
         "GET",
         "/api/stats/dashboard",
         {{"period", "day"}},
         {}},
        {"stats_dashboard range",
         [](auto& a) { app::StatsApi(a).stats_dashboard("custom", "2026-03-01", ""); },
         "GET",
         "/api/stats/dashboard",
         {{"period", "custom"}, {"date_from", "2026-03-01"}},
         {}},
        {"accounts", [](auto& a) { app::MoneyApi(a).accounts(); }, "GET", "/api/accounts", {}, {}},
        {"create_account",
         [&](auto& a) { app::MoneyApi(a).create_account(payload); },
         "POST",
         "/api/accounts",
         {},
         payload},
        {"delete_account",
         [](auto& a) { app::MoneyApi(a).delete_account(3); },
         "DELETE",
         "/api/accounts/3",
         {},
         {}},
        {"adjust_account keeps blanks",
         [](auto& a) { app::MoneyApi(a).adjust_account(3, 100, "  "); },
         "POST",
         "/api/accounts/3/adjust",
         {},
         Json{{"amount", 100.0}, {"comment", "  "}}},
        {"transfer_accounts blank",
         [](auto& a) { app::MoneyApi(a).transfer_accounts(1, 2, 50, " "); },
         "POST",
         "/api/accounts/transfer",
         {},
         Json{{"from_account_id", 1}, {"to_account_id", 2}, {"amount", 50.0}}},
        {"transfer_accounts comment",
         [](auto& a) { app::MoneyApi(a).transfer_accounts(1, 2, 50, " в банк "); },
         "POST",
         "/api/accounts/transfer",
         {},
         Json{{"from_account_id", 1},
              {"to_account_id", 2},
              {"amount", 50.0},
              {"comment", "в банк"}}},
        {"operations",
         [](auto& a) { app::MoneyApi(a).operations(); },
         "GET",
         "/api/operations",
         {{"q", ""}, {"limit", "1000"}},
         {}},
        {"settings",
         [](auto& a) { app::SettingsApi(a).settings(); },
         "GET",
         "/api/settings",
         {},
         {}},
        {"set_setting",
         [](auto& a) { app::SettingsApi(a).set_setting("dark_theme", "1"); },
         "PUT",
         "/api/settings/dark_theme",
         {{"value", "1"}},
         {}},
        {"data_dir",
         [](auto& a) { app::SettingsApi(a).data_dir(); },
         "GET",
         "/api/data-dir",
         {},
         {}},
        {"set_data_dir",
         [](auto& a) { app::SettingsApi(a).set_data_dir("/tmp/Мои данные"); },
         "PUT",
         "/api/data-dir",
         {{"path", "/tmp/Мои данные"}},
         {}},
        {"export_database",
         [](auto& a) { app::SettingsApi(a).export_database("/tmp/e.json"); },
         "POST",
         "/api/data/export",
         {{"path", "/tmp/e.json"}},
         {}},
        {"import_database",
         [](auto& a) { app::SettingsApi(a).import_database("/tmp/i&x=1.json"); },
         "POST",
         "/api/data/import",
         {{"path", "/tmp/i&x=1.json"}},
         {}},
        {"menu_dishes",
         [](auto& a) { app::KioskApi(a).menu_dishes(); },
         "GET",
         "/api/menu/dishes",
         {},
         {}},
        {"create_menu_dish",
         [&](auto& a) { app::KioskApi(a).create_menu_dish(payload); },
         "POST",
         "/api/menu/dishes",
         {},
         payload},
        {"update_menu_dish",
         [&](auto& a) { app::KioskApi(a).update_menu_dish(4, payload); },
         "PATCH",
         "/api/menu/dishes/4",
         {},
         payload},
        {"delete_menu_dish",
         [](auto& a) { app::KioskApi(a).delete_menu_dish(4); },
         "DELETE",
         "/api/menu/dishes/4",
         {},
         {}},
        {"kiosk_orders",
         [](auto& a) { app::KioskApi(a).kiosk_orders(); },
         "GET",
         "/api/orders",
         {},
         {}},
        {"kiosk_orders status",
         [](auto& a) { app::KioskApi(a).kiosk_orders("new"); },
         "GET",
         "/api/orders",
         {{"status", "new"}},
         {}},
        {"create_kiosk_order",
         [&](auto& a) { app::KioskApi(a).create_kiosk_order(payload); },
         "POST",
         "/api/orders",
         {},
         payload},
        {"kiosk_orders_page",
         [](auto& a) {
             app::KioskApi(a).kiosk_orders_page(
                 {.status = "new,ready", .q = "Ёж", .limit = 40, .before_id = 90});
         },
         "GET",
         "/api/orders",
         {{"status", "new,ready"}, {"q", "Ёж"}, {"limit", "40"}, {"before_id", "90"}},
         {}},
        {"kiosk_order_summary",
         [](auto& a) { app::KioskApi(a).kiosk_order_summary(); },
         "GET",
         "/api/orders/summary",
         {},
         {}},
        {"create_kiosk_order request_id",
         [](auto& a) {
             app::KioskApi(a).create_kiosk_order(
                 Json{{"items", Json::array()}, {"request_id", "kiosk-1:7"}});
         },
         "POST",
         "/api/orders",
         {},
         Json{{"items", Json::array()}, {"request_id", "kiosk-1:7"}}},
        {"update_kiosk_order_status refund",
         [](auto& a) { app::KioskApi(a).update_kiosk_order_status(5, "cancelled", true); },
         "PATCH",
         "/api/orders/5",
         {},
         Json{{"status", "cancelled"}, {"refund", true}}},
        {"delete_kiosk_order refund",
         [](auto& a) { app::KioskApi(a).delete_kiosk_order(5, true); },
         "DELETE",
         "/api/orders/5",
         {{"refund", "true"}},
         {}},
        {"update_kiosk_order_status",
         [](auto& a) { app::KioskApi(a).update_kiosk_order_status(5, "ready"); },
         "PATCH",
         "/api/orders/5",
         {},
         Json{{"status", "ready"}}},
        {"delete_kiosk_order",
         [](auto& a) { app::KioskApi(a).delete_kiosk_order(5); },
         "DELETE",
         "/api/orders/5",
         {},
         {}},
        {"preorders",
         [](auto& a) { app::TaskApi(a).preorders(); },
         "GET",
         "/api/preorders",
         {},
         {}},
        {"create_preorder",
         [&](auto& a) { app::TaskApi(a).create_preorder(payload); },
         "POST",
         "/api/preorders",
         {},
         payload},
        {"update_preorder",
         [&](auto& a) { app::TaskApi(a).update_preorder(2, payload); },
         "PATCH",
         "/api/preorders/2",
         {},
         payload},
        {"delete_preorder",
         [](auto& a) { app::TaskApi(a).delete_preorder(2); },
         "DELETE",
         "/api/preorders/2",
         {},
         {}},
        {"report",
         [](auto& a) { app::StatsApi(a).report("sales"); },
         "GET",
         "/api/reports/sales",
         {},
         {}},
        {"report range",
         [](auto& a) { app::StatsApi(a).report("sales", "2026-03-01", "2026-03-31"); },
         "GET",
         "/api/reports/sales",
         {{"date_from", "2026-03-01"}, {"date_to", "2026-03-31"}},
         {}},
        {"expenses", [](auto& a) { app::StaffApi(a).expenses(); }, "GET", "/api/expenses", {}, {}},
        {"expenses category",
         [](auto& a) { app::StaffApi(a).expenses("Аренда"); },
         "GET",
         "/api/expenses",
         {{"category", "Аренда"}},
         {}},
        {"create_expense",
         [&](auto& a) { app::StaffApi(a).create_expense(payload); },
         "POST",
         "/api/expenses",
         {},
         payload},
        {"rent_summary",
         [](auto& a) { app::StaffApi(a).rent_summary(); },
         "GET",
         "/api/expenses/rent/summary",
         {},
         {}},
        {"pay_rent",
         [&](auto& a) { app::StaffApi(a).pay_rent(payload); },
         "POST",
         "/api/expenses/rent/pay",
         {},
         payload},
        {"salary_overview",
         [](auto& a) { app::StaffApi(a).salary_overview(); },
         "GET",
         "/api/expenses/salary/overview",
         {},
         {}},
        {"pay_salary",
         [&](auto& a) { app::StaffApi(a).pay_salary(payload); },
         "POST",
         "/api/expenses/salary/pay",
         {},
         payload},
        {"salary_payments",
         [](auto& a) { app::StaffApi(a).salary_payments(12); },
         "GET",
         "/api/expenses/salary/payments",
         {{"employee_id", "12"}},
         {}},
        {"employees",
         [](auto& a) { app::StaffApi(a).employees(); },
         "GET",
         "/api/employees",
         {},
         {}},
        {"create_employee",
         [&](auto& a) { app::StaffApi(a).create_employee(payload); },
         "POST",
         "/api/employees",
         {},
         payload},
        {"update_employee",
         [&](auto& a) { app::StaffApi(a).update_employee(12, payload); },
         "PATCH",
         "/api/employees/12",
         {},
         payload},
        {"delete_employee",
         [](auto& a) { app::StaffApi(a).delete_employee(12); },
         "DELETE",
         "/api/employees/12",
         {},
         {}},
        {"add_employee_fine",
         [&](auto& a) { app::StaffApi(a).add_employee_fine(payload); },
         "POST",
         "/api/employees/fines",
         {},
         payload},
        {"kiosk_accounts",
         [](auto& a) { app::KioskApi(a).kiosk_accounts(); },
         "GET",
         "/api/kiosk-accounts",
         {},
         {}},
        {"create_kiosk_account",
         [&](auto& a) { app::KioskApi(a).create_kiosk_account(payload); },
         "POST",
         "/api/kiosk-accounts",
         {},
         payload},
        {"delete_kiosk_account",
         [](auto& a) { app::KioskApi(a).delete_kiosk_account(3); },
         "DELETE",
         "/api/kiosk-accounts/3",
         {},
         {}},
    };

    for (const RequestCase& c : cases) {
        SCOPED_TRACE(c.name);
        server.clear_seen();
        c.call(api);
        ASSERT_EQ(server.seen().size(), 1u);
        const SeenRequest seen = server.last();
        EXPECT_EQ(seen.method, c.method);
        EXPECT_EQ(seen.path, c.path);
        EXPECT_EQ(seen.query, c.query);
        if (c.body) {
            EXPECT_EQ(Json::parse(seen.body, nullptr, false), *c.body);
        } else {
            EXPECT_TRUE(seen.body.empty()) << seen.body;
        }
        EXPECT_FALSE(seen.has_token);
    }
}

// Goes through the sources of the access key in turn: none at all, the one saved in the config,
// and one given to the constructor, which wins over the saved one. The order matters, because the
// config saved halfway stays in force for the rest of the test.
TEST_F(ApiClientRequestTest, KeyHeaderStoredGivenOrNone) {
    RecordingServer server;
    {
        // The added slash must be dropped from the base URL. Otherwise joining it with
        // "/api/health" would give a path with a double slash.
        ApiClient no_key(server.url() + "/", 5, "");
        EXPECT_EQ(no_key.base_url(), server.url());
        no_key.health();
        EXPECT_FALSE(server.last().has_token);
    }
    // Saved only after the keyless client has been checked, or that client would have picked this
    // key up. The spaces around the key show that it is trimmed before it goes into the header.
    backend::save_app_config(Json{{"network_mode", "server"}, {"api_token", " stored-key "}});
    {
        // A key of nothing but spaces counts as not given, so the client falls back to the saved
        // one.
        ApiClient stored(server.url(), 5, "   ");
        stored.health();
        EXPECT_EQ(server.last().token, "stored-key");
    }
    {
        // The saved key is still in the config here, so seeing "given-key" at the server proves
        // that the constructor's key takes precedence and that it is trimmed too.
        ApiClient given(server.url(), 5, " given-key ");
        // categories() decodes a list, so it needs a list as the answer; health() above is content
        // with the server's default one.
        server.reply("GET /api/categories", {200, "[]"});
        app::CatalogApi(given).categories();
        EXPECT_EQ(server.last().token, "given-key");
    }
}

// The canned failures cover a plain detail text, a validation list, a body that isn't JSON and
// JSON without a detail. The first is sent to a call of each error style, and the rest to calls
// that raise ApiDetailError, which must turn them into a readable sentence.
TEST_F(ApiClientRequestTest, DetailAndStatusErrorStyles) {
    RecordingServer server;
    ApiClient api(server.url(), 5, "");
    server.reply("POST /api/sales", {400, R"({"detail":"Недостаточно товара"})"});
    server.reply("POST /api/shifts/open", {400, R"({"detail":"Смена уже открыта"})"});
    server.reply("POST /api/products", {422, R"({"detail":[{"loc":["body","sku"]}]})"});
    server.reply("POST /api/kits", {500, "Internal Server Error", "text/plain"});
    server.reply("POST /api/tasks", {409, R"({"message":"x"})"});

    try {
        app::SalesApi(api).create_sale(Json::object());
        // FAIL() records the failure and returns from the test; it doesn't throw, so the handlers
        // below can't swallow it. The tests that follow use the same pattern.
        FAIL() << "no error";
    } catch (const app::ApiDetailError& e) {
        EXPECT_STREQ(e.what(), "Недостаточно товара");
        EXPECT_EQ(e.status(), 400);
    }
    try {
        app::ShiftApi(api).open_shift();
        // The handler for ApiDetailError has to come first: such an error is also an
        // ApiStatusError, so the wider handler would catch it and hide that the wrong style was
        // used.
        FAIL() << "no error";
    } catch (const app::ApiDetailError&) {
        FAIL() << "S style must not carry the server's message";
    } catch (const app::ApiStatusError& e) {
        const std::string text = e.what();
        EXPECT_EQ(e.status(), 400);
        // A status error names the code and the full URL. The server's sentence must not be in it,
        // which the last check in this handler makes sure of.
        EXPECT_NE(text.find("400"), std::string::npos);
        EXPECT_NE(text.find(server.url() + "/api/shifts/open"), std::string::npos);
        EXPECT_EQ(text.find("Смена уже открыта"), std::string::npos);
    }
    // The validation list, the frame's bare 500 and an English body reach the user in Russian.
    try {
        app::CatalogApi(api).create_product(Json::object());
        FAIL() << "no error";
    } catch (const app::ApiDetailError& e) {
        // The field name comes from loc: ["body","sku"] yields "sku", without the leading "body".
        // The canned entry carries no message of its own, so the general wording for a wrong value
        // follows the name.
        EXPECT_STREQ(e.what(), "Некорректные данные запроса: sku — недопустимое значение");
        EXPECT_EQ(e.status(), 422);
    }
    try {
        app::CatalogApi(api).create_kit(Json::object());
        FAIL() << "no error";
    } catch (const app::ApiDetailError& e) {
        // The body is plain English text with no detail to read, so the message is chosen from
        // status 500 and the server's text is not shown.
        EXPECT_STREQ(e.what(), "Внутренняя ошибка сервера");
    }
    try {
        app::TaskApi(api).create_task(Json::object());
        FAIL() << "no error";
    } catch (const app::ApiDetailError& e) {
        // The answer is valid JSON, but its text sits under "message" and not "detail". The client
        // doesn't pick it up and falls back to a general sentence with the code, here 409.
        EXPECT_STREQ(e.what(), "Сервер отклонил запрос (код 409)");
    }
}

TEST_F(ApiClientRequestTest, SuccessDecodesJsonIncludingNull) {
    RecordingServer server;
    ApiClient api(server.url(), 5, "");
    // The whole body is the JSON word null. It must be read as "no open shift" and give an empty
    // optional, unlike an empty body, which is an error where a record is expected.
    server.reply("GET /api/shifts/current", {200, "null"});
    // The is_new_field key is unknown to the client's record. It must be ignored, so that a server
    // which sends more fields can still be read.
    server.reply("GET /api/accounts",
                 {200, R"([{"id":1,"name":"Касса","balance":1250.5,"is_new_field":true}])"});
    EXPECT_FALSE(app::ShiftApi(api).current_shift().has_value());
    const auto accounts = app::MoneyApi(api).accounts();
    ASSERT_EQ(accounts.size(), 1u);
    EXPECT_EQ(accounts[0].id, 1);
    EXPECT_EQ(accounts[0].name, "Касса");
    EXPECT_DOUBLE_EQ(accounts[0].balance, 1250.5);
    // Three forms of a setting: with text, with a null value and with no value key at all. The
    // last two must both arrive as an empty string, so the map keeps their keys and a reader need
    // not tell the two apart.
    server.reply("GET /api/settings",
                 {200, R"([{"key":"a","value":"1"},{"key":"b","value":null},{"key":"c"}])"});
    const auto map = app::SettingsApi(api).settings_map();
    EXPECT_EQ(map, (std::map<std::string, std::string>{{"a", "1"}, {"b", ""}, {"c", ""}}));
}

TEST_F(ApiClientRequestTest, TransportFailuresAndClosedClient) {
    // Takes a port on which nothing listens, so the connection is refused at once and the test
    // doesn't have to wait for a time-out.
    const std::string url = "http://127.0.0.1:" + std::to_string(closed_port());
    ApiClient refused(url, 2, "");
    try {
        refused.health();
        FAIL() << "no error";
    } catch (const app::ApiConnectionError& e) {
        // The text is compared whole: the URL must include the route and not just the base, and
        // the reason at the end must say that no connection was made. A time-out while waiting for
        // the answer ends differently.
        EXPECT_EQ(std::string(e.what()), "Нет связи с API " + url + "/api/health: нет соединения");
    }

    RecordingServer server;
    ApiClient api(server.url(), 5, "");
    // A call that works first, so the failure after close() can't be blamed on the server or its
    // address.
    api.health();
    api.close();
    // A closed client stays closed: it must not reconnect by itself, although the server is still
    // running. Callers see the same error type as for a lost connection and need no separate
    // handler.
    EXPECT_THROW(api.health(), app::ApiConnectionError);
}

// A server that takes longer than the client waits: the read time-out, in Russian.
TEST_F(ApiClientRequestTest, SlowAnswerIsAReadTimeOut) {
    RecordingServer server;
    // The handler sleeps 1500 ms while the client below waits 1 second, so the answer comes about
    // half a second too late. The connection itself succeeds, which is what sets this case apart
    // from the refused one.
    server.on("GET /api/health", [](const SeenRequest&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        return CannedResponse{};
    });
    ApiClient api(server.url(), 1, "");
    try {
        api.health();
        FAIL() << "no error";
    } catch (const app::ApiConnectionError& e) {
        // The type is the same as for a refused connection, but the ending differs: the request
        // may have reached the server, and only the answer is missing.
        EXPECT_EQ(std::string(e.what()),
                  "Нет связи с API " + server.url() +
                      "/api/health: ответ не получен (истекло время ожидания или соединение "
                      "разорвано)");
    }
}

// Keys and values may hold Cyrillic and the characters that shape a URL; they arrive intact.
TEST_F(ApiClientRequestTest, SettingKeysAndValuesTravelEncoded) {
    RecordingServer server;
    ApiClient api(server.url(), 5, "");
    // Holds the characters that would change the URL if sent raw: a space, the slash that splits
    // the path, the ? & = # of the query and fragment, and the percent sign that starts an escape.
    const std::string key = "тема a/b?c&d=e#f%";
    app::SettingsApi(api).set_setting(key, "да & нет=1");
    const SeenRequest seen = server.last();
    // Looks at the raw target up to its first question mark. A ? left unescaped in the key would
    // cut the text short and fail the comparison. The letter "т" is the UTF-8 bytes D1 82 and so
    // becomes %D1%82; the space must be %20, and the slash %2F so that the key stays a single path
    // segment.
    EXPECT_EQ(seen.target.substr(0, seen.target.find('?')),
              "/api/settings/%D1%82%D0%B5%D0%BC%D0%B0%20a%2Fb%3Fc%26d%3De%23f%25");
    // The recorded path is already decoded, so here the key must read exactly as it was given.
    EXPECT_EQ(seen.path, "/api/settings/" + key);
    // Were the value sent raw, its & would end it early and start a second parameter named " нет".
    // One pair with the whole text shows that it was escaped.
    EXPECT_EQ(seen.query, (Query{{"value", "да & нет=1"}}));
}

// A base URL with a path: every request and every error text goes below it.
TEST_F(ApiClientRequestTest, BaseUrlWithPathPrefix) {
    RecordingServer server;
    // The base has both a path and a trailing slash: the slash must go and the path must stay, or
    // requests would miss the /shop part.
    ApiClient api(server.url() + "/shop/", 5, "");
    EXPECT_EQ(api.base_url(), server.url() + "/shop");
    api.health();
    EXPECT_EQ(server.last().path, "/shop/api/health");
    // The reply has to be registered under the full path, prefix included, because that is the
    // path the server sees.
    server.reply("GET /shop/api/operations", {200, "[]"});
    app::MoneyApi(api).operations("чай", 5);
    EXPECT_EQ(server.last().path, "/shop/api/operations");
    // Both arguments replace the defaults, so limit is 5 and not the 1000 that a plain
    // operations() sends.
    EXPECT_EQ(server.last().query, (Query{{"q", "чай"}, {"limit", "5"}}));

    // Overloaded on purpose with a body that isn't JSON: a status error is built from the code,
    // method and URL, so "busy" must not turn up in the text.
    server.reply("GET /shop/api/categories", {503, "busy", "text/plain"});
    try {
        app::CatalogApi(api).categories();
        FAIL() << "no error";
    } catch (const app::ApiStatusError& e) {
        // Compared whole, so the prefix must appear exactly once in the URL.
        EXPECT_EQ(std::string(e.what()),
                  "Ошибка HTTP 503: GET " + server.url() + "/shop/api/categories");
    }
}

// A 2xx answer that is empty, not JSON or not the shape of its record is a failure with the
// URL named, never a default record shown as data; an empty answer where none is read passes.
TEST_F(ApiClientRequestTest, UnreadableSuccessAnswers) {
    RecordingServer server;
    ApiClient api(server.url(), 5, "");
    const std::string url = server.url() + "/api/accounts";
    const std::string unreadable = "Ответ сервера не удалось прочитать: " + url;
    // Each row pairs a 200 answer with the error text it must cause. The HTML page, sent with its
    // own content type, is reported as not being JSON. The others claim to be JSON but are empty
    // or have the wrong shape: an object where a list belongs, a word in place of a numeric id,
    // and a null in place of a record.
    const struct {
        const char* name;
        CannedResponse reply;
        std::string text;
    } cases[] = {
        {"empty", {200, "", "application/json"}, unreadable},
        {"html",
         {200, "<html>ok</html>", "text/html"},
         "Сервер вернул ответ не в формате JSON: " + url},
        {"object for a list", {200, R"({"id":1})"}, unreadable},
        {"text for a number", {200, R"([{"id":"один"}])"}, unreadable},
        {"null element", {200, "[null]"}, unreadable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Registering the same route again replaces the answer of the previous row.
        server.reply("GET /api/accounts", c.reply);
        try {
            app::MoneyApi(api).accounts();
            FAIL() << "no error";
        } catch (const app::ApiStatusError&) {
            // ApiStatusError is the narrower type and has to be caught before ApiError. Reaching
            // this handler would mean that a 200 was reported as a refusal by the server, when the
            // request was in fact accepted and just its answer can't be read.
            FAIL() << "a 2xx answer is no status error";
        } catch (const app::ApiError& e) {
            EXPECT_EQ(std::string(e.what()), c.text);
        }
    }
    // The empty body that fails in the table is fine here, because delete_account() has no record
    // to read from it.
    server.reply("DELETE /api/accounts/4", {200, ""});
    EXPECT_NO_THROW(app::MoneyApi(api).delete_account(4));
}

// The same client against the real local server: access key, D and S errors as the server
// answers them.
class ApiClientServerTest : public AppTest {
    const DirectCalls m_direct;

protected:
    // Each test calls this first, since m_server and m_url are empty until then. With server_mode
    // the key is saved before the server and any client are created, so both sides find the same
    // one.
    void start(bool server_mode) {
        if (server_mode) {
            backend::save_app_config(Json{{"network_mode", "server"}, {"api_token", "secret-key"}});
        }
        backend::ApiServerOptions options;
        options.database = dir() / "shop.sqlite3";
        // Without demo data the database starts empty, so the tests can expect exactly one
        // category after creating one and no products after deleting the one they made.
        options.seed_demo = false;
        options.workers = 4;
        m_server = std::make_unique<backend::ApiServer>(options);
        // Port 0 lets the system choose a free port, so runs don't clash. The returned URL is what
        // the clients use, and port() gives the number to raw_get().
        m_url = m_server->start_api_server("127.0.0.1", 0);
    }
    // Runs even when an ASSERT ends a test early, and before the AppTest destructor, so the server
    // has stopped by the time the base fixture is torn down. The pointer is null if start() was
    // never called.
    ~ApiClientServerTest() override {
        if (m_server) {
            m_server->stop_api_server();
        }
    }
    // The server's own answer, for comparing with what the client reports.
    httplib::Result raw_get(const std::string& path, const std::string& token = "") {
        httplib::Client http("127.0.0.1", m_server->port());
        httplib::Headers headers;
        if (!token.empty()) {
            headers.emplace("X-Vendello-Token", token);
        }
        return http.Get(path, headers);
    }

    std::unique_ptr<backend::ApiServer> m_server;
    std::string m_url;
};

TEST_F(ApiClientServerTest, HealthAndErrorsFromTheRealServer) {
    start(false);
    ApiClient api(m_url, 5, "");
    EXPECT_TRUE(api.health().is_object());

    // In the empty database no kit has this number, so the server has to refuse. Its answer is
    // fetched first and serves as the expected value, which keeps the server's wording out of this
    // test.
    const auto raw_kit = raw_get("/api/kits/424242");
    ASSERT_TRUE(raw_kit);
    // Makes sure that the server really refused; otherwise there would be no detail to compare
    // with below.
    ASSERT_GE(raw_kit->status, 400);
    const std::string detail = Json::parse(raw_kit->body).at("detail").get<std::string>();
    try {
        app::CatalogApi(api).get_kit(424242);
        FAIL() << "no error";
    } catch (const app::ApiDetailError& e) {
        // The right side is a std::string, so this compares text and not pointers.
        EXPECT_EQ(e.what(), detail);
        EXPECT_EQ(e.status(), raw_kit->status);
    }

    const auto raw_shift = raw_get("/api/shifts/424242");
    ASSERT_TRUE(raw_shift);
    ASSERT_GE(raw_shift->status, 400);
    // The same missing number through a call of the other style: the status must match the raw
    // answer, but the error must not be an ApiDetailError.
    try {
        app::ShiftApi(api).get_shift(424242);
        FAIL() << "no error";
    } catch (const app::ApiDetailError&) {
        FAIL() << "get_shift reports status errors";
    } catch (const app::ApiStatusError& e) {
        EXPECT_EQ(e.status(), raw_shift->status);
    }
}

// The records the real server writes read back field for field.
TEST_F(ApiClientServerTest, RecordsReadBackFromTheRealServer) {
    start(false);
    ApiClient api(m_url, 5, "");
    app::CatalogApi catalog(api);
    // Created first because the product below needs its id, and the product count checked later
    // depends on that link.
    const auto drinks = catalog.create_category(Json{{"name", "Напитки"}});
    EXPECT_EQ(drinks.name, "Напитки");
    const auto tea = catalog.create_product(Json{{"sku", "4600000000011"},
                                                 {"name", "Чай зелёный"},
                                                 {"sale_price", 129.9},
                                                 {"stock", 12},
                                                 {"category_id", drinks.id}});
    EXPECT_EQ(tea.name, "Чай зелёный");
    EXPECT_DOUBLE_EQ(tea.sale_price, 129.9);
    EXPECT_DOUBLE_EQ(tea.stock, 12);
    const auto categories = catalog.categories();
    ASSERT_EQ(categories.size(), 1u);
    EXPECT_EQ(categories[0].id, drinks.id);
    // The count isn't part of what the test sent: the server works it out from the product added
    // to the category in between, so the categories have to be read after create_product().
    EXPECT_EQ(categories[0].product_count, 1);
    const auto moved = catalog.adjust_product_stock(tea.id, -2);
    // The call sends a change and not a new total: 12 in stock with a delta of -2 gives 10, and
    // the answer carries the stock after the change.
    EXPECT_DOUBLE_EQ(moved.stock, 10);

    app::ShiftApi shifts(api);
    // With no shift open, the real server's answer must also decode to an empty optional, as the
    // canned null does.
    EXPECT_FALSE(shifts.current_shift().has_value());
    const auto opened = shifts.open_shift();
    const auto current = shifts.current_shift();
    ASSERT_TRUE(current.has_value());
    // The open shift is read back by a second request. Equal id and opening time show that both
    // answers describe the same stored shift.
    EXPECT_EQ(current->id, opened.id);
    EXPECT_EQ(current->status, "open");
    EXPECT_EQ(current->opened_at, opened.opened_at);

    catalog.delete_product(tea.id);
    // The product still had 10 in stock when it was deleted, so stock left over doesn't keep it in
    // the default list.
    EXPECT_TRUE(catalog.products().empty());
}

TEST_F(ApiClientServerTest, ServerModeKeyFromConfigAndWrongKey) {
    start(true);
    ApiClient stored(m_url, 5, "");
    // No key was passed, so this one can only have come from the config that start(true) saved.
    EXPECT_EQ(stored.api_token(), "secret-key");
    try {
        // The kit doesn't exist, so an error is expected even with the right key. Any status but
        // 401 shows that the request got past the key check and reached the lookup, which is why
        // there is no FAIL() after the call.
        app::CatalogApi(stored).get_kit(424242);
    } catch (const app::ApiStatusError& e) {
        EXPECT_NE(e.status(), 401) << e.what();
    }

    // The right key is still in the config, but a given key wins over it even when it is wrong;
    // the client doesn't fall back to the saved one after a refusal.
    ApiClient wrong(m_url, 5, "not-the-key");
    try {
        app::CatalogApi(wrong).get_kit(1);
        FAIL() << "no error";
    } catch (const app::ApiDetailError& e) {
        EXPECT_EQ(e.status(), 401);
        // get_kit() passes the server's sentence on, so the user reads why access was refused.
        EXPECT_STREQ(e.what(), "Неверный ключ доступа к серверу");
    }
    try {
        // The same refusal through a call that reports status errors: 401 arrives, but the
        // server's sentence must not be in the text.
        app::CatalogApi(wrong).categories();
        FAIL() << "no error";
    } catch (const app::ApiStatusError& e) {
        EXPECT_EQ(e.status(), 401);
        EXPECT_EQ(std::string(e.what()).find("Неверный ключ"), std::string::npos);
    }
    // Health stays open without a key.
    EXPECT_TRUE(wrong.health().is_object());
}

}  // namespace
}  // namespace vendello::test
