// A web page the shop's computer visits, over real sockets: from its own origin it reads no
// answer and writes nothing, a domain re-bound to 127.0.0.1 reaches nothing, and an origin
// listed in cors_origins works as a browser needs it to.
#include <gtest/gtest.h>

#include "backend/config/network_config.h"
#include "backend/config/storage.h"
#include "backend/db/secret_hash.h"
#include "backend/test_support.h"

using namespace vendello;
using json = nlohmann::json;

namespace {

const std::string kForeign = "https://evil.example";
const std::string kListed = "https://board.example";
const char* const kForeignDetail = "Запросы с чужого сайта к серверу запрещены";
const char* const kNotJsonDetail = "Тело запроса должно быть в формате JSON (application/json)";
const char* const kHostDetail =
    "Сервер на этом компьютере отвечает только по адресу 127.0.0.1 или localhost";

struct Call {
    std::string method;
    std::string path;
    std::string content_type;  // none when empty
    std::string body;
};

// The pre-flight a browser sends before a JSON POST.
const httplib::Headers kPreflight = {{"Access-Control-Request-Method", "POST"},
                                     {"Access-Control-Request-Headers", "content-type"}};

class CrossSiteTest : public test::ServerTest {
protected:
    CrossSiteTest() {
        backend::save_app_config({{"cors_origins", {kListed}}});
        m_client_id = body_json(send({"POST", "/api/clients", "application/json",
                                      R"({"name": "Анна", "phone": "+7 900"})"}))["id"];
    }

    httplib::Result send(const Call& call, httplib::Headers headers = {}) {
        httplib::Request req;
        req.method = call.method;
        req.path = call.path;
        req.headers = std::move(headers);
        req.body = call.body;
        if (!call.content_type.empty()) {
            req.set_header("Content-Type", call.content_type);
        }
        return http().send(req);
    }

    std::int64_t count(const std::string& table) {
        return open_db().scalar_int("SELECT COUNT(*) FROM " + table).value_or(-1);
    }
    std::optional<std::string> setting(const std::string& key) {
        return open_db().scalar_text("SELECT value FROM settings WHERE key = ?", key);
    }
    std::string host_for(const std::string& name) {
        return name + ":" + std::to_string(server().port());
    }

    // The writes a page would try, each of which must change nothing when refused.
    std::vector<Call> writes() const {
        const std::string client = "/api/clients/" + std::to_string(m_client_id);
        return {
            {"POST", "/api/clients", "application/json", R"({"name": "Злой"})"},
            {"POST", "/api/shifts/open", "", ""},
            {"POST", "/api/auth/pin", "application/json", R"({"pin": "0000"})"},
            {"PUT", "/api/settings/theme?value=dark", "application/json", "{}"},
            {"DELETE", client, "", ""},
            {"POST", "/api/data/import?path=/tmp/evil.sqlite3", "", ""},
        };
    }
    // Nothing of what writes() tries has happened.
    void expect_untouched() {
        EXPECT_EQ(count("clients"), 1);
        EXPECT_EQ(count("shifts"), 0);
        EXPECT_FALSE(setting("app_auth_pin_hash").has_value());
        EXPECT_FALSE(setting("theme").has_value());
    }

    std::int64_t m_client_id = 0;
};

// Every header of the cross-origin answers.
bool grants_anything(const httplib::Response& res) {
    for (const auto& [name, value] : res.headers) {
        std::string lower = name;
        for (char& c : lower) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        if (lower.starts_with("access-control-")) {
            return true;
        }
    }
    return false;
}

}  // namespace

