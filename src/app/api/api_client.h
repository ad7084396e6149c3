#pragma once

// The desktop side's only road to the data: one HTTP client bound to the API's base URL and the
// access key. Results are the decoded JSON as it comes; failures are ApiError subclasses whose
// text is Russian (error_text.h). One client belongs to one thread at a time.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace vendello::app {

using Json = nlohmann::json;

// Base of every failure the client reports; what() is the text a screen shows.
class ApiError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A refused connection, a time-out or a closed client.
class ApiConnectionError : public ApiError {
public:
    using ApiError::ApiError;
};

// An answer with status 400 or above.
class ApiStatusError : public ApiError {
public:
    ApiStatusError(int status, const std::string& text) : ApiError(text), m_status(status) {}
    int status() const { return m_status; }

private:
    int m_status;
};

// Methods that pass the server's message on ("D" style): what() is the `detail` text.
class ApiDetailError : public ApiStatusError {
public:
    using ApiStatusError::ApiStatusError;
};

class ApiClient {
public:
    static constexpr int kDefaultTimeoutSeconds = 10;

    // An absent base URL means the resolved one (the main PC in client mode, else the local
    // server); an empty key means the key stored in app_config.json.
    explicit ApiClient(std::optional<std::string> base_url = std::nullopt,
                       int timeout_seconds = kDefaultTimeoutSeconds,
                       const std::string& api_token = "");
    ~ApiClient();
    ApiClient(const ApiClient&) = delete;
    ApiClient& operator=(const ApiClient&) = delete;

    const std::string& base_url() const { return m_base_url; }
    const std::string& api_token() const { return m_api_token; }
    int timeout_seconds() const { return m_timeout_seconds; }
    void close();

    // Every setting as text; a missing value becomes "".
    std::map<std::string, std::string> settings_map();

    Json network_info();
    Json health();
    Json products(const std::string& q = "", std::optional<std::int64_t> category_id = std::nullopt,
                  std::optional<bool> services_only = std::nullopt,
                  const std::string& stock_mode = "all");
    Json create_product(const Json& payload);
    Json create_kit(const Json& payload);
    Json get_kit(std::int64_t product_id);
    Json update_kit(std::int64_t product_id, const Json& payload);
    Json update_product(std::int64_t product_id, const Json& payload);
    Json adjust_product_stock(std::int64_t product_id, double delta,
                              std::optional<std::int64_t> account_id = std::nullopt);
    Json delete_product(std::int64_t product_id);
    Json move_products_category(const std::vector<std::int64_t>& product_ids,
                                std::optional<std::int64_t> category_id);
    Json categories();
    Json create_category(const Json& payload);
    Json update_category(std::int64_t category_id, const Json& payload);
    Json delete_category(std::int64_t category_id);
    Json reorder_category(std::int64_t category_id, const std::string& direction = "up");
    Json warehouse_stats();
    Json apply_inventory(const Json& payload);
    Json create_sale(const Json& payload);
    Json sales(int limit = 100);
    Json get_sale(std::int64_t sale_id);
    Json delete_sale(std::int64_t sale_id);
    Json return_sale(std::int64_t sale_id, const Json& payload);
    Json pay_debt(std::int64_t sale_id, std::int64_t account_id, const std::string& comment = "",
                  std::optional<double> amount = std::nullopt);
    Json create_client(const Json& payload);
    Json open_shift();
    Json close_shift();
    Json current_shift();
    Json shifts(int limit = 100, const std::optional<std::string>& status = std::nullopt);
    Json get_shift(std::int64_t shift_id);
    Json clients(const std::string& q = "");
    Json supplies(const std::optional<std::string>& status = std::nullopt);
    Json create_supply(const Json& payload);
    Json accept_supply(std::int64_t supply_id);
    Json delete_supply(std::int64_t supply_id);
    Json suppliers(const std::string& q = "");
    Json create_supplier(const Json& payload);
    Json update_supplier(std::int64_t supplier_id, const Json& payload);
    Json delete_supplier(std::int64_t supplier_id);
    Json tasks(std::optional<bool> active = true);
    Json sellable_tasks();
    Json create_task(const Json& payload);
    Json update_task(std::int64_t task_id, const Json& payload);
    Json complete_task(std::int64_t task_id);
    Json sell_task(std::int64_t task_id, const Json& payload);
    Json delete_task(std::int64_t task_id);
    Json stats_overview();
    Json stats_dashboard(const std::string& period = "day",
                         const std::optional<std::string>& date_from = std::nullopt,
                         const std::optional<std::string>& date_to = std::nullopt);
    Json accounts();
    Json create_account(const Json& payload);
    Json delete_account(std::int64_t account_id);
    Json adjust_account(std::int64_t account_id, double amount, const std::string& comment = "");
    Json transfer_accounts(std::int64_t from_account_id, std::int64_t to_account_id, double amount,
                           const std::string& comment = "");
    Json operations(const std::string& q = "", int limit = 1000);
    Json settings();
    Json set_setting(const std::string& key, const std::string& value);
    Json data_dir();
    Json set_data_dir(const std::string& path);
    Json export_database(const std::string& path);
    Json import_database(const std::string& path);
    Json menu_dishes();
    Json create_menu_dish(const Json& payload);
    Json update_menu_dish(std::int64_t dish_id, const Json& payload);
    Json delete_menu_dish(std::int64_t dish_id);
    Json kiosk_orders(const std::optional<std::string>& status = std::nullopt);
    Json create_kiosk_order(const Json& payload);
    Json update_kiosk_order_status(std::int64_t order_id, const std::string& status);
    Json delete_kiosk_order(std::int64_t order_id);
    Json preorders();
    Json create_preorder(const Json& payload);
    Json update_preorder(std::int64_t preorder_id, const Json& payload);
    Json delete_preorder(std::int64_t preorder_id);
    Json report(const std::string& key, const std::optional<std::string>& date_from = std::nullopt,
                const std::optional<std::string>& date_to = std::nullopt);
    Json expenses(const std::optional<std::string>& category = std::nullopt);
    Json create_expense(const Json& payload);
    Json rent_summary();
    Json pay_rent(const Json& payload);
    Json salary_overview();
    Json pay_salary(const Json& payload);
    Json salary_payments(std::int64_t employee_id);
    Json employees();
    Json create_employee(const Json& payload);
    Json update_employee(std::int64_t employee_id, const Json& payload);
    Json delete_employee(std::int64_t employee_id);
    Json add_employee_fine(const Json& payload);
    Json kiosk_accounts();
    Json create_kiosk_account(const Json& payload);
    Json delete_kiosk_account(std::int64_t account_id);

    // The products changed since `version` ("" when nothing is held): the answer's JSON text
    // {"version", "full", "products", "removed_ids"}, left unparsed so that the product cache
    // reads a list of a hundred thousand rows straight into its entries.
    std::string products_since(const std::string& version);

private:
    enum class ErrorStyle { detail, status };
    using Query = std::vector<std::pair<std::string, std::string>>;

    Json call(const char* method, const std::string& path, const Query& query,
              const std::optional<Json>& body, ErrorStyle style);
    std::string call_text(const char* method, const std::string& path, const Query& query,
                          const std::optional<Json>& body, ErrorStyle style);

    struct Connection;
    std::unique_ptr<Connection> m_connection;
    std::string m_base_url;
    std::string m_api_token;
    int m_timeout_seconds;
};

// The process-wide client: created with every default on first use, replaced by set_api (the old
// one is not closed here).
std::shared_ptr<ApiClient> get_api();
void set_api(std::shared_ptr<ApiClient> client);

}  // namespace vendello::app
