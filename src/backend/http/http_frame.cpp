#include "backend/http/http_frame.h"

#include <httplib.h>
#include <sqlite3.h>

#include <algorithm>
#include <memory>

#include "backend/config/board_token.h"
#include "backend/config/network_config.h"
#include "backend/config/request_guard.h"
#include "backend/db/sqlite_db.h"
#include "backend/service/backend_service.h"
#include "backend/wire/errors.h"

namespace vendello::backend {

namespace {

const char* const kForeignOriginDetail = "Запросы с чужого сайта к серверу запрещены";

std::vector<std::string> split_path(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 1;  // paths begin with "/"
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::size_t end = slash == std::string::npos ? path.size() : slash;
        parts.push_back(path.substr(start, end - start));
        if (slash == std::string::npos) {
            break;
        }
        start = slash + 1;
    }
    return parts;
}

bool is_param(const std::string& segment) {
    return segment.size() > 2 && segment.front() == '{' && segment.back() == '}';
}

// `sqlite_code` is SQLite's result code when the failure was SQLite's, otherwise 0.
void write_internal_error(httplib::Response& res, int sqlite_code = 0) {
    res.status = 500;
    res.set_content(internal_error_text(sqlite_code), "text/plain; charset=utf-8");
}

// Sends the pieces one after another. The length is known beforehand, so the answer keeps
// its Content-Length and the connection stays open as with any other answer.
void write_pieces(httplib::Response& res, int status, std::vector<std::string> pieces) {
    std::erase_if(pieces, [](const std::string& piece) { return piece.empty(); });
    std::vector<std::size_t> starts;
    starts.reserve(pieces.size());
    std::size_t total = 0;
    for (const std::string& piece : pieces) {
        starts.push_back(total);
        total += piece.size();
    }
    auto held = std::make_shared<const std::vector<std::string>>(std::move(pieces));
    res.status = status;
    res.set_content_provider(
        total, "application/json",
        [held, starts = std::move(starts)](std::size_t offset, std::size_t length,
                                           httplib::DataSink& sink) {
            // The piece that holds `offset`: the last one starting at or before it.
            const auto at = std::upper_bound(starts.begin(), starts.end(), offset) - 1;
            const std::string& piece = (*held)[static_cast<std::size_t>(at - starts.begin())];
            const std::size_t within = offset - *at;
            return sink.write(piece.data() + within, std::min(piece.size() - within, length));
        });
}

}  // namespace

const char* internal_error_text(int sqlite_code) {
    // Extended codes (SQLITE_READONLY_DBMOVED and the like) keep the primary code in the low byte.
    switch (sqlite_code & 0xff) {
        case SQLITE_FULL:
            return "Недостаточно места на диске";
        case SQLITE_READONLY:
            return "База данных доступна только для чтения";
        // Another connection held the file past the busy timeout; a retry usually gets through.
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "База данных занята, повторите попытку";
        default:
            return "Внутренняя ошибка сервера";
    }
}

ApiResponse ApiResponse::ok_true() {
    ordered_json body;
    body["ok"] = true;
    return {200, std::move(body), std::nullopt, {}};
}

void write_json(httplib::Response& res, int status, const ordered_json& body) {
    res.status = status;
    res.set_content(body.dump(-1, ' ', false, ordered_json::error_handler_t::replace),
                    "application/json");
}

void write_detail(httplib::Response& res, int status, const std::string& message) {
    ordered_json body;
    body["detail"] = message;
    write_json(res, status, body);
}

void write_row_problems(httplib::Response& res, const std::vector<RowProblem>& rows) {
    ordered_json detail = ordered_json::array();
    for (const RowProblem& problem : rows) {
        ordered_json entry;
        entry["row"] = problem.row;
        entry["message"] = problem.message;
        detail.push_back(std::move(entry));
    }
    ordered_json body;
    body["detail"] = std::move(detail);
    write_json(res, 400, body);
}

// ---- ApiRequest ----

ApiRequest::ApiRequest(const httplib::Request& raw, std::map<std::string, std::string> params)
    : m_raw(raw), m_path_params(std::move(params)) {}

const std::string& ApiRequest::method() const {
    return m_raw.method;
}
const std::string& ApiRequest::path() const {
    return m_raw.path;
}

const json& ApiRequest::json_body() const {
    if (!m_body) {
        try {
            m_body = json::parse(m_raw.body);
        } catch (const json::parse_error& e) {
            throw ValidationError({{json::array({"body", static_cast<std::int64_t>(e.byte)}),
                                    "JSON decode error", "json_invalid"}});
        } catch (const json::exception&) {
            // A number too large for a double (1e400) is not valid input either.
            throw ValidationError(
                {{json::array({"body", std::int64_t{0}}), "JSON decode error", "json_invalid"}});
        }
    }
    return *m_body;
}

