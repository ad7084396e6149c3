#pragma once

// A last resort for tests that run threads or child processes: if the guarded scope has not
// ended within the limit, the test process exits with a message instead of hanging ctest.
// Servers started through ServerProcess die with it (they are tied to the test's life).

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace vendello::test {

class Watchdog {
public:
    Watchdog(std::chrono::seconds limit, std::string what) : m_what(std::move(what)) {
        m_thread = std::thread([this, limit] {
            std::unique_lock lock(m_mutex);
            if (!m_done_cv.wait_for(lock, limit, [this] { return m_done; })) {
                std::fprintf(stderr, "watchdog: %s did not finish within %lld s\n", m_what.c_str(),
                             static_cast<long long>(limit.count()));
                std::fflush(stderr);
                std::_Exit(3);
            }
        });
    }
    ~Watchdog() {
        {
            std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_done_cv.notify_all();
        m_thread.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    std::string m_what;
    std::mutex m_mutex;
    std::condition_variable m_done_cv;
    bool m_done = false;
    std::thread m_thread;
};

}  // namespace vendello::test
