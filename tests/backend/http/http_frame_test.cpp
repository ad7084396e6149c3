// The frame without sockets: routing, path parameters, and the mapping of failures to answers.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sqlite3.h>

#include <thread>

#include "backend/db/sqlite_db.h"
#include "backend/http/http_frame.h"
#include "backend/wire/errors.h"
#include "backend/wire/report_records.h"

using namespace vendello::backend;

namespace {

struct ThingIn {
    std::string name;
    std::int64_t count = 1;
    static constexpr auto fields() {
        return std::tuple{field("name", &ThingIn::name).required(),
                          field("count", &ThingIn::count).at_least(1)};
    }
};

struct Answer {
    int status;
    std::string body;
    nlohmann::json json() const { return nlohmann::json::parse(body, nullptr, false); }
};

class RouterTest : public ::testing::Test {
protected:
    RouterTest() {
        m_router.get("/api/things/fixed", Errors::plain, [](const ApiRequest&) {
            return ApiResponse::ok({{"fixed", true}});
        });
        m_router.get("/api/things/{thing_id}", Errors::plain, [](const ApiRequest& req) {
            const std::int64_t id = req.path_id("thing_id");
            return ApiResponse::ok(write_record(
                found(id == 7 ? std::optional<std::int64_t>(7) : std::nullopt, "Вещь не найдена")));
        });
        m_router.post("/api/things", Errors::rule, [](const ApiRequest& req) {
            const auto in = req.body<ThingIn>();
            if (in.name == "rule") {
                throw RuleError("Нельзя");
            }
            if (in.name == "db") {
                throw SqliteError(19, "UNIQUE constraint failed: things.name");
            }
            return ApiResponse::created({{"name", in.name}, {"count", in.count}});
        });
        m_router.del("/api/things/{thing_id}", Errors::any, [](const ApiRequest&) -> ApiResponse {
            throw SqliteError(19, "FOREIGN KEY constraint failed");
        });
        m_router.put("/api/plain", Errors::plain,
                     [](const ApiRequest&) -> ApiResponse { throw RuleError("never shown"); });
        m_router.post("/api/plain/{kind}", Errors::plain, [](const ApiRequest& req) -> ApiResponse {
            if (req.path_text("kind") == "limit") {
                throw LimitError("name: не длиннее 200 символов");
            }
            throw ConflictError("Занято");
        });
    }

    Answer call(const std::string& method, const std::string& path, const std::string& body = "") {
        httplib::Request req;
        req.method = method;
        req.path = path;
        req.body = body;
        httplib::Response res;
        m_router.route(req, res);
        return {res.status, res.body};
    }

    ApiRouter m_router;
};

}  // namespace

TEST_F(RouterTest, FixedPathWinsOverParameterAndParametersMustBeWholeNumbers) {
    EXPECT_EQ(call("GET", "/api/things/fixed").json()["fixed"], true);
    EXPECT_EQ(call("GET", "/api/things/7").body, "7");

    const Answer missing = call("GET", "/api/things/8");
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.json()["detail"], "Вещь не найдена");

    for (const char* bad : {"/api/things/abc", "/api/things/1.5", "/api/things/%D0%B0"}) {
        const Answer a = call("GET", bad);
        EXPECT_EQ(a.status, 422) << bad;
        EXPECT_EQ(a.json()["detail"][0]["loc"], nlohmann::json::parse(R"(["path","thing_id"])"));
    }
}

TEST_F(RouterTest, ValidationProblemsAnswer422WithLocationMessageAndType) {
    struct Case {
        std::string body;
        std::string loc;
        std::string type;
    };
    const Case cases[] = {
        {"not json", R"(["body",0])", "json_invalid"},
        {"", R"(["body",0])", "json_invalid"},
        {"[1,2]", R"(["body"])", "model_attributes_type"},
        {R"({"count": 2})", R"(["body","name"])", "missing"},
        {R"({"name": "a", "count": "x"})", R"(["body","count"])", "int_parsing"},
        {R"({"name": "a", "count": 0})", R"(["body","count"])", "greater_than_equal"},
        {"{\"name\": \"\xff\"}", R"(["body",10])", "json_invalid"},
        {R"({"name": "a", "count": 1e400})", R"(["body",0])", "json_invalid"},
    };
    for (const auto& c : cases) {
        const Answer a = call("POST", "/api/things", c.body);
        ASSERT_EQ(a.status, 422) << c.body;
        const auto detail = a.json()["detail"];
        ASSERT_TRUE(detail.is_array()) << a.body;
        EXPECT_EQ(detail[0]["type"], c.type) << c.body;
        EXPECT_TRUE(detail[0]["msg"].is_string());
        if (c.type != "json_invalid") {
            EXPECT_EQ(detail[0]["loc"].dump(), c.loc) << c.body;
        } else {
            EXPECT_EQ(detail[0]["loc"][0], "body");
        }
    }
}

