// The headless server in server mode, over real sockets from the main PC (127.0.0.1) and from
// "another computer" (a client socket bound to 127.0.0.2): the access key guards every request,
// the administrative requests stay on the main PC whatever the request claims, and the key
// never shows in anything the server writes or answers.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cctype>
#include <vector>

#include "backend/config/network_config.h"
#include "backend/config/storage.h"
#include "backend/server_process.h"
#include "backend/test_support.h"
#include "backend/watchdog.h"

using namespace vendello;
using namespace std::chrono_literals;
using json = nlohmann::json;
namespace fs = std::filesystem;

namespace {

const std::string kMainPc = "127.0.0.1";
const std::string kOtherPc = "127.0.0.2";

struct RawAnswer {
    int status = -1;
    std::string text;  // the whole answer: status line, headers and body

    json body() const {
        const auto split = text.find("\r\n\r\n");
        return split == std::string::npos ? json()
                                          : json::parse(text.substr(split + 4), nullptr, false);
    }
};

// One request over a fresh connection whose local end is bound to `source`.
RawAnswer raw_request(const std::string& source, int port, const std::string& request) {
    RawAnswer out;
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) {
        return out;
    }
    timeval timeout{5, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, source.c_str(), &local.sin_addr);
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, kMainPc.c_str(), &remote.sin_addr);
    if (bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        connect(fd, reinterpret_cast<sockaddr*>(&remote), sizeof remote) != 0) {
        close(fd);
        return out;
    }
    send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    char buf[4096];
    ssize_t n;
    while ((n = recv(fd, buf, sizeof buf, 0)) > 0) {
        out.text.append(buf, static_cast<size_t>(n));
    }
    close(fd);
    if (out.text.starts_with("HTTP/1.1 ") && out.text.size() > 12) {
        out.status = std::stoi(out.text.substr(9, 3));
    }
    return out;
}

std::string request_text(const std::string& method, const std::string& target,
                         const std::string& headers, const std::string& body = "") {
    const std::string host = headers.find("Host:") == std::string::npos ? "Host: shop\r\n" : "";
    return method + " " + target + " HTTP/1.1\r\n" + host + "Connection: close\r\n" + headers +
           "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\n\r\n" + body;
}

std::string key_header(const std::string& key) {
    return std::string(backend::API_TOKEN_HEADER) + ": " + key + "\r\n";
}

class ServerModeTest : public test::IsolatedTest {
protected:
    ServerModeTest() : m_server(test::free_port(), dir() / "server.log") {
        // Server mode without a key: the server makes its own at start.
        backend::save_app_config({{"network_mode", "server"}});
    }

    void start() {
        m_server.start();
        ASSERT_TRUE(m_server.wait_healthy()) << m_server.output();
        m_key = backend::load_network_config().api_token;
        ASSERT_EQ(m_key.size(), 32u);
    }

    RawAnswer ask(const std::string& source, const std::string& request) {
        RawAnswer answer = raw_request(source, m_server.port(), request);
        m_answers.push_back(answer.text);
        return answer;
    }

    test::ServerProcess m_server;
    std::string m_key;
    // Everything the server answered, for the search for the key.
    std::vector<std::string> m_answers;
};

}  // namespace

