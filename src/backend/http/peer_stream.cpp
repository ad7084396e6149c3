#include "backend/http/peer_stream.h"

#include <netdb.h>
#include <sys/socket.h>

namespace vendello::backend {

namespace {

// The numeric address and port of one end of `fd`, as the library gives them to requests.
void address_of(int fd, bool peer, std::string& ip, int& port) {
    sockaddr_storage address{};
    socklen_t size = sizeof address;
    auto* raw = reinterpret_cast<sockaddr*>(&address);
    if ((peer ? ::getpeername(fd, raw, &size) : ::getsockname(fd, raw, &size)) != 0) {
        return;
    }
    char host[NI_MAXHOST];
    char service[NI_MAXSERV];
    if (::getnameinfo(raw, size, host, sizeof host, service, sizeof service,
                      NI_NUMERICHOST | NI_NUMERICSERV) == 0) {
        ip = host;
        port = std::atoi(service);
    }
}

}  // namespace

bool PeerStream::is_readable() const {
    return m_connection.unread_size() > 0 || m_connection.readable_within(m_read_timeout);
}

bool PeerStream::is_writable() const {
    return m_connection.writable_within(m_write_timeout);
}

ssize_t PeerStream::read(char* ptr, size_t size) {
    if (m_connection.unread_size() == 0) {
        const ssize_t received = m_connection.receive(m_read_timeout);
        if (received <= 0) {
            return received;
        }
    }
    return static_cast<ssize_t>(m_connection.read_unread(ptr, size));
}

ssize_t PeerStream::write(const char* ptr, size_t size) {
    return m_connection.send(ptr, size, m_write_timeout);
}

void PeerStream::get_remote_ip_and_port(std::string& ip, int& port) const {
    address_of(m_connection.fd(), true, ip, port);
}

void PeerStream::get_local_ip_and_port(std::string& ip, int& port) const {
    address_of(m_connection.fd(), false, ip, port);
}

}  // namespace vendello::backend
