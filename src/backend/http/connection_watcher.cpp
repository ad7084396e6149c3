#include "backend/http/connection_watcher.h"

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace vendello::backend {

ConnectionWatcher::ConnectionWatcher(Limits limits, Ready ready)
    : m_limits(limits), m_ready(std::move(ready)), m_wake_fd(::eventfd(0, EFD_CLOEXEC)) {
    if (m_wake_fd < 0) {
        throw std::runtime_error("no eventfd for the connection watcher");
    }
    m_thread = std::thread([this] {
        pthread_setname_np(pthread_self(), "VendelloConns");
        run();
    });
}

ConnectionWatcher::~ConnectionWatcher() {
    stop();
    ::close(m_wake_fd);
}

void ConnectionWatcher::watch(std::unique_ptr<PeerConnection> connection) {
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping) {
            return;
        }
        m_arrivals.push_back(std::move(connection));
    }
    wake();
}

void ConnectionWatcher::stop() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    wake();
    if (m_thread.joinable()) {
        m_thread.join();
    }
    std::lock_guard lock(m_mutex);
    m_arrivals.clear();
}

void ConnectionWatcher::wake() const {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(m_wake_fd, &one, sizeof one);
}

ConnectionWatcher::Clock::time_point ConnectionWatcher::Waiting::deadline(
    const Limits& limits) const {
    return head_begun ? head_since + limits.head : since + limits.idle;
}

void ConnectionWatcher::take_arrivals(std::vector<Waiting>& waiting) {
    std::vector<std::unique_ptr<PeerConnection>> arrivals;
    {
        std::lock_guard lock(m_mutex);
        arrivals.swap(m_arrivals);
    }
    const auto now = Clock::now();
    for (auto& connection : arrivals) {
        const bool begun = connection->unread_size() > 0;
        waiting.push_back({std::move(connection), now, now, begun});
    }
}

void ConnectionWatcher::close_over_limit(std::vector<Waiting>& waiting) const {
    while (waiting.size() > m_limits.max_connections) {
        // The idle one that has waited longest; among heads in progress only when none is idle.
        const auto oldest = std::min_element(
            waiting.begin(), waiting.end(), [](const Waiting& a, const Waiting& b) {
                return std::pair(a.head_begun, a.since) < std::pair(b.head_begun, b.since);
            });
        waiting.erase(oldest);
    }
}

void ConnectionWatcher::run() {
    std::vector<Waiting> waiting;
    std::vector<pollfd> polled;
    for (;;) {
        {
            std::lock_guard lock(m_mutex);
            if (m_stopping) {
                return;
            }
        }
        take_arrivals(waiting);
        close_over_limit(waiting);

        polled.assign(1, pollfd{m_wake_fd, POLLIN, 0});
        auto next_deadline = Clock::time_point::max();
        for (const Waiting& w : waiting) {
            polled.push_back({w.connection->fd(), POLLIN, 0});
            next_deadline = std::min(next_deadline, w.deadline(m_limits));
        }
        int timeout_ms = -1;
        if (!waiting.empty()) {
            const auto left =
                std::chrono::ceil<std::chrono::milliseconds>(next_deadline - Clock::now());
            timeout_ms = static_cast<int>(std::max<std::int64_t>(left.count(), 0));
        }
        // A failed or interrupted wait reports no events; the deadlines below still hold.
        ::poll(polled.data(), polled.size(), timeout_ms);
        if (polled[0].revents & POLLIN) {
            std::uint64_t count = 0;
            [[maybe_unused]] const ssize_t read = ::read(m_wake_fd, &count, sizeof count);
        }

        const auto now = Clock::now();
        std::vector<Waiting> kept;
        kept.reserve(waiting.size());
        for (std::size_t i = 0; i < waiting.size(); ++i) {
            Waiting& w = waiting[i];
            if (polled[i + 1].revents != 0) {
                // A peer may send its request and close its side at once: it still gets the
                // answer.
                const bool open = w.connection->take_available();
                if (w.connection->has_whole_head()) {
                    m_ready(std::move(w.connection));
                    continue;
                }
                if (!open) {
                    continue;
                }
                if (w.connection->unread_size() > m_limits.max_head_bytes) {
                    continue;
                }
                if (!w.head_begun && w.connection->unread_size() > 0) {
                    w.head_begun = true;
                    w.head_since = now;
                }
            }
            if (now < w.deadline(m_limits)) {
                kept.push_back(std::move(w));
            }
        }
        waiting.swap(kept);
    }
}

}  // namespace vendello::backend
