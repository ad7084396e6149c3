#pragma once

#include <httplib.h>

#include <atomic>
#include <memory>
#include <mutex>

#include "backend/http/connection_watcher.h"
#include "backend/http/peer_connection.h"

namespace vendello::backend {

// The library's server with its connections kept apart from its workers: the connection
// watcher holds each connection until a whole request head has arrived, a worker then answers
// it (and any whole request behind it) and hands the connection back. A worker therefore only
// ever waits on a request's body or on the answer being taken, never on a silent peer.
class ApiHttpServer : public httplib::Server {
public:
    // Every request of every method goes to `handler`.
    ApiHttpServer(int workers, Handler handler);
    ~ApiHttpServer() override;

    // Once listening has ended: lets the requests in flight finish and closes every
    // connection. Calling it again does nothing.
    void close_connections();

private:
    bool process_and_close_socket(socket_t sock) override;
    void serve(std::unique_ptr<PeerConnection> connection);

    std::atomic<bool> m_closing{false};
    std::once_flag m_closed;
    httplib::ThreadPool m_workers;
    ConnectionWatcher m_watcher;
};

}  // namespace vendello::backend
