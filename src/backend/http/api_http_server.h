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
// it (and any whole request behind it). An answered connection stays with its worker, for the
// next request to be answered without a hand-over, only while no request waits for a worker;
// otherwise it goes back to the watcher. A worker therefore never keeps a silent peer from a
// request that needs it.
class ApiHttpServer : public httplib::Server {
public:
    // Every request of every method goes to `handler`.
    ApiHttpServer(int workers, Handler handler);
    ~ApiHttpServer() override;

    // Once listening has ended: lets the requests in flight finish and closes every
    // connection. Calling it again does nothing.
    void close_connections();

private:
    enum class Next { serve, hand_back, close };

    bool process_and_close_socket(socket_t sock) override;
    // Queues a connection whose request head has arrived for a worker.
    void dispatch(std::unique_ptr<PeerConnection> connection);
    void serve(std::unique_ptr<PeerConnection> connection);
    // Waits on an answered connection for its next request, until a request waits for a
    // worker, the idle time-out passes or the server closes.
    Next linger(PeerConnection& connection);

    std::atomic<bool> m_closing{false};
    std::once_flag m_closed;
    const int m_worker_count;
    // The workers less the requests queued or in hand; below 0, requests wait for a worker.
    std::atomic<int> m_spare;
    // A semaphore: one count for each request that found no worker to spare. A lingering
    // worker takes one and hands its connection back.
    int m_release_fd;
    httplib::ThreadPool m_workers;
    ConnectionWatcher m_watcher;
};

}  // namespace vendello::backend
