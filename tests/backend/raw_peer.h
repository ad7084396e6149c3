#pragma once

// A client that speaks HTTP over a bare socket, byte for byte as the test writes it: for
// peers the library's client never imitates (half-sent heads, silent sockets, requests
// without a length, several requests in one write).

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>

namespace vendello::test {

struct RawAnswer {
    int status = -1;
    std::string head;
    std::string body;
};

class RawPeer {
public:
    // Connects to the loopback port; every later wait is bounded by `limit`.
    explicit RawPeer(int port, std::chrono::milliseconds limit = std::chrono::seconds(10))
        : m_fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)), m_limit(limit) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(port));
        m_connected = m_fd >= 0 &&
                      ::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawPeer() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    RawPeer(const RawPeer&) = delete;
    RawPeer& operator=(const RawPeer&) = delete;

    bool connected() const { return m_connected; }

    bool send(const std::string& text) {
        return ::send(m_fd, text.data(), text.size(), MSG_NOSIGNAL) ==
               static_cast<ssize_t>(text.size());
    }

    // Closes the sending side; the answer can still come.
    void stop_sending() { ::shutdown(m_fd, SHUT_WR); }

    // The next answer on the connection (its head and a body of its Content-Length); status
    // -1 when the connection closes or the limit passes first.
    RawAnswer answer() {
        RawAnswer out;
        std::size_t head_end;
        while ((head_end = m_input.find("\r\n\r\n")) == std::string::npos) {
            if (!receive()) {
                return out;
            }
        }
        const std::string head = m_input.substr(0, head_end + 2);
        std::size_t length = 0;
        const auto field = head.find("\r\nContent-Length: ");
        if (field != std::string::npos) {
            length = std::stoul(head.substr(field + 18));
        }
        while (m_input.size() < head_end + 4 + length) {
            if (!receive()) {
                return out;
            }
        }
        out.head = head;
        out.body = m_input.substr(head_end + 4, length);
        out.status = head.starts_with("HTTP/1.1 ") ? std::stoi(head.substr(9, 3)) : -1;
        m_input.erase(0, head_end + 4 + length);
        return out;
    }

    // Whether the server closes the connection within the limit (reading past any answer).
    bool closed_by_server() {
        while (receive()) {
        }
        return m_closed;
    }

private:
    // False when the peer closed (m_closed set) or nothing came within the limit.
    bool receive() {
        pollfd entry{m_fd, POLLIN, 0};
        if (::poll(&entry, 1, static_cast<int>(m_limit.count())) <= 0) {
            return false;
        }
        char chunk[4096];
        const ssize_t n = ::recv(m_fd, chunk, sizeof chunk, 0);
        if (n <= 0) {
            m_closed = true;
            return false;
        }
        m_input.append(chunk, static_cast<std::size_t>(n));
        return true;
    }

    int m_fd;
    std::chrono::milliseconds m_limit;
    bool m_connected = false;
    bool m_closed = false;
    std::string m_input;
};

}  // namespace vendello::test