TEST_F(CrossSiteTest, ForeignOriginReadsNoAnswerAndWritesNothing) {
    const std::string own_port = std::to_string(server().port());
    // A page elsewhere, a sandboxed page, and look-alikes of the API's own origin.
    const std::string origins[] = {kForeign,
                                   "null",
                                   "http://127.0.0.1:1",
                                   "http://localhost:" + own_port,
                                   "https://127.0.0.1:" + own_port,
                                   "not an origin"};
    for (const std::string& origin : origins) {
        SCOPED_TRACE(origin);
        const httplib::Headers from_page = {{"Origin", origin}};

        // Reading is served (a browser withholds the answer from the page), but not granted.
        auto res = send({"GET", "/api/clients", "", ""}, from_page);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200);
        EXPECT_FALSE(grants_anything(*res));

        // No pre-flight is granted, for any method.
        for (const char* method : {"POST", "PUT", "DELETE", "PATCH"}) {
            httplib::Headers preflight = {{"Origin", origin},
                                          {"Access-Control-Request-Method", method},
                                          {"Access-Control-Request-Headers", "content-type"}};
            res = send({"OPTIONS", "/api/clients", "", ""}, preflight);
            ASSERT_TRUE(res) << method;
            EXPECT_EQ(res->status, 403) << method;
            EXPECT_FALSE(grants_anything(*res)) << method;
            EXPECT_EQ(body_json(res)["detail"], kForeignDetail) << method;
        }

        // The simple cross-site POST a browser sends without asking: not JSON, so refused.
        const Call simple_posts[] = {
            {"POST", "/api/clients", "text/plain", R"({"name": "Злой"})"},
            {"POST", "/api/clients", "text/plain;charset=UTF-8", R"({"name": "Злой"})"},
            {"POST", "/api/clients", "application/x-www-form-urlencoded", "name=x"},
            {"POST", "/api/shifts/open", "multipart/form-data; boundary=b",
             "--b\r\nContent-Disposition: form-data; name=\"x\"\r\n\r\n1\r\n--b--\r\n"},
        };
        for (const Call& call : simple_posts) {
            res = send(call, from_page);
            ASSERT_TRUE(res) << call.content_type;
            EXPECT_EQ(res->status, 415) << call.content_type;
            EXPECT_EQ(body_json(res)["detail"], kNotJsonDetail) << call.content_type;
        }

        // Any write with a foreign origin is refused before a route runs.
        for (const Call& call : writes()) {
            res = send(call, from_page);
            ASSERT_TRUE(res) << call.method << " " << call.path;
            EXPECT_EQ(res->status, 403) << call.method << " " << call.path;
            EXPECT_EQ(body_json(res)["detail"], kForeignDetail) << call.method << " " << call.path;
            EXPECT_FALSE(grants_anything(*res));
        }
        expect_untouched();
    }
}

TEST_F(CrossSiteTest, ListedOriginIsGrantedAndWorks) {
    // The list is read as written by hand: any case, blanks around, bad entries beside.
    backend::save_app_config({{"cors_origins", {" HTTPS://Board.Example ", "board.example/x"}}});
    const httplib::Headers from_board = {{"Origin", kListed}};
    const auto expect_granted = [](const httplib::Result& res) {
        ASSERT_TRUE(res);
        EXPECT_EQ(res->get_header_value("Access-Control-Allow-Origin"), kListed);
        EXPECT_EQ(res->get_header_value("Vary"), "Origin");
    };

    httplib::Headers preflight = kPreflight;
    preflight.emplace("Origin", kListed);
    auto res = send({"OPTIONS", "/api/clients", "", ""}, preflight);
    expect_granted(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->get_header_value("Access-Control-Allow-Headers"), "content-type");
    const std::string methods = res->get_header_value("Access-Control-Allow-Methods");
    for (const char* method : {"GET", "POST", "PUT", "PATCH", "DELETE"}) {
        EXPECT_NE(methods.find(method), std::string::npos) << method;
    }

    res = send({"GET", "/api/clients", "", ""}, from_board);
    expect_granted(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(body_json(res).size(), 1u);

    // The same writes that a foreign page is refused.
    const std::pair<Call, int> writes_done[] = {
        {writes()[0], 201}, {writes()[1], 200}, {writes()[2], 200},
        {writes()[3], 200}, {writes()[4], 200},
    };
    for (const auto& [call, status] : writes_done) {
        res = send(call, from_board);
        expect_granted(res);
        EXPECT_EQ(res->status, status) << call.method << " " << call.path << ": " << res->body;
    }
    EXPECT_EQ(open_db().scalar_text("SELECT name FROM clients"), "Злой");
    EXPECT_EQ(count("shifts"), 1);
    EXPECT_TRUE(backend::secret_matches(setting("app_auth_pin_hash").value_or(""), "0000"));
    EXPECT_EQ(setting("theme"), "dark");

    // Bodies are JSON for every caller; the page can read why it was refused.
    res = send({"POST", "/api/clients", "text/plain", R"({"name": "Борис"})"}, from_board);
    expect_granted(res);
    EXPECT_EQ(res->status, 415);
    EXPECT_EQ(count("clients"), 1);
}

TEST_F(CrossSiteTest, OwnOriginAndRequestsWithoutOriginWriteAsBefore) {
    const httplib::Headers own = {{"Origin", "http://" + host_for("127.0.0.1")}};
    auto res = send(writes()[0], own);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 201);
    // The same origin needs no permission and gets none.
    EXPECT_FALSE(grants_anything(*res));

    // What the desktop client sends: no Origin, JSON bodies, and POSTs and PUTs without a
    // body (a Content-Type on an empty body changes nothing).
    const std::pair<Call, int> desktop[] = {
        {{"POST", "/api/clients", "application/json; charset=utf-8", R"({"name": "Вера"})"}, 201},
        {{"POST", "/api/clients", "Application/JSON", R"({"name": "Галя"})"}, 201},
        {{"POST", "/api/shifts/open", "", ""}, 200},
        {{"POST", "/api/shifts/close", "text/plain", ""}, 200},
        {{"PUT", "/api/settings/theme?value=dark", "", ""}, 200},
    };
    for (const auto& [call, status] : desktop) {
        res = send(call);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, status) << call.method << " " << call.path << ": " << res->body;
        EXPECT_FALSE(grants_anything(*res));
    }
    EXPECT_EQ(count("clients"), 4);
    EXPECT_EQ(setting("theme"), "dark");

    // Without an Origin, a body that is not JSON is still refused, a multipart form included
    // (its parts would not be in the body a route sees).
    const Call not_json[] = {
        {"POST", "/api/clients", "text/plain", R"({"name": "Даша"})"},
        {"POST", "/api/shifts/open", "multipart/form-data; boundary=b",
         "--b\r\nContent-Disposition: form-data; name=\"x\"\r\n\r\n1\r\n--b--\r\n"},
    };
    for (const Call& call : not_json) {
        res = send(call);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 415) << call.content_type;
    }
    EXPECT_EQ(count("clients"), 4);
    EXPECT_EQ(count("shifts"), 1);
}

