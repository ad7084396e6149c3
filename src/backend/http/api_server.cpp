#include "backend/http/api_server.h"

#include <httplib.h>
#include <malloc.h>
#include <pthread.h>
#include <sys/socket.h>

#include "backend/config/network_config.h"
#include "backend/config/storage.h"
#include "backend/data/database_file.h"
#include "backend/data/demo_data.h"
#include "backend/http/api_http_server.h"
#include "backend/http/http_frame.h"
#include "backend/service/backend_service.h"

namespace vendello::backend {

void limit_allocator_arenas() {
    mallopt(M_ARENA_MAX, 1);
}

std::string api_base_url(const std::string& host, int port) {
    return "http://" + host + ":" + std::to_string(port);
}

std::string resolve_api_base_url() {
    if (is_client_mode()) {
        return get_client_api_url();
    }
    std::string host = get_api_bind_host();
    if (host == "0.0.0.0") {
        host = "127.0.0.1";
    }
    return api_base_url(host, get_api_port());
}

std::string ensure_database() {
    Database db = init_db();
    seed_if_empty(db);
    return db_path().string();
}

ApiServer::ApiServer(ApiServerOptions options) : m_options(std::move(options)) {}

ApiServer::~ApiServer() {
    stop_api_server();
}

BackendService& ApiServer::service() {
    if (!m_service) {
        throw std::logic_error("the API server has not been started");
    }
    return *m_service;
}

bool ApiServer::is_running() const {
    return m_thread.joinable() && m_server && m_server->is_running();
}

std::string ApiServer::start_api_server(std::optional<std::string> host, std::optional<int> port) {
    if (m_thread.joinable()) {
        return m_base_url;
    }
    Database db = m_options.database ? connect(*m_options.database) : connect();
    init_db(db);
    if (m_options.seed_demo) {
        seed_if_empty(db);
    }
    if (!m_service) {
        m_service = std::make_unique<BackendService>(std::move(db), m_options.clock);
        m_app = std::make_unique<ApiApp>(*m_service);
    }

    const std::string bind_host = host.value_or(get_api_bind_host());
    const int bind_port = port.value_or(get_api_port());

    ApiApp* app = m_app.get();
    const auto dispatch = [app, before = m_options.before_request, seen = m_options.request_seen](
                              const httplib::Request& req, httplib::Response& res) {
        if (seen) {
            seen(req.method, req.target);
        }
        if (before) {
            before();
        }
        // The application runs the access check first.
        app->handle(req, res);
    };
    m_server = std::make_unique<ApiHttpServer>(m_options.workers, dispatch);
    // An answer goes out as headers, then body: without this each keep-alive answer waits for
    // the client's delayed acknowledgement, about 40 ms per request.
    m_server->set_tcp_nodelay(true);
    m_server->set_payload_max_length(64 * 1024 * 1024);
    // The library's default adds SO_REUSEPORT, with which a second program binds the same port
    // without an error and the kernel splits the connections between the two. Only
    // SO_REUSEADDR: a restart reuses the port at once, a port in use is reported as such.
    m_server->set_socket_options([this](int sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        m_listen_socket = sock;
    });

    if (bind_port == 0) {
        m_port = m_server->bind_to_any_port(bind_host);
        if (m_port <= 0) {
            throw std::runtime_error("Не удалось открыть порт на " + bind_host);
        }
    } else {
        if (!m_server->bind_to_port(bind_host, bind_port)) {
            throw std::runtime_error("Порт " + std::to_string(bind_port) + " на " + bind_host +
                                     " уже занят или недоступен");
        }
        m_port = bind_port;
    }
    // The library listens with a queue of 5 connections not yet accepted. A dozen
    // workstations (re)connecting at once overflowed it; the kernel dropped the rest and their
    // requests failed after a second. Listening again on the bound socket only resizes it.
    if (m_listen_socket >= 0) {
        ::listen(m_listen_socket, SOMAXCONN);
    }
    m_base_url = api_base_url(bind_host == "0.0.0.0" ? "127.0.0.1" : bind_host, m_port);

    ApiHttpServer* server = m_server.get();
    m_thread = std::thread([server] {
        pthread_setname_np(pthread_self(), "VendelloAPI");
        server->listen_after_bind();
        server->close_connections();
    });
    return m_base_url;
}

void ApiServer::stop_api_server() {
    if (m_server && m_thread.joinable()) {
        // A stop that arrives before the loop has started would be lost; let it start first.
        for (int i = 0; i < 400 && !m_server->is_running(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        m_server->stop();
    }
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

}  // namespace vendello::backend
