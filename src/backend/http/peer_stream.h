#pragma once

#include <httplib.h>

#include <chrono>
#include <string>

#include "backend/http/peer_connection.h"

namespace vendello::backend {

// The library's view of a peer connection for one request: it reads first what the watcher
// read ahead, then the socket, each wait bounded by the server's read or write time-out.
class PeerStream : public httplib::Stream {
public:
    PeerStream(PeerConnection& connection, std::chrono::microseconds read_timeout,
               std::chrono::microseconds write_timeout)
        : m_connection(connection), m_read_timeout(read_timeout), m_write_timeout(write_timeout) {}

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    socket_t socket() const override { return m_connection.fd(); }

private:
    PeerConnection& m_connection;
    std::chrono::microseconds m_read_timeout;
    std::chrono::microseconds m_write_timeout;
};

}  // namespace vendello::backend
