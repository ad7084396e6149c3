#include "backend/http/peer_connection.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace vendello::backend {

namespace {

constexpr std::size_t kReadChunk = 16 * 1024;
constexpr std::string_view kHeadEnd = "\r\n\r\n";

// Waits for `events` on `fd`; true when they came within `timeout`.
bool wait_for(int fd, short events, std::chrono::microseconds timeout) {
    pollfd entry{fd, events, 0};
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(timeout).count();
    int ready;
    do {
        ready = ::poll(&entry, 1, static_cast<int>(ms));
    } while (ready < 0 && errno == EINTR);
    return ready > 0 && (entry.revents & events) != 0;
}

}  // namespace

PeerConnection::~PeerConnection() {
    ::shutdown(m_fd, SHUT_RDWR);
    ::close(m_fd);
}

bool PeerConnection::readable_within(std::chrono::microseconds timeout) const {
    // A closed or failed socket counts as readable: reading it tells the end.
    return wait_for(m_fd, POLLIN | POLLHUP | POLLERR, timeout);
}

bool PeerConnection::writable_within(std::chrono::microseconds timeout) const {
    return wait_for(m_fd, POLLOUT, timeout);
}

bool PeerConnection::take_available() {
    char chunk[kReadChunk];
    for (;;) {
        const ssize_t n = ::recv(m_fd, chunk, sizeof chunk, MSG_DONTWAIT);
        if (n > 0) {
            m_input.append(chunk, static_cast<std::size_t>(n));
            if (static_cast<std::size_t>(n) < sizeof chunk) {
                return true;
            }
        } else if (n == 0) {
            return false;
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            return true;
        } else if (errno != EINTR) {
            return false;
        }
    }
}

ssize_t PeerConnection::receive(std::chrono::microseconds timeout) {
    if (!readable_within(timeout)) {
        return -1;
    }
    char chunk[kReadChunk];
    ssize_t n;
    do {
        n = ::recv(m_fd, chunk, sizeof chunk, MSG_DONTWAIT);
    } while (n < 0 && errno == EINTR);
    if (n > 0) {
        m_input.append(chunk, static_cast<std::size_t>(n));
    }
    return n;
}

ssize_t PeerConnection::send(const char* data, std::size_t size,
                             std::chrono::microseconds timeout) {
    if (!writable_within(timeout)) {
        return -1;
    }
    ssize_t n;
    do {
        n = ::send(m_fd, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
    } while (n < 0 && errno == EINTR);
    return n;
}

std::size_t PeerConnection::read_unread(char* out, std::size_t size) {
    const std::size_t n = std::min(size, unread_size());
    std::memcpy(out, m_input.data() + m_used, n);
    m_used += n;
    return n;
}

bool PeerConnection::has_whole_head() {
    const std::size_t from = std::max(m_used, m_searched);
    if (m_input.find(kHeadEnd, from) != std::string::npos) {
        return true;
    }
    // The end's first bytes may be the last ones here; look at them again with the next bytes.
    m_searched = std::max(from, m_input.size() - std::min(m_input.size(), kHeadEnd.size() - 1));
    return false;
}

void PeerConnection::drop_used() {
    m_input.erase(0, m_used);
    m_searched = m_searched > m_used ? m_searched - m_used : 0;
    m_used = 0;
}

}  // namespace vendello::backend
