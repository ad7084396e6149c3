#include "bench_held_connections.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "bench_support.h"

namespace vendello::bench {

namespace {

const std::string kHealth = "GET /api/health HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";

void send_all(int fd, const std::string& text) {
    if (::send(fd, text.data(), text.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(text.size())) {
        fail("a held connection could not send");
    }
}

// Reads until the answer's head has come (the health answer is small: one read holds it).
void await_answer(int fd) {
    pollfd entry{fd, POLLIN, 0};
    char chunk[4096];
    if (::poll(&entry, 1, 10000) <= 0 || ::recv(fd, chunk, sizeof chunk, 0) <= 0) {
        fail("a held connection's first request got no answer within 10 s");
    }
}

}  // namespace

HeldConnections::HeldConnections(int port, int count) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    for (int i = 0; i < count; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            fail("a held connection could not connect");
        }
        m_fds.push_back(fd);
        if (i < count / 3) {
            send_all(fd, kHealth);
            await_answer(fd);
        } else if (i % 2 == 0) {
            send_all(fd, "POST /api/sales HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Ty");
        }
    }
}

HeldConnections::~HeldConnections() {
    for (const int fd : m_fds) {
        ::close(fd);
    }
}

}  // namespace vendello::bench
