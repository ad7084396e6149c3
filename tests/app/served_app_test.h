#pragma once

// Desktop tests against the real API, served in this process from the test's own database.

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/app_test_support.h"
#include "app/async_calls.h"
#include "backend/http/api_server.h"
#include "backend/service/backend_service.h"

namespace vendello::test {

class ServedAppTest : public AppTest {
protected:
    ServedAppTest() {
        backend::ApiServerOptions options;
        options.seed_demo = false;
        options.workers = 4;
        options.request_seen = [this](const std::string& method, const std::string& target) {
            std::lock_guard lock(m_seen_mutex);
            m_seen.push_back(method + " " + target);
        };
        options.before_request = [this] {
            if (HeldAnswers* held = m_held.load()) {
                held->wait();
            }
        };
        m_server = std::make_unique<backend::ApiServer>(options);
        use_api(m_server->start_api_server("127.0.0.1", 0));
    }
    ~ServedAppTest() override { stop_server(); }

    // The process-wide client lets go first: its kept-alive connection would hold a worker of
    // the server until the keep-alive time-out.
    void stop_server() {
        if (m_running) {
            app::set_api(nullptr);
            m_server->stop_api_server();
            m_running = false;
        }
    }

    // From now on every answer waits until `held` is opened, as a main PC that stops answering
    // (at most ten seconds, see HeldAnswers).
    void hold_answers(HeldAnswers& held) { m_held = &held; }

    backend::BackendService& service() { return m_server->service(); }
    // The requests the server has seen, as "GET /api/products?changed_since=", that `pick`
    // takes.
    template <class Pick>
    int requests_seen(Pick pick) {
        std::lock_guard lock(m_seen_mutex);
        return static_cast<int>(std::count_if(m_seen.begin(), m_seen.end(), pick));
    }
    backend::Database& db() { return m_server->service().core().db(); }

    std::unique_ptr<backend::ApiServer> m_server;

private:
    std::atomic<HeldAnswers*> m_held = nullptr;
    std::mutex m_seen_mutex;
    std::vector<std::string> m_seen;
    bool m_running = true;
};

}  // namespace vendello::test
