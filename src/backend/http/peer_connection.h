#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <string>

namespace vendello::backend {

// An accepted socket and the bytes read from it but not used yet: the connection watcher
// reads a request head ahead without waiting, and the worker's stream goes on from there.
class PeerConnection {
public:
    explicit PeerConnection(int fd) : m_fd(fd) {}
    ~PeerConnection();
    PeerConnection(const PeerConnection&) = delete;
    PeerConnection& operator=(const PeerConnection&) = delete;

    int fd() const { return m_fd; }

    // Whether the socket has bytes (or its end) to read, or room to write, within `timeout`.
    bool readable_within(std::chrono::microseconds timeout) const;
    bool writable_within(std::chrono::microseconds timeout) const;
    // Takes what the socket holds now without waiting; false when the peer has closed or the
    // socket failed.
    bool take_available();
    // Waits up to `timeout` for bytes and takes them: how many, 0 when the peer has closed,
    // -1 on time-out or failure.
    ssize_t receive(std::chrono::microseconds timeout);
    // Sends what the socket accepts within `timeout`; -1 on time-out or failure.
    ssize_t send(const char* data, std::size_t size, std::chrono::microseconds timeout);

    std::size_t unread_size() const { return m_input.size() - m_used; }
    // Moves up to `size` unread bytes to `out`; how many.
    std::size_t read_unread(char* out, std::size_t size);
    // Whether the unread bytes hold a whole request head (up to its blank line).
    bool has_whole_head();
    // Forgets the bytes already used, once a request has been answered.
    void drop_used();

private:
    int m_fd;
    std::string m_input;
    std::size_t m_used = 0;
    // Where the search for the head's end goes on: the bytes before hold none.
    std::size_t m_searched = 0;
};

}  // namespace vendello::backend
