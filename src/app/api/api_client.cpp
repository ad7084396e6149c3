#include "app/api/api_client.h"

#include <httplib.h>

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <cstdlib>
#include <mutex>

#include "app/api/error_text.h"
#include "app/api/request_parts.h"
#include "backend/config/network_config.h"
#include "backend/http/api_server.h"

namespace vendello::app {

namespace {

// A length the peer announces is reserved up to this; a larger answer still arrives, in steps.
constexpr std::size_t kLargestReservedAnswer = std::size_t{256} << 20;

// The refused rows of a batch, when `detail` is such a list and not a validation list.
std::optional<std::vector<ApiRowsError::Row>> refused_rows(const Json& detail) {
    if (!detail.is_array() || detail.empty()) {
        return std::nullopt;
    }
    std::vector<ApiRowsError::Row> out;
    for (const Json& entry : detail) {
        const auto row = entry.is_object() ? entry.find("row") : entry.end();
        const auto message = entry.is_object() ? entry.find("message") : entry.end();
        if (row == entry.end() || message == entry.end() || !row->is_number_integer() ||
            !message->is_string()) {
            return std::nullopt;
        }
        out.push_back({row->get<std::int64_t>(), message->get<std::string>()});
    }
    return out;
}

// "D" style failure: the JSON `detail` (a validation list read out field by field, a list of
// refused rows kept row by row), else the whole body; English texts become their Russian
// sentences.
[[noreturn]] void throw_detail(const httplib::Response& res) {
    if (res.get_header_value("Content-Type").rfind("application/json", 0) == 0) {
        const Json parsed = Json::parse(res.body, nullptr, false);
        if (parsed.is_object() && parsed.contains("detail") && !parsed["detail"].is_null()) {
            const Json& detail = parsed["detail"];
            if (auto rows = refused_rows(detail)) {
                throw ApiRowsError(res.status, validation_error_text(detail), std::move(*rows));
            }
            if (detail.is_array()) {
                throw ApiDetailError(res.status, validation_error_text(detail));
            }
            throw ApiDetailError(
                res.status,
                user_error_text(detail.is_string() ? detail.get<std::string>() : detail.dump(),
                                res.status));
        }
    }
    throw ApiDetailError(res.status, user_error_text(res.body, res.status));
}

std::mutex g_hook_mutex;
UiThreadCallHook g_ui_thread_hook;
thread_local int t_runner_work = 0;

// Reports a request made on the application's thread outside a runner's work.
void check_thread(const char* method, const std::string& path) {
    if (t_runner_work > 0) {
        return;
    }
    UiThreadCallHook hook;
    {
        std::lock_guard lock(g_hook_mutex);
        hook = g_ui_thread_hook;
    }
    const QCoreApplication* app = QCoreApplication::instance();
    if (hook && app != nullptr && QThread::currentThread() == app->thread()) {
        hook(std::string(method) + " " + path);
    }
}

}  // namespace

UiThreadCallHook set_ui_thread_call_hook(UiThreadCallHook hook) {
    std::lock_guard lock(g_hook_mutex);
    std::swap(g_ui_thread_hook, hook);
    return hook;
}

RunnerWork::RunnerWork() {
    ++t_runner_work;
}

RunnerWork::~RunnerWork() {
    --t_runner_work;
}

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
    check_thread(method, path);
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
    // The answer is gathered here rather than by the library, which grows its buffer step by
    // step: a full product list of tens of megabytes is then copied and faulted in once.
    std::string answer;
    req.response_handler = [&answer](const httplib::Response& head) {
        const std::string length = head.get_header_value("Content-Length");
        if (!length.empty()) {
            answer.reserve(std::min<std::size_t>(std::strtoull(length.c_str(), nullptr, 10),
                                                 kLargestReservedAnswer));
        }
        return true;
    };
    req.content_receiver = [&answer](const char* data, std::size_t size, std::uint64_t,
                                     std::uint64_t) {
        answer.append(data, size);
        return true;
    };
    httplib::Result result = m_connection->http->send(req);
    if (result) {
        result.value().body = std::move(answer);
    }
    if (!result) {
        throw ApiConnectionError("Нет связи с API " + url + ": " +
                                 transport_error_text(httplib::to_string(result.error())));
    }
    const httplib::Response& res = *result;
    if (res.status >= 400) {
        if (style == ErrorStyle::detail) {
            throw_detail(res);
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
        throw ApiError(not_json_answer_text(m_base_url + path));
    }
    return decoded;
}

Json ApiClient::network_info() {
    return call("GET", "/api/network/info", {}, std::nullopt, ErrorStyle::status);
}

Json ApiClient::health() {
    return call("GET", "/api/health", {}, std::nullopt, ErrorStyle::status);
}

namespace {

std::mutex g_api_mutex;
std::shared_ptr<ApiClient> g_api;
std::uint64_t g_api_generation = 0;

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
    ++g_api_generation;
}

std::uint64_t api_generation() {
    std::lock_guard lock(g_api_mutex);
    return g_api_generation;
}

}  // namespace vendello::app
