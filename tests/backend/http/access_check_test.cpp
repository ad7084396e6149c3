// The access check over real sockets: the key in server mode and the main-PC-only requests.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "backend/config/network_config.h"
#include "backend/test_support.h"

using namespace vendello;
using namespace vendello::backend;

namespace {

const std::string kKey = "AbCdEfGhIjKlMnOpQrStUvWxYz012345";

// Sends one raw HTTP request from the given local source address; returns the status code.
int raw_request(const std::string& source, int port, const std::string& request) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) {
        return -1;
    }
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, source.c_str(), &local.sin_addr);
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &remote.sin_addr);
    if (bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        connect(fd, reinterpret_cast<sockaddr*>(&remote), sizeof remote) != 0) {
        close(fd);
        return -1;
    }
    send(fd, request.data(), request.size(), 0);
    std::string answer;
    char buf[4096];
    ssize_t n;
    while ((n = recv(fd, buf, sizeof buf, 0)) > 0) {
        answer.append(buf, static_cast<size_t>(n));
    }
    close(fd);
    // "HTTP/1.1 403 Forbidden"
    return answer.size() > 12 ? std::stoi(answer.substr(9, 3)) : -1;
}

std::string request_text(const std::string& method, const std::string& path,
                         const std::string& key_header) {
    return method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + key_header +
           "Content-Length: 0\r\nConnection: close\r\n\r\n";
}

class AccessCheckTest : public test::ServerTest {
protected:
    void server_mode(const std::string& key) {
        save_app_config({{"network_mode", "server"}, {"api_token", key}});
    }
    int get(const std::string& path, const httplib::Headers& headers = {}) {
        auto res = http().Get(path, headers);
        return res ? res->status : -1;
    }
};

}  // namespace

TEST_F(AccessCheckTest, StandaloneModeChecksNothing) {
    EXPECT_EQ(get("/api/health"), 200);
    EXPECT_EQ(raw_request("127.0.0.2", server().port(), request_text("GET", "/api/health", "")),
              200);
    // An administrative path from another address is not refused outside server mode.
    EXPECT_EQ(raw_request("127.0.0.2", server().port(),
                          request_text("PUT", "/api/settings/x?value=1", "")),
              200);
}

TEST_F(AccessCheckTest, ServerModeRequiresTheExactKey) {
    server_mode(kKey);
    // Open paths pass without a key.
    EXPECT_EQ(get("/api/health"), 200);
    EXPECT_EQ(get("/api/network/info"), 200);

    std::string upper = kKey;
    for (char& c : upper) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    const std::pair<const char*, std::string> wrong[] = {
        {"missing", ""},        {"wrong", "wrong-key"},
        {"other case", upper},  {"prefix", kKey.substr(0, 31)},
        {"longer", kKey + "x"}, {"non-ascii", kKey.substr(0, 30) + "\xd0\xb9"},
    };
    for (const auto& [what, key] : wrong) {
        httplib::Headers headers;
        if (!key.empty()) {
            headers.emplace(API_TOKEN_HEADER, key);
        }
        auto res = http().Get("/api/nothing-here", headers);
        ASSERT_TRUE(res) << what;
        EXPECT_EQ(res->status, 401) << what;
        EXPECT_EQ(body_json(res)["detail"], "Неверный ключ доступа к серверу") << what;
    }
    auto ok = http().Get("/api/health", {{API_TOKEN_HEADER, kKey}});
    EXPECT_EQ(ok->status, 200);
    // With the key the request reaches routing (an unknown path is then 404, not 401).
    EXPECT_EQ(get("/api/nothing-here", {{API_TOKEN_HEADER, kKey}}), 404);
}

TEST_F(AccessCheckTest, AdministrativeRequestsOnlyFromTheMainPc) {
    server_mode(kKey);
    const std::string with_key = std::string(API_TOKEN_HEADER) + ": " + kKey + "\r\n";
    const int port = server().port();
    // From another computer: refused with the key, and the key is checked first.
    EXPECT_EQ(
        raw_request("127.0.0.2", port, request_text("PUT", "/api/settings/x?value=1", with_key)),
        403);
    EXPECT_EQ(raw_request("127.0.0.2", port,
                          request_text("POST", "/api/data/export?path=/tmp/x", with_key)),
              403);
    EXPECT_EQ(raw_request("127.0.0.2", port, request_text("PUT", "/api/settings/x?value=1", "")),
              401);
    // Reading settings is not administrative.
    EXPECT_EQ(raw_request("127.0.0.2", port, request_text("GET", "/api/settings", with_key)), 200);
    // Choosing the PIN or its recovery code is, entering the PIN is not: without a body the
    // request gets as far as its route (422).
    const std::pair<const char*, int> auth_from_workstation[] = {
        {"/api/auth/pin", 403},
        {"/api/auth/recovery-code", 403},
        {"/api/auth/unlock", 422},
    };
    for (const auto& [path, status] : auth_from_workstation) {
        EXPECT_EQ(raw_request("127.0.0.2", port, request_text("POST", path, with_key)), status)
            << path;
        EXPECT_EQ(raw_request("127.0.0.1", port, request_text("POST", path, with_key)), 422)
            << path;
    }
    EXPECT_EQ(raw_request("127.0.0.2", port, request_text("GET", "/api/auth/status", with_key)),
              200);
    // From the main PC itself the administrative path passes the check.
    EXPECT_EQ(
        raw_request("127.0.0.1", port, request_text("PUT", "/api/settings/x?value=1", with_key)),
        200);
}

TEST_F(AccessCheckTest, KeyChangesApplyToTheNextRequest) {
    server_mode(kKey);
    EXPECT_EQ(get("/api/nothing", {{API_TOKEN_HEADER, kKey}}), 404);
    server_mode("another-key-another-key-another-k");
    EXPECT_EQ(get("/api/nothing", {{API_TOKEN_HEADER, kKey}}), 401);
}

TEST_F(AccessCheckTest, CrossOriginPreflightIsAnsweredAfterTheAccessCheck) {
    save_app_config({{"cors_origins", {"http://example.test"}}});
    httplib::Headers preflight = {{"Origin", "http://example.test"},
                                  {"Access-Control-Request-Method", "POST"},
                                  {"Access-Control-Request-Headers", "content-type"}};
    auto res = http().Options("/api/sales", preflight);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->get_header_value("Access-Control-Allow-Origin"), "http://example.test");
    EXPECT_EQ(res->get_header_value("Access-Control-Allow-Headers"), "content-type");

    save_app_config({{"network_mode", "server"},
                     {"api_token", kKey},
                     {"cors_origins", {"http://example.test"}}});
    res = http().Options("/api/sales", preflight);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 401);
}
