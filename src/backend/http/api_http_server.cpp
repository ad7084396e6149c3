#include "backend/http/api_http_server.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#include <stdexcept>

#include "backend/http/peer_stream.h"

namespace vendello::backend {

namespace {

using namespace std::chrono_literals;

// Idle keep-alive connections close after this long, as the Keep-Alive header announces.
constexpr auto kIdleTimeout = 5s;
// A request head is a few hundred bytes, sent at once; a peer that takes longer than this
// from its first byte to its blank line is not sending one.
constexpr auto kHeadTimeout = 3s;
// Well above the library's own limits on the request line and headers.
constexpr std::size_t kMaxHeadBytes = 1024 * 1024;
// Far more than the workstations, tablets and browser tabs of one shop.
constexpr std::size_t kMaxConnections = 1024;

// Runs each accepted socket's task on the accepting thread: the task only hands the socket to
// the connection watcher.
class AcceptingTaskQueue : public httplib::TaskQueue {
public:
    void enqueue(std::function<void()> fn) override { fn(); }
    void shutdown() override {}
};

bool expects_body(const std::string& method) {
    return method == "POST" || method == "PUT" || method == "PATCH" || method == "DELETE";
}

}  // namespace

ApiHttpServer::ApiHttpServer(int workers, Handler handler)
    : m_worker_count(workers),
      m_spare(workers),
      m_release_fd(::eventfd(0, EFD_SEMAPHORE | EFD_NONBLOCK | EFD_CLOEXEC)),
      m_workers(static_cast<std::size_t>(workers)),
      m_watcher(
          {kIdleTimeout, kHeadTimeout, kMaxHeadBytes, kMaxConnections},
          [this](std::unique_ptr<PeerConnection> connection) { dispatch(std::move(connection)); }) {
    if (m_release_fd < 0) {
        throw std::runtime_error("no eventfd for the API server's workers");
    }
    new_task_queue = [] { return new AcceptingTaskQueue; };
    // What the Keep-Alive header announces: the idle time-out, and no practical limit on the
    // requests of one connection.
    set_keep_alive_timeout(std::chrono::duration_cast<std::chrono::seconds>(kIdleTimeout).count());
    set_keep_alive_max_count(100000);
    // A request with neither a length nor chunks has no body, as with a length of 0: some
    // clients send a POST of an action (closing the shift, completing a task) so. The
    // library would read a body until the peer closes, and answer 400 when its wait ends.
    set_pre_routing_handler([handler](const httplib::Request& req, httplib::Response& res) {
        if (expects_body(req.method) && !req.has_header("Content-Length") &&
            !req.has_header("Transfer-Encoding")) {
            handler(req, res);
            return HandlerResponse::Handled;
        }
        return HandlerResponse::Unhandled;
    });
    Get(".*", handler);
    Post(".*", handler);
    Put(".*", handler);
    Patch(".*", handler);
    Delete(".*", handler);
    Options(".*", handler);
}

ApiHttpServer::~ApiHttpServer() {
    close_connections();
    ::close(m_release_fd);
}

void ApiHttpServer::close_connections() {
    std::call_once(m_closed, [this] {
        m_closing = true;
        m_watcher.stop();
        // Wakes every lingering worker; each sees the server closing.
        const std::uint64_t all = static_cast<std::uint64_t>(m_worker_count);
        [[maybe_unused]] const ssize_t written = ::write(m_release_fd, &all, sizeof all);
        m_workers.shutdown();
    });
}

bool ApiHttpServer::process_and_close_socket(socket_t sock) {
    auto connection = std::make_unique<PeerConnection>(sock);
    if (!m_closing) {
        m_watcher.watch(std::move(connection));
    }
    return true;
}

void ApiHttpServer::dispatch(std::unique_ptr<PeerConnection> connection) {
    const bool none_to_spare = m_spare.fetch_sub(1) <= 0;
    // The pool's tasks are copied, a connection is not: the task shares it.
    auto held = std::make_shared<std::unique_ptr<PeerConnection>>(std::move(connection));
    m_workers.enqueue([this, held] {
        serve(std::move(*held));
        m_spare.fetch_add(1);
    });
    if (none_to_spare) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(m_release_fd, &one, sizeof one);
    }
}

void ApiHttpServer::serve(std::unique_ptr<PeerConnection> connection) {
    const auto read_timeout =
        std::chrono::seconds(read_timeout_sec_) + std::chrono::microseconds(read_timeout_usec_);
    const auto write_timeout =
        std::chrono::seconds(write_timeout_sec_) + std::chrono::microseconds(write_timeout_usec_);
    PeerStream stream(*connection, read_timeout, write_timeout);
    for (;;) {
        do {
            bool peer_closes = false;
            if (!process_request(stream, m_closing, peer_closes, nullptr) || peer_closes ||
                m_closing) {
                return;
            }
            connection->drop_used();
        } while (connection->has_whole_head());
        switch (linger(*connection)) {
            case Next::serve:
                break;
            case Next::hand_back:
                m_watcher.watch(std::move(connection));
                return;
            case Next::close:
                return;
        }
    }
}

ApiHttpServer::Next ApiHttpServer::linger(PeerConnection& connection) {
    const auto deadline = std::chrono::steady_clock::now() + kIdleTimeout;
    while (!m_closing) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return Next::close;
        }
        pollfd entries[] = {{connection.fd(), POLLIN, 0}, {m_release_fd, POLLIN, 0}};
        ::poll(entries, 2, static_cast<int>(left.count()));
        std::uint64_t count = 0;
        // Several workers may wake for one count; the one whose read takes it gives way.
        if ((entries[1].revents & POLLIN) && ::read(m_release_fd, &count, sizeof count) > 0) {
            return m_closing ? Next::close : Next::hand_back;
        }
        if (entries[0].revents != 0) {
            const bool open = connection.take_available();
            if (connection.has_whole_head()) {
                return Next::serve;
            }
            // The rest of a head is the watcher's to wait for, under its head time-out.
            return open ? Next::hand_back : Next::close;
        }
    }
    return Next::close;
}

}  // namespace vendello::backend
