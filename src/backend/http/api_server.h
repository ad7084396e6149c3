#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace vendello::backend {

// Call first thing in a program that serves the API: every thread then allocates from the one
// main heap. The allocator otherwise keeps a heap per busy thread (up to 8 per core), and the
// freed memory of each stays with the process: on the workstation mix, 95 MiB at peak with
// those, 71 MiB with two heaps, 57 MiB with one, and no slower. A thread's own heap also grows
// a page at a time outside the huge pages the main heap gets, which made the first product
// load's parse on a worker thread three times slower (200 ms against 60).
void limit_allocator_arenas();

class ApiApp;
class ApiHttpServer;
class BackendService;
class ServiceClock;

// "http://{host}:{port}".
std::string api_base_url(const std::string& host = "127.0.0.1", int port = 8765);
// The main PC's URL in client mode, otherwise the local server's URL (0.0.0.0 → 127.0.0.1).
std::string resolve_api_base_url();
// Creates, migrates and seeds the database; returns its path.
std::string ensure_database();

struct ApiServerOptions {
    // The database file; by default the one in the data directory.
    std::optional<std::filesystem::path> database;
    // The service's clock; by default real time.
    ServiceClock* clock = nullptr;
    // Worker threads: how many requests are handled at once. A connection waiting for its next
    // request keeps one only while others are free.
    int workers = 48;
    // Fill an empty database with the demo shop (tests that build their own data turn it off).
    bool seed_demo = true;
    // Called on the serving thread before each request is handled: the desktop's tests hold the
    // answers there, as a main PC that stops answering would.
    std::function<void()> before_request{};
    // Called on the serving thread with each request's method and target (path and query as
    // sent): tests count what the desktop asked for.
    std::function<void(const std::string& method, const std::string& target)> request_seen{};
};

// The local API server: one service over one connection, the HTTP application, and the
// VendelloAPI thread that runs it. The desktop program and the headless server share it.
class ApiServer {
public:
    explicit ApiServer(ApiServerOptions options = {});
    ~ApiServer();
    ApiServer(const ApiServer&) = delete;
    ApiServer& operator=(const ApiServer&) = delete;

    // Prepares the database, builds the application once, binds and starts the VendelloAPI
    // thread; returns the base URL (127.0.0.1 in place of 0.0.0.0). Host and port default to
    // the configured bind host and port; port 0 binds an ephemeral port. Calling it again
    // while the thread runs only returns the URL. Throws when the address cannot be bound.
    std::string start_api_server(std::optional<std::string> host = std::nullopt,
                                 std::optional<int> port = std::nullopt);
    // Asks the server to exit: requests in flight finish, then the thread ends (joined here).
    void stop_api_server();

    bool is_running() const;
    int port() const { return m_port; }
    const std::string& base_url() const { return m_base_url; }
    BackendService& service();

private:
    ApiServerOptions m_options;
    std::unique_ptr<BackendService> m_service;
    std::unique_ptr<ApiApp> m_app;
    std::unique_ptr<ApiHttpServer> m_server;
    std::thread m_thread;
    std::string m_base_url;
    int m_port = 0;
    // The listening socket, as the library hands it to the socket options before binding.
    int m_listen_socket = -1;
};

}  // namespace vendello::backend