// A value past the limits and a conflict with an earlier request are the caller's to fix on any
// route, even one whose other failures are all internal.
TEST_F(RouterTest, LimitAndConflictAnswerTheirOwnCodeOnEveryPattern) {
    const std::tuple<const char*, int, const char*> cases[] = {
        {"/api/plain/limit", 400, "name: не длиннее 200 символов"},
        {"/api/plain/conflict", 409, "Занято"},
    };
    for (const auto& [path, status, detail] : cases) {
        const Answer a = call("POST", path);
        EXPECT_EQ(a.status, status) << path;
        EXPECT_EQ(a.json()["detail"], detail) << path;
    }
}

TEST_F(RouterTest, ErrorPatternsMapFailuresInOnePlace) {
    const Answer created = call("POST", "/api/things", R"({"name": "ok", "count": "3"})");
    EXPECT_EQ(created.status, 201);
    EXPECT_EQ(created.json()["count"], 3);

    const Answer rule = call("POST", "/api/things", R"({"name": "rule"})");
    EXPECT_EQ(rule.status, 400);
    EXPECT_EQ(rule.json()["detail"], "Нельзя");

    // The rule pattern answers only business rules; a database failure is internal.
    const Answer db = call("POST", "/api/things", R"({"name": "db"})");
    EXPECT_EQ(db.status, 500);
    EXPECT_EQ(db.body, "Внутренняя ошибка сервера");

    const Answer any = call("DELETE", "/api/things/1");
    EXPECT_EQ(any.status, 400);
    EXPECT_EQ(any.json()["detail"], "FOREIGN KEY constraint failed");

    const Answer plain = call("PUT", "/api/plain");
    EXPECT_EQ(plain.status, 500);
    EXPECT_EQ(plain.body, "Внутренняя ошибка сервера");
}

// The 500 text names the causes the shop can act on; every other failure stays general.
TEST(InternalErrorTextTest, NamesFullDiskBusyAndReadOnlyDatabase) {
    const char* const full = "Недостаточно места на диске";
    const char* const read_only = "База данных доступна только для чтения";
    const char* const busy = "База данных занята, повторите попытку";
    const char* const general = "Внутренняя ошибка сервера";
    const std::pair<int, const char*> cases[] = {
        {SQLITE_FULL, full},
        {SQLITE_READONLY, read_only},
        {SQLITE_READONLY_RECOVERY, read_only},
        {SQLITE_READONLY_CANTLOCK, read_only},
        {SQLITE_READONLY_ROLLBACK, read_only},
        {SQLITE_READONLY_DBMOVED, read_only},
        {SQLITE_READONLY_CANTINIT, read_only},
        {SQLITE_READONLY_DIRECTORY, read_only},
        {0, general},
        {SQLITE_ERROR, general},
        {SQLITE_BUSY, busy},
        {SQLITE_BUSY_SNAPSHOT, busy},
        {SQLITE_LOCKED, busy},
        {SQLITE_LOCKED_SHAREDCACHE, busy},
        {SQLITE_CORRUPT, general},
        {SQLITE_CONSTRAINT, general},
        {SQLITE_CONSTRAINT_UNIQUE, general},
        {SQLITE_IOERR, general},
        {SQLITE_IOERR_WRITE, general},
        {SQLITE_CANTOPEN, general},
        {SQLITE_PERM, general},
    };
    for (const auto& [code, text] : cases) {
        EXPECT_STREQ(internal_error_text(code), text) << code;
    }
}

TEST_F(RouterTest, UnknownPathsAndMethods) {
    EXPECT_EQ(call("GET", "/api/nothing").status, 404);
    EXPECT_EQ(call("PATCH", "/api/things/7").status, 405);
}

// An answer handed over in pieces goes out whole over a real socket, with its length, and the
// connection keeps serving.
TEST(RouterPiecesTest, PiecesAnswerArrivesWholeOverKeepAlive) {
    const auto big_report = [] {
        ReportOut report;
        report.columns = {"Текст", "Число"};
        for (int i = 0; i < 50000; ++i) {
            report.rows.add({"Строка " + std::to_string(i), i});
        }
        return report;
    };
    ApiRouter router;
    router.get("/api/big", Errors::any,
               [&](const ApiRequest&) { return ApiResponse::record_pieces(big_report()); });
    router.get("/api/small", Errors::any, [](const ApiRequest&) {
        return ApiResponse::ok({{"small", true}});
    });

    httplib::Server server;
    server.Get(
        ".*", [&](const httplib::Request& req, httplib::Response& res) { router.route(req, res); });
    const int port = server.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    // The socket already listens, so the client may connect before the loop starts.
    std::thread serving([&] { server.listen_after_bind(); });

    httplib::Client client("127.0.0.1", port);
    client.set_keep_alive(true);
    const std::string expected = write_record_text(big_report());
    for (int round = 0; round < 2; ++round) {
        const auto res = client.Get("/api/big");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200);
        EXPECT_EQ(res->get_header_value("Content-Type"), "application/json");
        EXPECT_EQ(res->get_header_value("Content-Length"), std::to_string(expected.size()));
        EXPECT_TRUE(res->body == expected);
    }
    const auto small = client.Get("/api/small");
    ASSERT_TRUE(small);
    EXPECT_EQ(small->body, R"({"small":true})");

    server.stop();
    serving.join();
}