std::optional<std::string> ApiRequest::query_param(const std::string& name) const {
    if (!m_raw.has_param(name)) {
        return std::nullopt;
    }
    return m_raw.get_param_value(name);
}

json ApiRequest::query_object() const {
    json object = json::object();
    for (const auto& [key, value] : m_raw.params) {
        // The first value wins when a parameter repeats.
        if (!object.contains(key)) {
            object[key] = value;
        }
    }
    return object;
}

std::int64_t ApiRequest::path_id(const std::string& name) const {
    const std::string text = path_text(name);
    bool digits = !text.empty();
    std::size_t i = (text.size() > 1 && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') {
            digits = false;
        }
    }
    if (digits) {
        try {
            return std::stoll(text);
        } catch (const std::out_of_range&) {
        }
    }
    throw ValidationError(
        {{json::array({"path", name}),
          "Input should be a valid integer, unable to parse string as an integer", "int_parsing"}});
}

std::string ApiRequest::path_text(const std::string& name) const {
    const auto it = m_path_params.find(name);
    return it == m_path_params.end() ? std::string() : it->second;
}

// ---- ApiRouter ----

void ApiRouter::add(const std::string& method, const std::string& pattern, Errors errors,
                    Handler handler) {
    m_routes.push_back({method, split_path(pattern), errors, std::move(handler), {}});
}

std::string ApiRouter::pattern_of(const Route& route) {
    std::string pattern;
    for (const std::string& segment : route.segments) {
        pattern += "/" + segment;
    }
    return pattern.empty() ? "/" : pattern;
}

std::vector<std::pair<std::string, std::string>> ApiRouter::routes() const {
    std::vector<std::pair<std::string, std::string>> out;
    for (const Route& r : m_routes) {
        out.emplace_back(r.method, pattern_of(r));
    }
    return out;
}

std::vector<ApiRouter::DescribedRoute> ApiRouter::described_routes() const {
    std::vector<DescribedRoute> out;
    for (const Route& r : m_routes) {
        out.push_back({r.method, pattern_of(r), r.errors, r.description});
    }
    return out;
}

void ApiRouter::route(const httplib::Request& req, httplib::Response& res) const {
    const std::vector<std::string> parts = split_path(req.path);
    bool path_known = false;
    for (const Route& r : m_routes) {
        if (r.segments.size() != parts.size()) {
            continue;
        }
        std::map<std::string, std::string> params;
        bool match = true;
        for (std::size_t i = 0; i < parts.size() && match; ++i) {
            if (is_param(r.segments[i])) {
                // The server has already decoded the path once; decoding again would turn
                // "%2531" into "1".
                params[r.segments[i].substr(1, r.segments[i].size() - 2)] = parts[i];
            } else {
                match = r.segments[i] == parts[i];
            }
        }
        if (!match) {
            continue;
        }
        path_known = true;
        if (r.method != req.method) {
            continue;
        }
        // The one place where failures become answers.
        try {
            ApiRequest request(req, std::move(params));
            ApiResponse answer = r.handler(request);
            if (!answer.pieces.empty()) {
                write_pieces(res, answer.status, std::move(answer.pieces));
            } else if (answer.text) {
                res.status = answer.status;
                // Moved, not copied: a full product list is tens of megabytes.
                res.body = std::move(*answer.text);
                res.set_header("Content-Type", answer.content_type);
            } else {
                write_json(res, answer.status, answer.body);
            }
        } catch (const ValidationError& e) {
            ordered_json body;
            body["detail"] = e.detail();
            write_json(res, 422, body);
        } catch (const HttpError& e) {
            write_detail(res, e.status(), e.what());
        } catch (const ForbiddenError& e) {
            write_detail(res, 403, e.what());
        } catch (const ConflictError& e) {
            write_detail(res, 409, e.what());
        } catch (const LimitError& e) {
            write_detail(res, 400, e.what());
        } catch (const RuleError& e) {
            if (r.errors == Errors::plain) {
                write_internal_error(res);
            } else if (const auto* rows = dynamic_cast<const RowRuleError*>(&e)) {
                write_row_problems(res, rows->rows());
            } else {
                write_detail(res, 400, e.what());
            }
        } catch (const std::exception& e) {
            if (r.errors == Errors::any) {
                write_detail(res, 400, e.what());
            } else {
                const auto* sqlite = dynamic_cast<const SqliteError*>(&e);
                write_internal_error(res, sqlite ? sqlite->code() : 0);
            }
        } catch (...) {
            write_internal_error(res);
        }
        return;
    }
    if (path_known) {
        write_detail(res, 405, "Method Not Allowed");
    } else {
        write_detail(res, 404, "Not Found");
    }
}

