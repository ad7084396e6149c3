#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "backend/http/peer_connection.h"

namespace vendello::backend {

// Holds, on one thread, every connection that has no whole request head yet: new ones, idle
// keep-alive ones and ones whose head is still arriving. None of them keeps a worker, so
// silent devices and half-sent requests cannot stop the tills. A connection whose head has
// arrived goes to `ready`; one that the peer closes, that stays idle past `idle`, that takes
// longer than `head` from its head's first byte to its end, or whose head passes
// `max_head_bytes` is closed. Past `max_connections` the longest-waiting idle ones close.
class ConnectionWatcher {
public:
    struct Limits {
        std::chrono::milliseconds idle;
        std::chrono::milliseconds head;
        std::size_t max_head_bytes;
        std::size_t max_connections;
    };
    using Ready = std::function<void(std::unique_ptr<PeerConnection>)>;

    ConnectionWatcher(Limits limits, Ready ready);
    ~ConnectionWatcher();
    ConnectionWatcher(const ConnectionWatcher&) = delete;
    ConnectionWatcher& operator=(const ConnectionWatcher&) = delete;

    // Takes the connection over; once stopped, closes it at once.
    void watch(std::unique_ptr<PeerConnection> connection);
    // Closes every connection held and ends the thread.
    void stop();

private:
    using Clock = std::chrono::steady_clock;
    struct Waiting {
        std::unique_ptr<PeerConnection> connection;
        Clock::time_point since;
        // Set once the head's first byte is in.
        Clock::time_point head_since;
        bool head_begun = false;

        Clock::time_point deadline(const Limits& limits) const;
    };

    void run();
    void wake() const;
    // Moves the connections handed over since the last round into `waiting`.
    void take_arrivals(std::vector<Waiting>& waiting);
    void close_over_limit(std::vector<Waiting>& waiting) const;

    Limits m_limits;
    Ready m_ready;
    int m_wake_fd;
    std::mutex m_mutex;
    std::vector<std::unique_ptr<PeerConnection>> m_arrivals;
    bool m_stopping = false;
    std::thread m_thread;
};

}  // namespace vendello::backend