TEST_F(ServerModeTest, KeyGuardsEveryRequestAndAdministrationStaysOnTheMainPc) {
    test::Watchdog watchdog(120s, "ServerModeTest");
    start();
    const int port = m_server.port();
    const fs::path exported = dir() / "exported.sqlite3";
    const fs::path elsewhere = dir() / "elsewhere";

    // The generated key works, under any spelling of the header's name.
    EXPECT_EQ(ask(kMainPc, request_text("GET", "/api/products", key_header(m_key))).status, 200);
    EXPECT_EQ(
        ask(kMainPc, request_text("GET", "/api/products", "x-vendello-token: " + m_key + "\r\n"))
            .status,
        200);

    // Without the exact key in the one header, nothing but the open paths is served, from any
    // address, and the administrative rule never gets to speak first.
    std::string swapped = m_key;
    for (char& c : swapped) {
        c = std::isupper(static_cast<unsigned char>(c))
                ? static_cast<char>(std::tolower(static_cast<unsigned char>(c)))
                : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    ASSERT_NE(swapped, m_key);
    const std::pair<const char*, std::string> wrong_keys[] = {
        {"missing", ""},
        {"empty", key_header("")},
        {"wrong", key_header("wrong-key-wrong-key-wrong-key-wr")},
        {"other case", key_header(swapped)},
        {"non-ASCII", key_header(m_key.substr(0, 30) + "\xd0\xb9")},
        {"Latin-1 byte", key_header(m_key.substr(0, 31) + "\xe9")},
        {"in another header", "X-Api-Key: " + m_key + "\r\n"},
        {"as a bearer token", "Authorization: Bearer " + m_key + "\r\n"},
    };
    const std::pair<std::string, std::string> targets[] = {
        {"GET", "/api/products"},
        {"POST", "/api/sales"},
        {"PUT", "/api/settings/theme?value=dark"},
        {"POST", "/api/data/export?path=" + exported.string()},
        {"GET", "/api/products?token=" + m_key},
    };
    for (const auto& [what, headers] : wrong_keys) {
        for (const auto& [method, target] : targets) {
            for (const auto& source : {kMainPc, kOtherPc}) {
                SCOPED_TRACE(std::string(what) + ": " + method + " " + target + " from " + source);
                const auto answer = ask(source, request_text(method, target, headers, "{}"));
                EXPECT_EQ(answer.status, 401) << answer.text;
                EXPECT_EQ(answer.body(), json({{"detail", "Неверный ключ доступа к серверу"}}));
            }
        }
    }

    // From another computer, the right key does not open administration, whatever the
    // request says about where it comes from or how its path is spelled.
    const std::string other_headers[] = {
        "",
        "X-Forwarded-For: 127.0.0.1\r\n",
        "X-Real-IP: 127.0.0.1\r\nForwarded: for=127.0.0.1\r\n",
        "Host: localhost\r\n",
    };
    const std::pair<std::string, std::string> admin[] = {
        {"PUT", "/api/settings/theme?value=dark"},
        {"PUT", "/api/settings/%74heme?value=dark"},
        {"GET", "/api/data-dir"},
        {"PUT", "/api/data-dir?path=" + elsewhere.string()},
        {"POST", "/api/data/export?path=" + exported.string()},
        {"GET", "/api/data/export?path=" + exported.string()},
        {"POST", "/api/data/import?path=" + exported.string()},
        {"PUT", "/api/data/import?path=" + exported.string()},
    };
    for (const auto& extra : other_headers) {
        for (const auto& [method, target] : admin) {
            SCOPED_TRACE(method + " " + target + " with [" + extra + "]");
            const auto answer =
                ask(kOtherPc, request_text(method, target, key_header(m_key) + extra));
            EXPECT_EQ(answer.status, 403) << answer.text;
            EXPECT_EQ(answer.body(), json({{"detail", "Настройки доступны только на главном ПК"}}));
        }
    }
    // Nothing of it happened.
    EXPECT_FALSE(fs::exists(exported));
    EXPECT_FALSE(fs::exists(elsewhere));
    EXPECT_FALSE(backend::load_app_config().contains("data_dir"));
    {
        auto db = backend::connect(backend::db_path());
        EXPECT_FALSE(db.scalar_text("SELECT value FROM settings WHERE key = 'theme'").has_value());
    }

    // Reading is not administration: another computer with the key reads the settings.
    EXPECT_EQ(ask(kOtherPc, request_text("GET", "/api/settings", key_header(m_key))).status, 200);
    // On the main PC itself the same administrative requests go through.
    EXPECT_EQ(ask(kMainPc, request_text("PUT", "/api/settings/theme?value=dark", key_header(m_key)))
                  .status,
              200);
    EXPECT_EQ(ask(kMainPc, request_text("POST", "/api/data/export?path=" + exported.string(),
                                        key_header(m_key)))
                  .status,
              200);
    EXPECT_TRUE(fs::exists(exported));
    // And the open paths answer anyone without a key.
    for (const auto& source : {kMainPc, kOtherPc}) {
        EXPECT_EQ(ask(source, request_text("GET", "/api/health", "")).status, 200);
        EXPECT_EQ(ask(source, request_text("GET", "/api/network/info", "")).status, 200);
    }
    for (const char* path : {"/api/settings", "/api/data-dir", "/api/accounts"}) {
        EXPECT_EQ(ask(kMainPc, request_text("GET", path, key_header(m_key))).status, 200) << path;
    }

    // The key appears in nothing the server said: not in an answer, not in its output.
    ASSERT_TRUE(m_server.terminate());
    for (const auto& text : m_answers) {
        EXPECT_EQ(text.find(m_key), std::string::npos) << text;
    }
    const std::string output = m_server.output();
    EXPECT_NE(output.find(":" + std::to_string(port)), std::string::npos) << output;
    EXPECT_EQ(output.find(m_key), std::string::npos) << output;
}
