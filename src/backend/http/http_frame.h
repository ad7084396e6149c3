#pragma once

// The HTTP frame: routing with path parameters, request records from bodies and queries,
// the access check and cross-origin layers, and the one place where errors become answers.
//
//     router.post("/api/products", Errors::any, [&svc](const ApiRequest& req) {
//         const auto in = req.body<ProductCreate>();            // 422 on bad input
//         return ApiResponse::created(write_record(svc.catalog().create_product(in)));
//     });
//     router.get("/api/products/{product_id}", Errors::plain, [&svc](const ApiRequest& req) {
//         auto product = svc.catalog().get_product(req.path_id("product_id"));
//         return ApiResponse::ok(write_record(found(product, "Товар не найден")));
//     });

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "backend/config/network_config.h"
#include "backend/http/route_description.h"
#include "backend/wire/errors.h"
#include "backend/wire/records.h"

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace vendello::backend {

// How a route turns a failure of its operation into an answer.
enum class Errors {
    plain,  // any error is an internal error (500)
    rule,   // RuleError → 400 with its message; anything else → 500
    any,    // any error → 400 with its text
};

// An answer decided by the frame or a route itself (404 not-found messages, query checks).
class HttpError : public std::runtime_error {
public:
    HttpError(int status, const std::string& detail)
        : std::runtime_error(detail), m_status(status) {}
    int status() const { return m_status; }

private:
    int m_status;
};

struct ApiResponse {
    int status = 200;
    ordered_json body;
    // The body already written as JSON text; it takes the place of `body` when present.
    std::optional<std::string> text;
    // The body as JSON text in pieces, sent one after another; it takes the place of `body`
    // when not empty.
    std::vector<std::string> pieces;
    // The media type of `text`.
    std::string content_type = "application/json";

    static ApiResponse ok(ordered_json body) { return {200, std::move(body), std::nullopt, {}}; }
    static ApiResponse created(ordered_json body) {
        return {201, std::move(body), std::nullopt, {}};
    }
    // A record or a list of records written straight to text (no JSON tree in between).
    template <class T>
    static ApiResponse record(const T& value, int status = 200) {
        return {status, nullptr, write_record_text(value), {}};
    }
    // A record whose long fields hand over their text pieces (see write_record_pieces), so
    // that tens of megabytes are sent without being copied into one string.
    template <Record T>
    static ApiResponse record_pieces(T value) {
        return {200, nullptr, std::nullopt, write_record_pieces(value)};
    }
    // JSON text already written in pieces, such as a RecordListText's.
    static ApiResponse written(std::vector<std::string> pieces) {
        return {200, nullptr, std::nullopt, std::move(pieces)};
    }
    // A whole HTML page.
    static ApiResponse html(std::string page) {
        return {200, nullptr, std::move(page), {}, "text/html; charset=utf-8"};
    }
    // {"ok": true}, the answer of deletions and reorders.
    static ApiResponse ok_true();
};

// The not-found pattern: the value, or 404 with the route's own message.
template <class T>
T found(std::optional<T> value, const std::string& message) {
    if (!value) {
        throw HttpError(404, message);
    }
    return std::move(*value);
}
inline void found(bool done, const std::string& message) {
    if (!done) {
        throw HttpError(404, message);
    }
}

class ApiRequest {
public:
    ApiRequest(const httplib::Request& raw, std::map<std::string, std::string> path_params);

    const httplib::Request& raw() const { return m_raw; }
    const std::string& method() const;
    const std::string& path() const;

    // The JSON body; 422 when it is not JSON.
    const json& json_body() const;
    template <Record R>
    R body() const {
        return parse_record<R>(json_body(), "body");
    }
    // Query parameters as a record, converted from their text; 422 on bad input.
    template <Record R>
    R query() const {
        return parse_record<R>(query_object(), "query");
    }
    std::optional<std::string> query_param(const std::string& name) const;
    // A path parameter declared as a whole number; 422 when it is not one.
    std::int64_t path_id(const std::string& name) const;
    std::string path_text(const std::string& name) const;

private:
    json query_object() const;

    const httplib::Request& m_raw;
    std::map<std::string, std::string> m_path_params;
    mutable std::optional<json> m_body;
};

using Handler = std::function<ApiResponse(const ApiRequest&)>;

class ApiRouter {
public:
    // `pattern` is a path with {name} parameters, matched segment by segment.
    void add(const std::string& method, const std::string& pattern, Errors errors, Handler handler);
    void get(const std::string& p, Errors e, Handler h) { add("GET", p, e, std::move(h)); }
    void post(const std::string& p, Errors e, Handler h) { add("POST", p, e, std::move(h)); }
    void put(const std::string& p, Errors e, Handler h) { add("PUT", p, e, std::move(h)); }
    void patch(const std::string& p, Errors e, Handler h) { add("PATCH", p, e, std::move(h)); }
    void del(const std::string& p, Errors e, Handler h) { add("DELETE", p, e, std::move(h)); }
    // What the route registered last reads and answers, declared right after it (see
    // route_description.h). A route left undescribed fails the test that holds the published
    // document to this table.
    RouteDescription& describe_last() { return m_routes.back().description; }

    // Every route as its method and pattern, in the order of registration.
    std::vector<std::pair<std::string, std::string>> routes() const;

    struct DescribedRoute {
        std::string method;
        std::string pattern;
        Errors errors;
        const RouteDescription& description;
    };
    // The same routes with what they read and answer.
    std::vector<DescribedRoute> described_routes() const;

    // Routes one request (the access check and cross-origin layers run outside, in ApiApp).
    void route(const httplib::Request& req, httplib::Response& res) const;

private:
    struct Route {
        std::string method;
        // Literal segments, or "{name}" for a parameter that matches any one segment.
        std::vector<std::string> segments;
        Errors errors;
        Handler handler;
        RouteDescription description;
    };
    static std::string pattern_of(const Route& route);

    std::vector<Route> m_routes;
};

// The short plain text of a 500 answer: what went wrong where SQLite names a cause the shop can
// act on (a full disk, a read-only database), otherwise a general message. `sqlite_code` is
// SQLite's result code, 0 when the failure was not SQLite's.
const char* internal_error_text(int sqlite_code);
// Writes a JSON answer (non-ASCII as is) with its status.
void write_json(httplib::Response& res, int status, const ordered_json& body);
// {"detail": message}
void write_detail(httplib::Response& res, int status, const std::string& message);
// 400 {"detail": [{"row": n, "message": text}, ...]}
void write_row_problems(httplib::Response& res, const std::vector<RowProblem>& rows);

class BackendService;

// The API application. A request passes, in this order: the Host check (off the shop
// network), the access check (key and main-PC-only requests), cross-origin handling (only
// listed origins get permission), JSON-only bodies, no writes from foreign origins, routing.
class ApiApp {
public:
    explicit ApiApp(BackendService& service);
    void handle(const httplib::Request& req, httplib::Response& res) const;
    ApiRouter& router() { return m_router; }
    BackendService& service() { return m_service; }

private:
    // Where the request's Origin header places it.
    enum class Origin {
        none,     // no header: not a browser's cross-site request (the desktop client sends none)
        own,      // the API's own origin, as the request's Host names it
        listed,   // in cors_origins
        foreign,  // anything else, "null" and malformed values included
    };
    static Origin origin_of(const NetworkConfig& config, const httplib::Request& req);

    // Each is true when the request may go on; otherwise the refusal is written.
    bool host_check(const NetworkConfig& config, const httplib::Request& req,
                    httplib::Response& res) const;
    bool access_check(const NetworkConfig& config, const httplib::Request& req,
                      httplib::Response& res) const;
    // Also answers a pre-flight whole.
    bool cross_origin(Origin origin, const httplib::Request& req, httplib::Response& res) const;
    bool body_check(const httplib::Request& req, httplib::Response& res) const;
    bool origin_write_check(Origin origin, const httplib::Request& req,
                            httplib::Response& res) const;

    BackendService& m_service;
    ApiRouter m_router;
    mutable NetworkConfigWatch m_network;
};

// Registers every route family (each domain has its own routes_*.cpp).
void register_routes(ApiRouter& router, BackendService& service);
// One file per domain: routes_<domain>.cpp.
void register_frame_routes(ApiRouter& router, BackendService& service);
void register_catalog_routes(ApiRouter& router, BackendService& service);
void register_settings_routes(ApiRouter& router, BackendService& service);
void register_auth_routes(ApiRouter& router, BackendService& service);
void register_kit_routes(ApiRouter& router, BackendService& service);
void register_money_routes(ApiRouter& router, BackendService& service);
void register_sales_routes(ApiRouter& router, BackendService& service);
void register_shift_routes(ApiRouter& router, BackendService& service);
void register_supply_routes(ApiRouter& router, BackendService& service);
void register_task_routes(ApiRouter& router, BackendService& service);
void register_kiosk_routes(ApiRouter& router, BackendService& service);
void register_expense_routes(ApiRouter& router, BackendService& service);
void register_stats_routes(ApiRouter& router, BackendService& service);
void register_report_routes(ApiRouter& router, BackendService& service);
void register_data_routes(ApiRouter& router, BackendService& service);
void register_board_routes(ApiRouter& router, BackendService& service);
void register_display_routes(ApiRouter& router, BackendService& service);
// The API's description and its page, made from every route registered before them.
void register_description_routes(ApiRouter& router);

// The paths that the web board's token opens (GET only): the board's and the customer
// display's pages and feeds.
bool is_board_path(const std::string& path);

}  // namespace vendello::backend
