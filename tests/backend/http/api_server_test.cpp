// The server layer and the headless program, exercised from outside.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <utility>

#include "backend/config/network_config.h"
#include "backend/server_process.h"
#include "backend/test_support.h"
#include "backend/watchdog.h"

using namespace vendello;
using namespace vendello::backend;
using namespace std::chrono_literals;

namespace {

// Every test here waits on sockets, pipes or child processes: one that stops answering fails
// the test instead of hanging the run.
constexpr auto kHangLimit = 120s;

// A base listed before the server, so that the limit also covers starting and stopping it.
struct HangGuard {
    test::Watchdog watchdog{kHangLimit, "ApiServerTest"};
};

class ApiServerTest : private HangGuard, public test::ServerTest {};

// Kills and reaps the child when the test leaves early, so a failed check never leaves a
// server behind holding the test runner's output open.
class ChildGuard {
public:
    explicit ChildGuard(pid_t pid) : m_pid(pid) {}
    ~ChildGuard() {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    pid_t release() { return std::exchange(m_pid, -1); }

private:
    pid_t m_pid;
};

}  // namespace

TEST_F(ApiServerTest, HealthCountsEveryProductWithLocalTime) {
    {
        auto db = open_db();
        db.run("INSERT INTO products (sku, name, is_active) VALUES ('A', 'a', 1), ('B', 'b', 0)");
    }
    auto res = http().Get("/api/health");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    const auto body = body_json(res);
    EXPECT_EQ(body["ok"], true);
    EXPECT_EQ(body["time"], "2026-03-15T12:00:00");
    EXPECT_EQ(body["products"], 2);
    EXPECT_EQ(res->get_header_value("Content-Type"), "application/json");
}

TEST_F(ApiServerTest, NetworkInfoNamesModeAndPort) {
    save_app_config({{"network_mode", "standalone"}, {"api_port", 9123}});
    const auto body = body_json(http().Get("/api/network/info"));
    EXPECT_EQ(body["mode"], "standalone");
    EXPECT_EQ(body["mode_label"], "Один компьютер");
    EXPECT_EQ(body["port"], 9123);
    EXPECT_TRUE(body["addresses"].is_array());
}

TEST_F(ApiServerTest, StartingAgainReturnsTheSameUrl) {
    const std::string url = server().base_url();
    EXPECT_EQ(server().start_api_server("127.0.0.1", 0), url);
    EXPECT_EQ(url, "http://127.0.0.1:" + std::to_string(server().port()));
}

TEST_F(ApiServerTest, ManyKeepAliveClientsAreServedAtOnce) {
    // A dozen workstations each holding a keep-alive connection must not starve each other.
    std::vector<std::unique_ptr<httplib::Client>> clients;
    for (int i = 0; i < 14; ++i) {
        clients.push_back(std::make_unique<httplib::Client>("127.0.0.1", server().port()));
        clients.back()->set_keep_alive(true);
        clients.back()->set_read_timeout(5, 0);
        ASSERT_TRUE(clients.back()->Get("/api/health"));
    }
    for (auto& c : clients) {
        auto res = c->Get("/api/health");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200);
    }
}

TEST(HeadlessServerTest, ServesUntilTerminatedAndStopsCleanly) {
    test::Watchdog watchdog(kHangLimit, "HeadlessServerTest");
    test::TempDir dir;
    const int port = test::free_port();
    int out_pipe[2];
    ASSERT_EQ(pipe(out_pipe), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Dies with the test, also when the watchdog ends it.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
        dup2(out_pipe[1], STDOUT_FILENO);
        close(out_pipe[0]);
        execl(VENDELLO_SERVER_BIN, VENDELLO_SERVER_BIN, "--port", std::to_string(port).c_str(),
              nullptr);
        _exit(127);
    }
    close(out_pipe[1]);
    ChildGuard guard(pid);

    // The one line with the URL comes once the server listens.
    std::string line;
    char c;
    while (read(out_pipe[0], &c, 1) == 1 && c != '\n') {
        line += c;
    }
    close(out_pipe[0]);
    EXPECT_NE(line.find("http://127.0.0.1:" + std::to_string(port)), std::string::npos) << line;

    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(10);
    client.set_read_timeout(30);
    auto res = client.Get("/api/health");
    ASSERT_TRUE(res) << httplib::to_string(res.error());
    EXPECT_EQ(res->status, 200);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "Vendello" / "vendello.sqlite3"));

    // Where huge pages come only on request, the server started itself again with the
    // allocator asking for them, under its own name.
    const auto read_proc = [pid](const char* part) {
        std::ifstream file("/proc/" + std::to_string(pid) + "/" + part);
        return std::string(std::istreambuf_iterator<char>(file), {});
    };
    std::ifstream modes_file("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string modes;
    std::getline(modes_file, modes);
    const std::string environment = read_proc("environ");
    const bool on_request = modes.find("[madvise]") != std::string::npos;
    EXPECT_EQ(environment.find("GLIBC_TUNABLES=glibc.malloc.hugetlb=1") != std::string::npos,
              on_request)
        << modes;
    EXPECT_EQ(read_proc("comm"), "vendello-server\n");

    kill(guard.release(), SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_FALSE(client.Get("/api/health"));
}

TEST_F(ApiServerTest, APortInUseIsAStartErrorNotASharedPort) {
    ApiServerOptions options;
    options.database = dir() / "second.sqlite3";
    options.seed_demo = false;
    ApiServer second(options);
    EXPECT_THROW(second.start_api_server("127.0.0.1", server().port()), std::runtime_error);
    EXPECT_FALSE(second.is_running());
}

// How many connections the listening socket of this process on `port` queues before
// they are accepted (Linux reports it in TCP_INFO of a listening socket); -1 if none.
int listen_queue_size(int port) {
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        const int fd = std::stoi(entry.path().filename().string());
        int listening = 0;
        socklen_t size = sizeof listening;
        sockaddr_in address{};
        socklen_t address_size = sizeof address;
        if (getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &size) != 0 || !listening ||
            getsockname(fd, reinterpret_cast<sockaddr*>(&address), &address_size) != 0 ||
            address.sin_family != AF_INET || ntohs(address.sin_port) != port) {
            continue;
        }
        tcp_info info{};
        socklen_t info_size = sizeof info;
        if (getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &info_size) == 0) {
            return static_cast<int>(info.tcpi_sacked);
        }
    }
    return -1;
}

TEST_F(ApiServerTest, ABurstOfConnectingWorkstationsIsQueuedNotDropped) {
    // The library's own queue holds 5; twelve workstations reconnecting at once overflowed it.
    EXPECT_GE(listen_queue_size(server().port()), 128);
}

TEST(HeadlessServerTest, RefusesABadPortArgument) {
    test::TempDir dir;
    // A server that started anyway is killed after a minute (status 137, not 2).
    const std::string command = "XDG_DATA_HOME=" + dir.path().string() + " timeout -s KILL 60 " +
                                VENDELLO_SERVER_BIN + " --port 70000 >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
}
