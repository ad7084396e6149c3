#include "app/startup/data_side.h"

#include <fcntl.h>
#include <unistd.h>

#include <QObject>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "app/api/api_client.h"
#include "app/api/call_runner.h"
#include "app/api/catalog_snapshot.h"
#include "app/api/product_cache.h"
#include "app/startup/pin_verifier.h"
#include "backend/config/network_config.h"
#include "backend/http/api_server.h"

namespace vendello::app {

void wait_for_api(ApiClient& client, int attempts, std::chrono::milliseconds pause) {
    for (int i = 0; i < attempts; ++i) {
        try {
            client.health();
            return;
        } catch (const std::exception&) {
            // No pause follows the last attempt: 50 attempts at 100 ms wait 4.9 seconds in all,
            // plus the time of the calls themselves. With zero attempts it throws at once.
            if (i + 1 < attempts) {
                std::this_thread::sleep_for(pause);
            }
        }
    }
    throw std::runtime_error("API не ответил");
}

namespace {

// wait_for_api through the call runner with the process-wide client's address: the asking runs
// on a worker thread while the UI thread handles its events (the splash paints, the window
// system is answered); throws what wait_for_api throws.
void await_api(int attempts, std::chrono::milliseconds pause) {
    const QString key = QStringLiteral("health");
    QObject owner;
    std::optional<std::string> failure;
    call_runner().run<std::optional<std::string>>(
        &owner, key,
        {.work = [attempts, pause](ApiClient& client) -> std::optional<std::string> {
             try {
                 wait_for_api(client, attempts, pause);
             } catch (const std::exception& e) {
                 return std::string(e.what());
             }
             return std::nullopt;
         },
         .done = [&failure](std::optional<std::string> error) { failure = std::move(error); },
         .failed = [&failure](const QString& error) { failure = error.toStdString(); }});
    call_runner().wait_for(&owner, key);
    if (failure) {
        throw std::runtime_error(*failure);
    }
}

}  // namespace

DataSide::DataSide(backend::ApiServer& server, DataSideOptions options)
    : m_server(server), m_options(options) {}

void DataSide::boot() {
    m_offline = false;
    if (backend::is_client_mode()) {
        boot_client();
    } else {
        boot_local();
    }
    // Off the UI thread: on a large shop the first list takes a while, and the PIN dialog is
    // shown meanwhile.
    product_cache().reload();
}

void DataSide::boot_client() {
    const std::string url = backend::get_client_api_url();
    m_client = std::make_shared<ApiClient>(url, kClientTimeoutSeconds, backend::get_api_token());
    set_api(m_client);
    try {
        await_api(m_options.client_attempts, m_options.pause);
    } catch (const std::exception& e) {
        throw std::runtime_error("Не удалось подключиться к главному ПК (" + url +
                                 ").\nПроверьте IP, порт, ключ доступа и что главный компьютер "
                                 "включён.\n\n" +
                                 e.what());
    }
}

bool DataSide::can_start_offline() const {
    return backend::is_client_mode() && has_pin_verifier() &&
           std::filesystem::exists(catalog_snapshot_path());
}

bool DataSide::boot_offline() {
    std::optional<CatalogSnapshot> kept = load_catalog_snapshot();
    if (!kept) {
        return false;
    }
    m_client = std::make_shared<ApiClient>(backend::get_client_api_url(), kClientTimeoutSeconds,
                                           backend::get_api_token());
    set_api(m_client);
    // Until the main PC answers again, no call waits long on it.
    call_runner().set_timeout_cap(kOfflineTimeoutSeconds);
    product_cache().restore(std::move(kept->products), std::move(kept->categories),
                            std::move(kept->version), kept->saved_at);
    m_offline = true;
    return true;
}

void DataSide::boot_local() {
    backend::ensure_database();
    if (backend::is_server_mode()) {
        backend::ensure_server_api_token();
    }
    const std::string url = m_server.start_api_server(std::nullopt, m_options.port);
    m_local_started = true;
    m_client = std::make_shared<ApiClient>(url, kLocalTimeoutSeconds, backend::get_api_token());
    set_api(m_client);
    await_api(m_options.local_attempts, m_options.pause);
}

void DataSide::shutdown() noexcept {
    // Closing and stopping have separate try blocks, so a failed close doesn't leave the server
    // running.
    try {
        if (m_client) {
            m_client->close();
        }
    } catch (...) {
    }
    // The server this process started is stopped even after a switch to workstation mode: a
    // workstation keeps no local API running.
    try {
        if (m_local_started) {
            m_server.stop_api_server();
            m_local_started = false;
        }
    } catch (...) {
    }
}

void ensure_stdio() {
    // Reading the descriptor's flags changes nothing and fails when the descriptor isn't open.
    const auto missing = [](int fd) { return fcntl(fd, F_GETFD) == -1; };
    if (missing(STDOUT_FILENO)) {
        std::freopen("/dev/null", "w", stdout);
    }
    if (missing(STDERR_FILENO)) {
        std::freopen("/dev/null", "w", stderr);
    }
    if (missing(STDIN_FILENO)) {
        std::freopen("/dev/null", "r", stdin);
    }
}

}  // namespace vendello::app
