#pragma once

// Bringing the data side up and down: the local database and API server (or, on a workstation,
// the main PC's API), the process-wide API client, the wait for /api/health and the start of
// the product cache's first load.

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace vendello::backend {
class ApiServer;
}

namespace vendello::app {

class ApiClient;

inline constexpr int kLocalTimeoutSeconds = 10;
inline constexpr int kClientTimeoutSeconds = 15;
// The cap on every call while a workstation works without its main PC.
inline constexpr int kOfflineTimeoutSeconds = 3;

struct DataSideOptions {
    // Port of the local server; the configured one when absent (0: any free port).
    std::optional<int> port;
    int local_attempts = 50;
    int client_attempts = 80;
    std::chrono::milliseconds pause{100};
};

// Asks /api/health until it answers; throws std::runtime_error("API не ответил") otherwise. It
// waits: boot() runs it as a call runner's work, off the UI thread.
void wait_for_api(ApiClient& client, int attempts = 50,
                  std::chrono::milliseconds pause = std::chrono::milliseconds(100));

class DataSide {
public:
    explicit DataSide(backend::ApiServer& server, DataSideOptions options = {});

    // Throws with the text the start-up box shows: in client mode the complete message, else
    // the cause (start-up puts its own first line in front). While the API is awaited the UI
    // thread handles its events.
    void boot();
    // Closes the client and stops the local server if this process started it; never throws.
    void shutdown() noexcept;
    // A workstation whose main PC does not answer may start from the product list and the PIN
    // check it kept from its last session.
    bool can_start_offline() const;
    // Points the client at the main PC without waiting for it and shows the kept list; false
    // when the list does not read.
    bool boot_offline();
    // Started by boot_offline.
    bool offline() const { return m_offline; }

private:
    void boot_client();
    void boot_local();

    backend::ApiServer& m_server;
    DataSideOptions m_options;
    std::shared_ptr<ApiClient> m_client;
    bool m_local_started = false;
    bool m_offline = false;
};

// Replaces missing console streams with the null device (a windowed start has none).
void ensure_stdio();

}  // namespace vendello::app
