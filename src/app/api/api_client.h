#pragma once

#include <cstdint>

// The desktop side's only road to the data: one HTTP client bound to the API's base URL and the
// access key. The calls of each domain live beside it (catalog_api.h, sales_api.h, ...) and
// return the records the server writes; failures are ApiError subclasses whose text is Russian
// (error_text.h). One client belongs to one thread at a time.

#include <functional>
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

// A refused batch: the 400 whose `detail` lists rows ({"row", "message"}, rows counted from 1),
// as a product file answers. what() reads every row; rows() gives each for a list.
class ApiRowsError : public ApiDetailError {
public:
    struct Row {
        std::int64_t row = 0;
        std::string message;
    };
    ApiRowsError(int status, const std::string& text, std::vector<Row> rows)
        : ApiDetailError(status, text), m_rows(std::move(rows)) {}
    const std::vector<Row>& rows() const { return m_rows; }

private:
    std::vector<Row> m_rows;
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

    // The server's own state; both answer without the access key.
    Json network_info();
    Json health();

    // How a failed answer is reported: "detail" passes the server's message on (ApiDetailError),
    // "status" names only the status and the URL (ApiStatusError).
    enum class ErrorStyle { detail, status };
    using Query = std::vector<std::pair<std::string, std::string>>;

    // One request: the decoded JSON answer (null for an empty body), or its text left unparsed.
    // The domain calls (catalog_api.h, sales_api.h, ...) are built on these.
    Json call(const char* method, const std::string& path, const Query& query,
              const std::optional<Json>& body, ErrorStyle style);
    std::string call_text(const char* method, const std::string& path, const Query& query,
                          const std::optional<Json>& body, ErrorStyle style);

private:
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
// Which process-wide client is current: a new number each time set_api replaces it, so that
// what was read through one client is known not to be another's without touching either.
std::uint64_t api_generation();

// No request waits on the UI thread: a main PC that stops answering would hold the window for
// the client's time-out. Every call goes through the call runner (call_runner.h), whose work
// runs on a worker thread, or on the calling thread in the tests' synchronous mode, marked by
// RunnerWork. With a hook set, each request made on the application's thread outside such work
// is reported to it ("GET /api/settings") before it is sent; the tests' hook fails the test.
// Without a hook (the program) nothing is checked.
using UiThreadCallHook = std::function<void(const std::string& request)>;
// Returns the hook it replaces.
UiThreadCallHook set_ui_thread_call_hook(UiThreadCallHook hook);

// The calling thread runs a call runner's work for the lifetime of this object (nests).
class RunnerWork {
public:
    RunnerWork();
    ~RunnerWork();
    RunnerWork(const RunnerWork&) = delete;
    RunnerWork& operator=(const RunnerWork&) = delete;
};

}  // namespace vendello::app
