#include "app/api/api_client.h"

#include <httplib.h>

#include <cctype>
#include <mutex>

#include "app/api/error_text.h"
#include "backend/api_server.h"
#include "backend/network_config.h"

namespace vendello::app {

namespace {

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n\f\v");
    if (first == std::string::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r\n\f\v");
    return text.substr(first, last - first + 1);
}

// Path parameters such as setting keys may hold any character; they travel percent-encoded.
std::string path_segment(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

std::string id_path(const char* prefix, std::int64_t id, const char* suffix = "") {
    return std::string(prefix) + std::to_string(id) + suffix;
}

const char* flag(bool value) {
    return value ? "true" : "false";
}

// "D" style text: the JSON `detail` (a validation list read out field by field), else the
// whole body; English texts become their Russian sentences.
std::string detail_text(const httplib::Response& res) {
    if (res.get_header_value("Content-Type").rfind("application/json", 0) == 0) {
        const Json parsed = Json::parse(res.body, nullptr, false);
        if (parsed.is_object() && parsed.contains("detail") && !parsed["detail"].is_null()) {
            const Json& detail = parsed["detail"];
            if (detail.is_array()) {
                return validation_error_text(detail);
            }
            return user_error_text(detail.is_string() ? detail.get<std::string>() : detail.dump(),
                                   res.status);
        }
    }
    return user_error_text(res.body, res.status);
}

}  // namespace

struct ApiClient::Connection {
    std::unique_ptr<httplib::Client> http;
    std::string path_prefix;
    bool closed = false;
};

ApiClient::ApiClient(std::optional<std::string> base_url, int timeout_seconds,
                     const std::string& api_token)
    : m_connection(std::make_unique<Connection>()), m_timeout_seconds(timeout_seconds) {
    m_base_url = base_url ? *base_url : backend::resolve_api_base_url();
    while (!m_base_url.empty() && m_base_url.back() == '/') {
        m_base_url.pop_back();
    }
    m_api_token = trimmed(api_token);
    if (m_api_token.empty()) {
        try {
            m_api_token = backend::get_api_token();
        } catch (const std::exception&) {
            m_api_token.clear();
        }
    }

    // httplib takes scheme://host:port; a path after it becomes a prefix of every request.
    std::string origin = m_base_url;
    const auto scheme_end = origin.find("://");
    const auto path_start = origin.find('/', scheme_end == std::string::npos ? 0 : scheme_end + 3);
    if (path_start != std::string::npos) {
        m_connection->path_prefix = origin.substr(path_start);
        origin.resize(path_start);
    }
    auto& http = m_connection->http;
    http = std::make_unique<httplib::Client>(origin);
    http->set_connection_timeout(timeout_seconds, 0);
    http->set_read_timeout(timeout_seconds, 0);
    http->set_write_timeout(timeout_seconds, 0);
    http->set_keep_alive(true);
    // Small requests on a kept-alive connection would otherwise wait for delayed ACKs.
    http->set_tcp_nodelay(true);
    http->set_follow_location(false);
    if (!m_api_token.empty()) {
        http->set_default_headers({{backend::API_TOKEN_HEADER, m_api_token}});
    }
}

ApiClient::~ApiClient() = default;

void ApiClient::close() {
    if (!m_connection->closed) {
        m_connection->closed = true;
        m_connection->http->stop();
    }
}

std::string ApiClient::call_text(const char* method, const std::string& path, const Query& query,
                                 const std::optional<Json>& body, ErrorStyle style) {
    httplib::Params params;
    for (const auto& [key, value] : query) {
        params.emplace(key, value);
    }
    // httplib would leave a bare "?" behind an empty query, and it shows in error texts.
    const std::string target =
        params.empty() ? m_connection->path_prefix + path
                       : httplib::append_query_params(m_connection->path_prefix + path, params);
    const std::string url =
        m_base_url + path + target.substr(m_connection->path_prefix.size() + path.size());
    if (m_connection->closed) {
        throw ApiConnectionError("Клиент API закрыт (" + url + ")");
    }

    httplib::Request req;
    req.method = method;
    req.path = target;
    if (body) {
        req.body = body->dump();
        req.set_header("Content-Type", "application/json");
    }
    httplib::Result result = m_connection->http->send(req);
    if (!result) {
        throw ApiConnectionError("Нет связи с API " + url + ": " +
                                 transport_error_text(httplib::to_string(result.error())));
    }
    const httplib::Response& res = *result;
    if (res.status >= 400) {
        if (style == ErrorStyle::detail) {
            throw ApiDetailError(res.status, detail_text(res));
        }
        throw ApiStatusError(
            res.status, "Ошибка HTTP " + std::to_string(res.status) + ": " + method + " " + url);
    }
    // Moved out: a full product list is tens of megabytes.
    return std::move(result.value().body);
}

Json ApiClient::call(const char* method, const std::string& path, const Query& query,
                     const std::optional<Json>& body, ErrorStyle style) {
    const std::string text = call_text(method, path, query, body, style);
    if (text.empty()) {
        return nullptr;
    }
    Json decoded = Json::parse(text, nullptr, false);
    if (decoded.is_discarded()) {
        throw ApiError("Сервер вернул ответ не в формате JSON: " + m_base_url + path);
    }
    return decoded;
}

std::map<std::string, std::string> ApiClient::settings_map() {
    std::map<std::string, std::string> out;
    const Json rows = settings();
    if (!rows.is_array()) {
        return out;
    }
    for (const Json& row : rows) {
        if (!row.is_object() || !row.contains("key") || !row["key"].is_string()) {
            continue;
        }
        const Json value = row.value("value", Json());
        out[row["key"].get<std::string>()] = value.is_null()     ? std::string()
                                             : value.is_string() ? value.get<std::string>()
                                                                 : value.dump();
    }
    return out;
}

// The methods below follow the API's route table: each sends exactly its query and body.

Json ApiClient::network_info() {
    return call("GET", "/api/network/info", {}, std::nullopt, ErrorStyle::status);
}

Json ApiClient::health() {
    return call("GET", "/api/health", {}, std::nullopt, ErrorStyle::status);
}

Json ApiClient::products(const std::string& q, std::optional<std::int64_t> category_id,
                         std::optional<bool> services_only, const std::string& stock_mode) {
    Query query{{"q", q}, {"stock_mode", stock_mode}};
    if (category_id) {
        query.emplace_back("category_id", std::to_string(*category_id));
    }
    if (services_only) {
        query.emplace_back("services_only", flag(*services_only));
    }
    return call("GET", "/api/products", query, std::nullopt, ErrorStyle::status);
}

std::string ApiClient::products_since(const std::string& version) {
    return call_text("GET", "/api/products", {{"changed_since", version}}, std::nullopt,
                     ErrorStyle::status);
}

Json ApiClient::create_product(const Json& payload) {
    return call("POST", "/api/products", {}, payload, ErrorStyle::detail);
}

Json ApiClient::create_kit(const Json& payload) {
    return call("POST", "/api/kits", {}, payload, ErrorStyle::detail);
}

Json ApiClient::get_kit(std::int64_t product_id) {
    return call("GET", id_path("/api/kits/", product_id), {}, std::nullopt, ErrorStyle::detail);
}

Json ApiClient::update_kit(std::int64_t product_id, const Json& payload) {
    return call("PATCH", id_path("/api/kits/", product_id), {}, payload, ErrorStyle::detail);
}

Json ApiClient::update_product(std::int64_t product_id, const Json& payload) {
    return call("PATCH", id_path("/api/products/", product_id), {}, payload, ErrorStyle::detail);
}

Json ApiClient::adjust_product_stock(std::int64_t product_id, double delta,
                                     std::optional<std::int64_t> account_id) {
    Json body{{"delta", delta}};
    if (account_id) {
        body["account_id"] = *account_id;
    }
    return call("POST", id_path("/api/products/", product_id, "/stock"), {}, body,
                ErrorStyle::detail);
}

Json ApiClient::delete_product(std::int64_t product_id) {
    return call("DELETE", id_path("/api/products/", product_id), {}, std::nullopt,
                ErrorStyle::detail);
}

Json ApiClient::move_products_category(const std::vector<std::int64_t>& product_ids,
                                       std::optional<std::int64_t> category_id) {
    Json body{{"product_ids", product_ids}, {"category_id", nullptr}};
    if (category_id) {
        body["category_id"] = *category_id;
    }
    return call("POST", "/api/products/move-category", {}, body, ErrorStyle::detail);
}

Json ApiClient::categories() {
    return call("GET", "/api/categories", {}, std::nullopt, ErrorStyle::status);
}

Json ApiClient::create_category(const Json& payload) {
    return call("POST", "/api/categories", {}, payload, ErrorStyle::detail);
}

Json ApiClient::update_category(std::int64_t category_id, const Json& payload) {
    return call("PATCH", id_path("/api/categories/", category_id), {}, payload, ErrorStyle::detail);
}

Json ApiClient::delete_category(std::int64_t category_id) {
    return call("DELETE", id_path("/api/categories/", category_id), {}, std::nullopt,
                ErrorStyle::detail);
}

Json ApiClient::reorder_category(std::int64_t category_id, const std::string& direction) {
    return call("POST", id_path("/api/categories/", category_id, "/reorder"),
                {{"direction", direction}}, std::nullopt, ErrorStyle::detail);
}

Json ApiClient::warehouse_stats() {
    return call("GET", "/api/warehouse/stats", {}, std::nullopt, ErrorStyle::status);
}

Json ApiClient::apply_inventory(const Json& payload) {
    return call("POST", "/api/inventory/apply", {}, payload, ErrorStyle::detail);
}

Json ApiClient::create_sale(const Json& payload) {
    return call("POST", "/api/sales", {}, payload, ErrorStyle::detail);
}

Json ApiClient::sales(int limit) {
    return call("GET", "/api/sales", {{"limit", std::to_string(limit)}}, std::nullopt,
                ErrorStyle::status);
}

Json ApiClient::get_sale(std::int64_t sale_id) {
    return call("GET", id_path("/api/sales/", sale_id), {}, std::nullopt, ErrorStyle::detail);
}

Json ApiClient::delete_sale(std::int64_t sale_id) {
    return call("DELETE", id_path("/api/sales/", sale_id), {}, std::nullopt, ErrorStyle::status);
}

Json ApiClient::return_sale(std::int64_t sale_id, const Json& payload) {
    return call("POST", id_path("/api/sales/", sale_id, "/return"), {}, payload,
                ErrorStyle::detail);
}

Json ApiClient::pay_debt(std::int64_t sale_id, std::int64_t account_id, const std::string& comment,
                         std::optional<double> amount) {
    Json body{{"account_id", account_id}};
    if (const std::string text = trimmed(comment); !text.empty()) {
        body["comment"] = text;
    }
    if (amount) {
        body["amount"] = *amount;
    }
    return call("POST", id_path("/api/sales/", sale_id, "/pay-debt"), {}, body, ErrorStyle::status);
}

Json ApiClient::create_client(const Json& payload) {
    return call("POST", "/api/clients", {}, payload, ErrorStyle::status);
}

Json ApiClient::open_shift() {
    return call("POST", "/api/shifts/open", {}, std::nullopt, ErrorStyle::status);
}

Json ApiClient::close_shift() {
    return call("POST", "/api/shifts/close", {}, std::nullopt, ErrorStyle::status);
}

Json ApiClient::current_shift() {
    return call("GET", "/api/shifts/current", {}, std::nullopt, ErrorStyle::status);
}

Json ApiClient::shifts(int limit, const std::optional<std::string>& status) {
    Query query{{"limit", std::to_string(limit)}};
    if (status && !status->empty()) {
        query.emplace_back("status", *status);
    }
    return call("GET", "/api/shifts", query, std::nullopt, ErrorStyle::status);
}

Json ApiClient::get_shift(std::int64_t shift_id) {
    return call("GET", id_path("/api/shifts/", shift_id), {}, std::nullopt, ErrorStyle::status);
}

Json ApiClient::clients(const std::string& q) {
    return call("GET", "/api/clients", {{"q", q}}, std::nullopt, ErrorStyle::status);
}

Json ApiClient::supplies(const std::optional<std::string>& status) {
    Query query;
    if (status && !status->empty()) {
        query.emplace_back("status", *status);
    }
    return call("GET", "/api/supplies", query, std::nullopt, ErrorStyle::status);
}

Json ApiClient::create_supply(const Json& payload) {
    return call("POST", "/api/supplies", {}, payload, ErrorStyle::detail);
}

Json ApiClient::accept_supply(std::int64_t supply_id) {
    return call("POST", id_path("/api/supplies/", supply_id, "/accept"), {}, std::nullopt,
                ErrorStyle::detail);
}

Json ApiClient::delete_supply(std::int64_t supply_id) {
    return call("DELETE", id_path("/api/supplies/", supply_id), {}, std::nullopt,
                ErrorStyle::detail);
}

Json ApiClient::suppliers(const std::string& q) {
    return call("GET", "/api/suppliers", {{"q", q}}, std::nullopt, ErrorStyle::status);
}

Json ApiClient::create_supplier(const Json& payload) {
    return call("POST", "/api/suppliers", {}, payload, ErrorStyle::detail);
}

Json ApiClient::update_supplier(std::int64_t supplier_id, const Json& payload) {
    return call("PATCH", id_path("/api/suppliers/", supplier_id), {}, payload, ErrorStyle::detail);
}

Json ApiClient::delete_supplier(std::int64_t supplier_id) {
    return call("DELETE", id_path("/api/suppliers/", supplier_id), {}, std::nullopt,
                ErrorStyle::detail);
}

Json ApiClient::tasks(std::optional<bool> active) {
    Query query;
    if (active) {
        query.emplace_back("active", flag(*active));
    }
    return call("GET", "/api/tasks", query, std::nullopt, ErrorStyle::status);
}

Json ApiClient::sellable_tasks() {
    return call("GET", "/api/tasks/sellable", {}, std::nullopt, ErrorStyle::status);
}

Json ApiClient::create_task(const Json& payload) {
    return call("POST", "/api/tasks", {}, payload, ErrorStyle::detail);
}

Json ApiClient::update_task(std::int64_t task_id, const Json& payload) {
    return call("PATCH", id_path("/api/tasks/", task_id), {}, payload, ErrorStyle::detail);
}

Json ApiClient::complete_task(std::int64_t task_id) {
    return call("POST", id_path("/api/tasks/", task_id, "/complete"), {}, std::nullopt,
                ErrorStyle::detail);
}

Json ApiClient::sell_task(std::int64_t task_id, const Json& payload) {
    return call("POST", id_path("/api/tasks/", task_id, "/sell"), {}, payload, ErrorStyle::detail);
}

Json ApiClient::delete_task(std::int64_t task_id) {
    return call("DELETE", id_path("/api/tasks/", task_id), {}, std::nullopt, ErrorStyle::detail);
}

Json ApiClient::stats_overview() {
    return call("GET", "/api/stats/overview", {}, std::nullopt, ErrorStyle::status);
}

Json ApiClient::stats_dashboard(const std::string& period,
                                const std::optional<std::string>& date_from,
                                const std::optional<std::string>& date_to) {
    Query query{{"period", period}};
    if (date_from && !date_from->empty()) {
        query.emplace_back("date_from", *date_from);
    }
    if (date_to && !date_to->empty()) {
        query.emplace_back("date_to", *date_to);
    }
    return call("GET", "/api/stats/dashboard", query, std::nullopt, ErrorStyle::status);
}

Json ApiClient::accounts() {
    return call("GET", "/api/accounts", {}, std::nullopt, ErrorStyle::status);
}

Json ApiClient::create_account(const Json& payload) {
    return call("POST", "/api/accounts", {}, payload, ErrorStyle::detail);
}

Json ApiClient::delete_account(std::int64_t account_id) {
    return call("DELETE", id_path("/api/accounts/", account_id), {}, std::nullopt,
                ErrorStyle::detail);
}

Json ApiClient::adjust_account(std::int64_t account_id, double amount, const std::string& comment) {
    return call("POST", id_path("/api/accounts/", account_id, "/adjust"), {},
                Json{{"amount", amount}, {"comment", comment}}, ErrorStyle::detail);
}

Json ApiClient::transfer_accounts(std::int64_t from_account_id, std::int64_t to_account_id,
                                  double amount, const std::string& comment) {
    Json body{
        {"from_account_id", from_account_id}, {"to_account_id", to_account_id}, {"amount", amount}};
    if (const std::string text = trimmed(comment); !text.empty()) {
        body["comment"] = text;
    }
    return call("POST", "/api/accounts/transfer", {}, body, ErrorStyle::detail);
}

Json ApiClient::operations(const std::string& q, int limit) {
    return call("GET", "/api/operations", {{"q", q}, {"limit", std::to_string(limit)}},
                std::nullopt, ErrorStyle::status);
}

Json ApiClient::settings() {
    return call("GET", "/api/settings", {}, std::nullopt, ErrorStyle::status);
}

Json ApiClient::set_setting(const std::string& key, const std::string& value) {
    return call("PUT", "/api/settings/" + path_segment(key), {{"value", value}}, std::nullopt,
                ErrorStyle::detail);
}

Json ApiClient::data_dir() {
    return call("GET", "/api/data-dir", {}, std::nullopt, ErrorStyle::status);
}

Json ApiClient::set_data_dir(const std::string& path) {
    return call("PUT", "/api/data-dir", {{"path", path}}, std::nullopt, ErrorStyle::detail);
}

Json ApiClient::export_database(const std::string& path) {
    return call("POST", "/api/data/export", {{"path", path}}, std::nullopt, ErrorStyle::detail);
}

Json ApiClient::import_database(const std::string& path) {
    return call("POST", "/api/data/import", {{"path", path}}, std::nullopt, ErrorStyle::detail);
}

Json ApiClient::menu_dishes() {
    return call("GET", "/api/menu/dishes", {}, std::nullopt, ErrorStyle::status);
}

Json ApiClient::create_menu_dish(const Json& payload) {
    return call("POST", "/api/menu/dishes", {}, payload, ErrorStyle::detail);
}

Json ApiClient::update_menu_dish(std::int64_t dish_id, const Json& payload) {
    return call("PATCH", id_path("/api/menu/dishes/", dish_id), {}, payload, ErrorStyle::detail);
}

Json ApiClient::delete_menu_dish(std::int64_t dish_id) {
    return call("DELETE", id_path("/api/menu/dishes/", dish_id), {}, std::nullopt,
                ErrorStyle::detail);
}

Json ApiClient::kiosk_orders(const std::optional<std::string>& status) {
    Query query;
    if (status && !status->empty()) {
        query.emplace_back("status", *status);
    }
    return call("GET", "/api/orders", query, std::nullopt, ErrorStyle::status);
}

Json ApiClient::create_kiosk_order(const Json& payload) {
    return call("POST", "/api/orders", {}, payload, ErrorStyle::detail);
}

Json ApiClient::update_kiosk_order_status(std::int64_t order_id, const std::string& status) {
    return call("PATCH", id_path("/api/orders/", order_id), {}, Json{{"status", status}},
                ErrorStyle::detail);
}

Json ApiClient::delete_kiosk_order(std::int64_t order_id) {
    return call("DELETE", id_path("/api/orders/", order_id), {}, std::nullopt, ErrorStyle::detail);
}

Json ApiClient::preorders() {
    return call("GET", "/api/preorders", {}, std::nullopt, ErrorStyle::status);
}

Json ApiClient::create_preorder(const Json& payload) {
    return call("POST", "/api/preorders", {}, payload, ErrorStyle::detail);
}

Json ApiClient::update_preorder(std::int64_t preorder_id, const Json& payload) {
    return call("PATCH", id_path("/api/preorders/", preorder_id), {}, payload, ErrorStyle::detail);
}

Json ApiClient::delete_preorder(std::int64_t preorder_id) {
    return call("DELETE", id_path("/api/preorders/", preorder_id), {}, std::nullopt,
                ErrorStyle::detail);
}

Json ApiClient::report(const std::string& key, const std::optional<std::string>& date_from,
                       const std::optional<std::string>& date_to) {
    Query query;
    if (date_from && !date_from->empty()) {
        query.emplace_back("date_from", *date_from);
    }
    if (date_to && !date_to->empty()) {
        query.emplace_back("date_to", *date_to);
    }
    return call("GET", "/api/reports/" + path_segment(key), query, std::nullopt,
                ErrorStyle::detail);
}

Json ApiClient::expenses(const std::optional<std::string>& category) {
    Query query;
    if (category && !category->empty()) {
        query.emplace_back("category", *category);
    }
    return call("GET", "/api/expenses", query, std::nullopt, ErrorStyle::status);
}

Json ApiClient::create_expense(const Json& payload) {
    return call("POST", "/api/expenses", {}, payload, ErrorStyle::detail);
}

Json ApiClient::rent_summary() {
    return call("GET", "/api/expenses/rent/summary", {}, std::nullopt, ErrorStyle::status);
}

Json ApiClient::pay_rent(const Json& payload) {
    return call("POST", "/api/expenses/rent/pay", {}, payload, ErrorStyle::detail);
}

Json ApiClient::salary_overview() {
    return call("GET", "/api/expenses/salary/overview", {}, std::nullopt, ErrorStyle::status);
}

Json ApiClient::pay_salary(const Json& payload) {
    return call("POST", "/api/expenses/salary/pay", {}, payload, ErrorStyle::detail);
}

Json ApiClient::salary_payments(std::int64_t employee_id) {
    return call("GET", "/api/expenses/salary/payments",
                {{"employee_id", std::to_string(employee_id)}}, std::nullopt, ErrorStyle::status);
}

Json ApiClient::employees() {
    return call("GET", "/api/employees", {}, std::nullopt, ErrorStyle::status);
}

Json ApiClient::create_employee(const Json& payload) {
    return call("POST", "/api/employees", {}, payload, ErrorStyle::detail);
}

Json ApiClient::update_employee(std::int64_t employee_id, const Json& payload) {
    return call("PATCH", id_path("/api/employees/", employee_id), {}, payload, ErrorStyle::detail);
}

Json ApiClient::delete_employee(std::int64_t employee_id) {
    return call("DELETE", id_path("/api/employees/", employee_id), {}, std::nullopt,
                ErrorStyle::detail);
}

Json ApiClient::add_employee_fine(const Json& payload) {
    return call("POST", "/api/employees/fines", {}, payload, ErrorStyle::detail);
}

Json ApiClient::kiosk_accounts() {
    return call("GET", "/api/kiosk-accounts", {}, std::nullopt, ErrorStyle::status);
}

Json ApiClient::create_kiosk_account(const Json& payload) {
    return call("POST", "/api/kiosk-accounts", {}, payload, ErrorStyle::detail);
}

Json ApiClient::delete_kiosk_account(std::int64_t account_id) {
    return call("DELETE", id_path("/api/kiosk-accounts/", account_id), {}, std::nullopt,
                ErrorStyle::detail);
}

namespace {

std::mutex g_api_mutex;
std::shared_ptr<ApiClient> g_api;

}  // namespace

std::shared_ptr<ApiClient> get_api() {
    std::lock_guard lock(g_api_mutex);
    if (!g_api) {
        g_api = std::make_shared<ApiClient>();
    }
    return g_api;
}

void set_api(std::shared_ptr<ApiClient> client) {
    std::lock_guard lock(g_api_mutex);
    g_api = std::move(client);
}

}  // namespace vendello::app
