// The connection watcher over socket pairs: the test holds the peer's end.
#include "backend/http/connection_watcher.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

using namespace vendello::backend;
using namespace std::chrono_literals;

namespace {

// The test's end of a connection handed to the watcher.
class PeerEnd {
public:
    explicit PeerEnd(ConnectionWatcher& watcher) {
        int ends[2];
        EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
        m_fd = ends[0];
        watcher.watch(std::make_unique<PeerConnection>(ends[1]));
    }
    ~PeerEnd() { ::close(m_fd); }
    PeerEnd(const PeerEnd&) = delete;
    PeerEnd& operator=(const PeerEnd&) = delete;

    void send(const std::string& text) {
        ASSERT_EQ(::send(m_fd, text.data(), text.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(text.size()));
    }
    // Whether the watcher's end closes within `limit`.
    bool closed_within(std::chrono::milliseconds limit) {
        pollfd entry{m_fd, POLLIN, 0};
        char byte;
        return ::poll(&entry, 1, static_cast<int>(limit.count())) > 0 &&
               ::recv(m_fd, &byte, 1, MSG_DONTWAIT) == 0;
    }

private:
    int m_fd = -1;
};

// The connections the watcher has handed over, with the bytes each has read ahead.
class ReadyList {
public:
    ConnectionWatcher::Ready callback() {
        return [this](std::unique_ptr<PeerConnection> connection) {
            std::string text(connection->unread_size(), '\0');
            connection->read_unread(text.data(), text.size());
            std::lock_guard lock(m_mutex);
            m_heads.push_back(text);
            m_changed.notify_all();
        };
    }
    std::vector<std::string> wait_for(std::size_t count) {
        std::unique_lock lock(m_mutex);
        m_changed.wait_for(lock, 10s, [&] { return m_heads.size() >= count; });
        return m_heads;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_heads;
};

const ConnectionWatcher::Limits kRoomy{30s, 30s, 4096, 100};

}  // namespace

TEST(ConnectionWatcherTest, HandsOverAConnectionOnceItsHeadIsWhole) {
    ReadyList ready;
    ConnectionWatcher watcher(kRoomy, ready.callback());
    PeerEnd peer(watcher);
    peer.send("POST /api/sales HTTP/1.1\r\nHost: shop\r\n");
    std::this_thread::sleep_for(100ms);
    EXPECT_TRUE(ready.wait_for(0).empty());
    peer.send("Content-Length: 2\r\n\r\n{}");
    EXPECT_EQ(ready.wait_for(1),
              std::vector<std::string>{
                  "POST /api/sales HTTP/1.1\r\nHost: shop\r\nContent-Length: 2\r\n\r\n{}"});
}

TEST(ConnectionWatcherTest, ClosesSlowAndOversizedHeadsButKeepsIdleConnections) {
    ReadyList ready;
    ConnectionWatcher watcher({30s, 200ms, 64, 100}, ready.callback());
    PeerEnd idle(watcher);
    PeerEnd slow(watcher);
    PeerEnd oversized(watcher);
    slow.send("GET /api/health HTTP/1.1\r\n");
    oversized.send("GET /api/health HTTP/1.1\r\nX-Filler: " + std::string(100, 'x'));
    EXPECT_TRUE(slow.closed_within(10s));
    EXPECT_TRUE(oversized.closed_within(10s));
    EXPECT_FALSE(idle.closed_within(300ms));
    EXPECT_TRUE(ready.wait_for(0).empty());
}

TEST(ConnectionWatcherTest, ClosesAnIdleConnectionAfterTheIdleTimeOut) {
    ReadyList ready;
    ConnectionWatcher watcher({200ms, 30s, 4096, 100}, ready.callback());
    PeerEnd idle(watcher);
    PeerEnd started(watcher);
    started.send("GET /api/health HTTP/1.1\r\n");
    EXPECT_TRUE(idle.closed_within(10s));
    EXPECT_FALSE(started.closed_within(300ms));
}

TEST(ConnectionWatcherTest, PastTheLimitTheLongestIdleConnectionCloses) {
    ReadyList ready;
    ConnectionWatcher watcher({30s, 30s, 4096, 2}, ready.callback());
    PeerEnd started(watcher);
    started.send("GET /api/health HTTP/1.1\r\n");
    std::this_thread::sleep_for(100ms);
    PeerEnd oldest_idle(watcher);
    std::this_thread::sleep_for(100ms);
    PeerEnd newest(watcher);
    EXPECT_TRUE(oldest_idle.closed_within(10s));
    EXPECT_FALSE(started.closed_within(300ms));
    EXPECT_FALSE(newest.closed_within(0ms));
}

TEST(ConnectionWatcherTest, StoppingClosesEveryConnectionAndLaterOnes) {
    ReadyList ready;
    ConnectionWatcher watcher(kRoomy, ready.callback());
    PeerEnd before(watcher);
    watcher.stop();
    PeerEnd after(watcher);
    EXPECT_TRUE(before.closed_within(10s));
    EXPECT_TRUE(after.closed_within(10s));
}
