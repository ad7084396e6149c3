// The web board's token: it opens the board's page and feed and nothing else; the access key
// still guards every other route.
#include <gtest/gtest.h>

#include <regex>

#include "backend/config/network_config.h"
#include "backend/config/storage.h"
#include "backend/http/http_frame.h"
#include "backend/test_support.h"

using namespace vendello;
using namespace vendello::backend;

namespace {

const std::string kKey = "AbCdEfGhIjKlMnOpQrStUvWxYz012345";

class BoardAccessTest : public test::ServerTest {
protected:
    void SetUp() override {
        save_app_config({{"network_mode", "server"}, {"api_token", kKey}});
        auto res = http().Get("/api/board/token", key_header());
        ASSERT_TRUE(res && res->status == 200);
        m_token = body_json(res)["token"].get<std::string>();
        ASSERT_EQ(m_token.size(), 32u);
    }
    static httplib::Headers key_header() { return {{API_TOKEN_HEADER, kKey}}; }
    int status(const std::string& method, const std::string& path,
               const httplib::Headers& headers = {}) {
        httplib::Request req;
        req.method = method;
        req.path = path;
        req.headers = headers;
        auto res = http().send(req);
        return res ? res->status : -1;
    }

    std::string m_token;
};

}  // namespace

TEST_F(BoardAccessTest, TokenOpensTheBoardPageAndFeed) {
    auto page = http().Get("/board?token=" + m_token);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
    EXPECT_NE(page->body.find("/api/board?token="), std::string::npos);
    // Self-contained: nothing is loaded from another address.
    EXPECT_EQ(page->body.find("http://"), std::string::npos);
    EXPECT_EQ(page->body.find("https://"), std::string::npos);

    EXPECT_EQ(status("GET", "/api/board?token=" + m_token), 200);
    EXPECT_EQ(status("GET", "/api/board"), 401);
    EXPECT_EQ(status("GET", "/board?token=" + m_token + "x"), 401);
    EXPECT_EQ(status("GET", "/board?token="), 401);
    // The customer display's page and a till's feed open with it; nothing below the feed does.
    EXPECT_EQ(status("GET", "/display?token=" + m_token), 200);
    EXPECT_EQ(status("GET", "/api/display/2?token=" + m_token), 200);
    EXPECT_EQ(status("GET", "/api/display/2"), 401);
    EXPECT_EQ(status("GET", "/api/display/2/x?token=" + m_token), 401);
    // The token is kept with the secrets: not among the settings.
    auto settings = http().Get("/api/settings", key_header());
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->body.find(m_token), std::string::npos);
}

TEST_F(BoardAccessTest, ReissuedTokenReplacesTheOldOne) {
    auto res = http().Post("/api/board/token", key_header(), "", "application/json");
    ASSERT_TRUE(res && res->status == 200);
    const std::string fresh = body_json(res)["token"].get<std::string>();
    EXPECT_NE(fresh, m_token);
    EXPECT_EQ(status("GET", "/api/board?token=" + m_token), 401);
    EXPECT_EQ(status("GET", "/api/board?token=" + fresh), 200);
}

TEST_F(BoardAccessTest, TokenOpensNoOtherRoute) {
    ApiRouter router;
    register_routes(router, service());
    const auto routes = router.routes();
    ASSERT_GT(routes.size(), 50u);
    int checked = 0;
    for (const auto& [method, pattern] : routes) {
        if (is_open_api_path(pattern) || (method == "GET" && is_board_path(pattern))) {
            continue;
        }
        const std::string path = std::regex_replace(pattern, std::regex("\\{[^}]+\\}"), "1");
        // In the address, as the web board sends it, and in the key's header.
        EXPECT_EQ(status(method, path + "?token=" + m_token), 401) << method << " " << path;
        EXPECT_EQ(status(method, path, {{API_TOKEN_HEADER, m_token}}), 401)
            << method << " " << path;
        ++checked;
    }
    // The board paths with another method are refused too: a display reads, only a till writes.
    EXPECT_EQ(status("POST", "/api/board?token=" + m_token), 401);
    EXPECT_EQ(status("PUT", "/api/display/1?token=" + m_token), 401);
    EXPECT_GT(checked, 50);
}