TEST_F(CrossSiteTest, ReboundHostReachesNothingInStandaloneMode) {
    const std::string refused[] = {host_for("evil.example"), "evil.example",
                                   host_for("127.0.0.1.evil.example"),
                                   host_for("localhost.evil.example"), host_for("127.0.0.2")};
    const Call calls[] = {
        {"GET", "/api/health", "", ""},
        {"GET", "/api/network/info", "", ""},
        {"GET", "/api/clients", "", ""},
        writes()[0],
        writes()[2],
        writes()[4],
    };
    for (const std::string& host : refused) {
        for (const Call& call : calls) {
            SCOPED_TRACE(host + ": " + call.method + " " + call.path);
            // Neither without an Origin nor from a listed one.
            for (const httplib::Headers& origin : {httplib::Headers{}, {{"Origin", kListed}}}) {
                httplib::Headers headers = origin;
                headers.emplace("Host", host);
                auto res = send(call, headers);
                ASSERT_TRUE(res);
                EXPECT_EQ(res->status, 421);
                EXPECT_EQ(body_json(res)["detail"], kHostDetail);
                EXPECT_FALSE(grants_anything(*res));
            }
        }
    }
    expect_untouched();

    for (const std::string& host : {host_for("localhost"), host_for("LOCALHOST"), host_for("[::1]"),
                                    std::string("127.0.0.1")}) {
        auto res = send({"GET", "/api/health", "", ""}, {{"Host", host}});
        ASSERT_TRUE(res) << host;
        EXPECT_EQ(res->status, 200) << host;
    }
}

TEST_F(CrossSiteTest, ServerModeLeavesHostToTheKeyButStillRefusesForeignWrites) {
    const std::string key = "AbCdEfGhIjKlMnOpQrStUvWxYz012345";
    backend::save_app_config(
        {{"network_mode", "server"}, {"api_token", key}, {"cors_origins", {kListed}}});
    // Workstations reach the main PC by its network name or address.
    for (const std::string& host : {host_for("shop-main"), host_for("192.168.1.10")}) {
        auto res = send({"GET", "/api/clients", "", ""},
                        {{"Host", host}, {backend::API_TOKEN_HEADER, key}});
        ASSERT_TRUE(res) << host;
        EXPECT_EQ(res->status, 200) << host;
        // The key is still checked first.
        res = send({"GET", "/api/clients", "", ""}, {{"Host", host}});
        ASSERT_TRUE(res) << host;
        EXPECT_EQ(res->status, 401) << host;
    }
    for (const Call& call : writes()) {
        auto res = send(call, {{"Origin", kForeign}, {backend::API_TOKEN_HEADER, key}});
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 403) << call.method << " " << call.path;
        EXPECT_EQ(body_json(res)["detail"], kForeignDetail);
    }
    expect_untouched();
}