// ---- ApiApp ----

ApiApp::ApiApp(BackendService& service) : m_service(service) {
    register_routes(m_router, m_service);
}

bool ApiApp::host_check(const NetworkConfig& config, const httplib::Request& req,
                        httplib::Response& res) const {
    // Off the shop network the API listens on the loopback only, so any other name in Host
    // is a web page whose domain was re-bound to 127.0.0.1. Server mode has the key instead.
    if (config.network_mode == "server" || is_loopback_host(req.get_header_value("Host"))) {
        return true;
    }
    write_detail(res, 421,
                 "Сервер на этом компьютере отвечает только по адресу 127.0.0.1 или localhost");
    return false;
}

bool ApiApp::access_check(const NetworkConfig& config, const httplib::Request& req,
                          httplib::Response& res) const {
    if (is_open_api_path(req.path) || config.network_mode != "server") {
        return true;
    }
    if (req.method == "GET" && is_board_path(req.path) &&
        board_token_matches(m_service.core(), req.get_param_value("token"))) {
        return true;
    }
    if (!config.api_token.empty()) {
        const std::string presented = req.get_header_value(API_TOKEN_HEADER);
        if (!token_matches(presented, config.api_token)) {
            write_detail(res, 401, "Неверный ключ доступа к серверу");
            return false;
        }
    }
    if (!is_local_admin_request(req.remote_addr) && is_admin_api_path(req.method, req.path)) {
        write_detail(res, 403, "Настройки доступны только на главном ПК");
        return false;
    }
    return true;
}

ApiApp::Origin ApiApp::origin_of(const NetworkConfig& config, const httplib::Request& req) {
    if (!req.has_header("Origin")) {
        return Origin::none;
    }
    const auto origin = canonical_origin(req.get_header_value("Origin"));
    if (!origin) {
        return Origin::foreign;
    }
    if (std::find(config.cors_origins.begin(), config.cors_origins.end(), *origin) !=
        config.cors_origins.end()) {
        return Origin::listed;
    }
    return *origin == own_origin(req.get_header_value("Host")) ? Origin::own : Origin::foreign;
}

bool ApiApp::cross_origin(Origin origin, const httplib::Request& req,
                          httplib::Response& res) const {
    if (origin == Origin::listed) {
        res.set_header("Access-Control-Allow-Origin", req.get_header_value("Origin"));
        res.set_header("Vary", "Origin");
    }
    const bool preflight = origin != Origin::none && req.method == "OPTIONS" &&
                           req.has_header("Access-Control-Request-Method");
    if (!preflight) {
        return true;
    }
    if (origin != Origin::listed) {
        write_detail(res, 403, kForeignOriginDetail);
        return false;
    }
    res.set_header("Access-Control-Allow-Methods", "DELETE, GET, HEAD, OPTIONS, PATCH, POST, PUT");
    const std::string asked = req.get_header_value("Access-Control-Request-Headers");
    if (!asked.empty()) {
        res.set_header("Access-Control-Allow-Headers", asked);
    }
    res.set_header("Access-Control-Max-Age", "600");
    res.status = 200;
    res.set_content("OK", "text/plain; charset=utf-8");
    return false;
}

bool ApiApp::body_check(const httplib::Request& req, httplib::Response& res) const {
    // A browser sends a text/plain or form body across sites without asking first; only JSON
    // is read here, so nothing else is let through to a route. Requests without a body (a
    // shift opened, a supply accepted) have nothing to check. The server takes the parts of a
    // multipart form out of the body before this point.
    const bool has_body = !req.body.empty() || !req.files.empty();
    if (!has_body || is_json_content_type(req.get_header_value("Content-Type"))) {
        return true;
    }
    write_detail(res, 415, "Тело запроса должно быть в формате JSON (application/json)");
    return false;
}

bool ApiApp::origin_write_check(Origin origin, const httplib::Request& req,
                                httplib::Response& res) const {
    const bool writes = req.method == "POST" || req.method == "PUT" || req.method == "PATCH" ||
                        req.method == "DELETE";
    if (origin != Origin::foreign || !writes) {
        return true;
    }
    write_detail(res, 403, kForeignOriginDetail);
    return false;
}

void ApiApp::handle(const httplib::Request& req, httplib::Response& res) const {
    try {
        const NetworkConfig config = m_network.current();
        if (!host_check(config, req, res) || !access_check(config, req, res)) {
            return;
        }
        const Origin origin = origin_of(config, req);
        if (!cross_origin(origin, req, res) || !body_check(req, res) ||
            !origin_write_check(origin, req, res)) {
            return;
        }
    } catch (...) {
        write_internal_error(res);
        return;
    }
    m_router.route(req, res);
}

}  // namespace vendello::backend
