#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace httplib {
class Client;
}

namespace vendello::bench {

using Clock = std::chrono::steady_clock;

// Latencies of one measurement, in milliseconds.
class Samples {
public:
    void add(double ms) { m_values.push_back(ms); }
    void add_since(Clock::time_point start);
    void merge(const Samples& other);
    std::size_t size() const { return m_values.size(); }
    // Nearest-rank percentile (0..100); 0 when empty.
    double percentile(double p) const;
    double median() const { return percentile(50); }
    double max() const { return percentile(100); }

private:
    std::vector<double> m_values;
};

// Runs `work` `iterations` times after `warmup` untimed runs and returns the latencies; an
// operation slower than a few seconds in all is cut short at three runs.
Samples measure(int iterations, const std::function<void()>& work, int warmup = 1);

// One line of the printed table.
struct ResultRow {
    std::string operation;
    Samples server;
    std::optional<Samples> floor;
    std::string note;
};

// Prints the table: operation, median, p99, floor median, ratio, note.
void print_table(const std::vector<ResultRow>& rows);

// `vendello-server` as a child process on its own data directory and port.
class ServerProcess {
public:
    ServerProcess(std::filesystem::path binary, std::filesystem::path data_home);
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // Starts the server and waits for its first /api/health answer; returns the time taken.
    double start();
    // Asks the server to stop (SIGTERM) and waits for it.
    void stop();
    // The peak resident memory of the running server, in MiB (VmHWM).
    double peak_rss_mib() const;
    int port() const { return m_port; }
    // A keep-alive client with the time-outs the desktop uses.
    std::unique_ptr<httplib::Client> client() const;

private:
    std::filesystem::path m_binary;
    std::filesystem::path m_data_home;
    pid_t m_pid = -1;
    int m_port = 0;
};

// Fails loudly: a benchmark whose request did not succeed measures nothing.
[[noreturn]] void fail(const std::string& message);

// Percent-encodes a query value (UTF-8 bytes).
std::string encode(const std::string& value);

// GET or POST that must answer with `expected` status; returns the body.
std::string must_get(httplib::Client& client, const std::string& path, int expected = 200);
std::string must_post(httplib::Client& client, const std::string& path, const std::string& body,
                      int expected = 201);

}  // namespace vendello::bench
