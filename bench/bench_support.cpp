/*
 * Runs a server as a child process, times operations against it and prints the latencies as a
 * table. The server is started on a free loopback port and polled until it answers; clients are
 * then made for that port, and their requests go through helpers that end the program on an
 * unexpected answer. Timings gather in a sample set that is sorted only when a percentile is asked
 * for. Memory has to be read before the server is stopped, because stopping forgets the process
 * id.
 */
#include "bench_support.h"

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <thread>

#include <httplib.h>

namespace vendello::bench {

namespace {

// Binding to port 0 makes the kernel pick an unused port, and getsockname reads back which one.
// The socket is closed before returning so that the server can bind the port itself.
int free_port() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        fail("no free loopback port");
    }
    const int port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

// Precision falls as the value grows: 9.5 gives "9.50", 42.3 gives "42.3" and 250.4 gives "250".
std::string format_ms(double ms) {
    char text[32];
    std::snprintf(text, sizeof text, ms < 10 ? "%.2f" : (ms < 100 ? "%.1f" : "%.0f"), ms);
    return text;
}

}  // namespace

void Samples::add_since(Clock::time_point start) {
    add(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
}

// Raw values are appended, so later percentiles cover both sets together; they could not be
// derived from two separate medians.
void Samples::merge(const Samples& other) {
    m_values.insert(m_values.end(), other.m_values.begin(), other.m_values.end());
}

double Samples::percentile(double p) const {
    if (m_values.empty()) {
        return 0;
    }
    std::vector<double> sorted = m_values;
    std::sort(sorted.begin(), sorted.end());
    // With 5 samples, p = 50 gives ceil(2.5) = 3, the middle one; with 10, p = 99 gives ceil(9.9)
    // = 10, the largest. The clamp below lifts p = 0 to rank 1, so the index never goes under
    // zero.
    const auto rank = static_cast<std::size_t>(std::ceil(p / 100.0 * sorted.size()));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

Samples measure(int iterations, const std::function<void()>& work, int warmup) {
    Samples samples;
    for (int i = 0; i < warmup; ++i) {
        const auto start = Clock::now();
        work();
        // A run of over a second is not warming a cache; it counts.
        if (Clock::now() - start > std::chrono::seconds(1)) {
            samples.add_since(start);
        }
    }
    // Slow operations stop after a few seconds (three samples at least), so one slow report
    // cannot stretch the whole run.
    const auto budget = std::chrono::seconds(8);
    const auto begun = Clock::now();
    for (int i = 0; i < iterations; ++i) {
        const auto start = Clock::now();
        work();
        samples.add_since(start);
        // A warm-up run that was counted is one of the three. At 5 s a run with one warm-up, the
        // loop stops after its second pass: three samples, 10 s spent.
        if (samples.size() >= 3 && Clock::now() - begun > budget) {
            break;
        }
    }
    return samples;
}

namespace {

// Characters, not bytes, of UTF-8 text: Cyrillic names take two bytes a letter.
std::size_t display_width(const std::string& text) {
    // UTF-8 continuation bytes have the form 10xxxxxx, so counting the others counts code points:
    // "Касса" is 10 bytes but gives 5.
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

}  // namespace

void print_table(const std::vector<ResultRow>& rows) {
    std::size_t width = 9;
    for (const ResultRow& row : rows) {
        width = std::max(width, display_width(row.operation));
    }
    std::printf("\n%-*s %6s %10s %10s %10s %7s  %s\n", static_cast<int>(width), "operation", "n",
                "median ms", "p99 ms", "floor ms", "ratio", "note");
    // The fixed columns and their gaps after the name take 50 characters, so the rule ends where
    // the notes begin.
    std::printf("%s\n", std::string(width + 50, '-').c_str());
    for (const ResultRow& row : rows) {
        std::string floor = "-";
        std::string ratio = "-";
        if (row.floor && row.floor->size() > 0) {
            floor = format_ms(row.floor->median());
            // A server median of 12 ms over a floor of 8 ms prints 1.50. The lower bound of 1e-6
            // avoids division by zero.
            char text[16];
            std::snprintf(text, sizeof text, "%.2f",
                          row.server.median() / std::max(row.floor->median(), 1e-6));
            ratio = text;
        }
        // Padded by hand because printf field widths count bytes. The subtraction cannot wrap,
        // since width is at least the widest name.
        const std::string name =
            row.operation + std::string(width - display_width(row.operation), ' ');
        std::printf("%s %6zu %10s %10s %10s %7s  %s\n", name.c_str(), row.server.size(),
                    format_ms(row.server.median()).c_str(),
                    format_ms(row.server.percentile(99)).c_str(), floor.c_str(), ratio.c_str(),
                    row.note.c_str());
    }
    std::fflush(stdout);
}

ServerProcess::ServerProcess(std::filesystem::path binary, std::filesystem::path data_home)
    : m_binary(std::move(binary)), m_data_home(std::move(data_home)) {}

ServerProcess::~ServerProcess() {
    stop();
}

double ServerProcess::start() {
    m_port = free_port();
    const std::string log = (m_data_home / "server.log").string();
    const auto started = Clock::now();
    m_pid = ::fork();
    if (m_pid < 0) {
        fail("fork failed");
    }
    if (m_pid == 0) {
        ::setenv("XDG_DATA_HOME", m_data_home.c_str(), 1);
        ::setenv("HOME", m_data_home.c_str(), 1);
        // Append mode keeps the output of earlier starts, and stderr joins stdout in the same log.
        if (std::FILE* out = std::freopen(log.c_str(), "a", stdout)) {
            ::dup2(::fileno(out), STDERR_FILENO);
        }
        const std::string port = std::to_string(m_port);
        ::execl(m_binary.c_str(), m_binary.c_str(), "--port", port.c_str(),
                static_cast<char*>(nullptr));
        // Reached only if execl fails. _Exit skips the exit handlers and stdio buffers copied from
        // the parent, which notices the exit in its polling loop.
        std::_Exit(127);
    }
    httplib::Client probe("127.0.0.1", m_port);
    probe.set_connection_timeout(0, 200000);
    while (true) {
        // A refused connection yields an empty result, which just means another round while the
        // server is coming up.
        if (auto res = probe.Get("/api/health"); res && res->status == 200) {
            return std::chrono::duration<double, std::milli>(Clock::now() - started).count();
        }
        int status = 0;
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            // The child is already reaped here, so its id must not be signalled or waited for
            // again.
            m_pid = -1;
            fail("vendello-server exited during start; see " + log);
        }
        if (Clock::now() - started > std::chrono::seconds(60)) {
            fail("vendello-server did not answer /api/health within 60 s");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void ServerProcess::stop() {
    // Makes repeated calls harmless, including the destructor's. It also keeps kill from getting 0
    // or -1, which address whole groups of processes.
    if (m_pid <= 0) {
        return;
    }
    ::kill(m_pid, SIGTERM);
    int status = 0;
    ::waitpid(m_pid, &status, 0);
    m_pid = -1;
}

double ServerProcess::peak_rss_mib() const {
    std::ifstream in("/proc/" + std::to_string(m_pid) + "/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            // The kernel gives this figure in kB, and stod ignores the unit after the number:
            // 204800 kB becomes 200.
            return std::stod(line.substr(6)) / 1024.0;
        }
    }
    return 0;
}

std::unique_ptr<httplib::Client> ServerProcess::client() const {
    auto client = std::make_unique<httplib::Client>("127.0.0.1", m_port);
    client->set_keep_alive(true);
    // As the desktop client: a POST goes out as headers and body, which must not wait for an ACK.
    client->set_tcp_nodelay(true);
    client->set_connection_timeout(5);
    client->set_read_timeout(300);
    client->set_write_timeout(10);
    return client;
}

std::string encode(const std::string& value) {
    std::string out;
    // The unsigned type matters: isalnum is undefined for negative values, and bytes above 127
    // must print as two hex digits. "a b" becomes "a%20b".
    for (const unsigned char c : value) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

void fail(const std::string& message) {
    std::cerr << "bench: " << message << std::endl;
    std::exit(1);
}

std::string must_get(httplib::Client& client, const std::string& path, int expected) {
    auto res = client.Get(path);
    if (!res || res->status != expected) {
        fail("GET " + path + " answered " +
             (res ? std::to_string(res->status) + " " + res->body.substr(0, 300)
                  : httplib::to_string(res.error())));
    }
    // The body is a member of a local, so without the move it would be copied.
    return std::move(res->body);
}

std::string must_post(httplib::Client& client, const std::string& path, const std::string& body,
                      int expected) {
    auto res = client.Post(path, body, "application/json");
    if (!res || res->status != expected) {
        fail("POST " + path + " answered " +
             (res ? std::to_string(res->status) + " " + res->body.substr(0, 300)
                  : httplib::to_string(res.error())));
    }
    return std::move(res->body);
}

}  // namespace vendello::bench
