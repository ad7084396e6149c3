#pragma once

// The headless vendello-server as a child process of a test: started on a given port with the
// test's environment (XDG_DATA_HOME and HOME already point into the test's temporary
// directory), its stdout and stderr appended to a log file, stopped by a signal.

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace vendello::test {

// A loopback port that nothing listens on right now: bound once by the kernel's choice and
// released at once (never listened on, so no connection can queue on it).
inline int free_port() {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof addr;
    int port = 0;
    if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &size) == 0) {
        port = ntohs(addr.sin_port);
    }
    if (fd >= 0) {
        close(fd);
    }
    return port;
}

class ServerProcess {
public:
    ServerProcess(int port, std::filesystem::path log) : m_port(port), m_log(std::move(log)) {}
    ~ServerProcess() {
        if (m_pid > 0) {
            kill_now();
        }
    }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    int port() const { return m_port; }
    bool running() const { return m_pid > 0; }

    // Forks and executes the server; only async-signal-safe calls happen in the child, since
    // the test may have client threads running. Call it from the test's main thread: the
    // child is killed when the thread that forked it ends.
    void start() {
        ASSERT_LE(m_pid, 0) << "already running";
        const std::string port = std::to_string(m_port);
        const int log_fd = open(m_log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        ASSERT_GE(log_fd, 0);
        const pid_t parent = getpid();
        const pid_t pid = fork();
        if (pid == 0) {
            // The server must not outlive a test that dies (a watchdog exit, a crash).
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != parent) {
                _exit(127);
            }
            dup2(log_fd, STDOUT_FILENO);
            dup2(log_fd, STDERR_FILENO);
            execl(VENDELLO_SERVER_BIN, VENDELLO_SERVER_BIN, "--port", port.c_str(), nullptr);
            _exit(127);
        }
        close(log_fd);
        ASSERT_GT(pid, 0);
        m_pid = pid;
    }

    // Waits until /api/health answers 200; false when the child died or the limit passed.
    bool wait_healthy(std::chrono::seconds limit = std::chrono::seconds(30)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        httplib::Client client("127.0.0.1", m_port);
        client.set_connection_timeout(0, 200000);
        client.set_read_timeout(2, 0);
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (m_pid <= 0 || waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                return false;
            }
            const auto res = client.Get("/api/health");
            if (res && res->status == 200) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    // SIGKILL: no chance to finish anything.
    void kill_now() { stop_with(SIGKILL); }

    // SIGTERM, the orderly stop; true when the server exited with status 0 in time.
    bool terminate(std::chrono::seconds limit = std::chrono::seconds(20)) {
        if (m_pid <= 0) {
            return false;
        }
        kill(m_pid, SIGTERM);
        const auto deadline = std::chrono::steady_clock::now() + limit;
        int status = 0;
        while (std::chrono::steady_clock::now() < deadline) {
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                return WIFEXITED(status) && WEXITSTATUS(status) == 0;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        stop_with(SIGKILL);
        return false;
    }

    // Everything the server wrote to stdout and stderr so far.
    std::string output() const {
        std::ifstream in(m_log, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    void stop_with(int signal) {
        if (m_pid <= 0) {
            return;
        }
        kill(m_pid, signal);
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_pid = -1;
    }

    int m_port;
    std::filesystem::path m_log;
    pid_t m_pid = -1;
};

}  // namespace vendello::test
