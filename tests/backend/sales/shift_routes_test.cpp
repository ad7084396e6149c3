// Shift routes: current before {shift_id}, limit rules, open and close answers.
#include <gtest/gtest.h>

#include "backend/test_support.h"

using namespace vendello;
using json = nlohmann::json;

namespace {

class ShiftRoutesTest : public test::ServerTest {};

}  // namespace

TEST_F(ShiftRoutesTest, OpenCurrentCloseAndDetail) {
    auto res = http().Get("/api/shifts/current");
    EXPECT_EQ(res->status, 200);
    EXPECT_TRUE(body_json(res).is_null());

    res = http().Post("/api/shifts/open");
    EXPECT_EQ(res->status, 200);
    const json opened = body_json(res);
    EXPECT_EQ(opened["status"], "open");
    EXPECT_EQ(opened["opened_by"], "Администратор");
    EXPECT_EQ(body_json(http().Post("/api/shifts/open"))["id"], opened["id"]);
    EXPECT_EQ(body_json(http().Get("/api/shifts/current"))["id"], opened["id"]);

    const std::string path = "/api/shifts/" + std::to_string(opened["id"].get<std::int64_t>());
    res = http().Get(path);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(body_json(res)["sales"], json::array());

    res = http().Post("/api/shifts/close");
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(body_json(res)["status"], "closed");
    res = http().Post("/api/shifts/close");
    EXPECT_EQ(res->status, 400);
    EXPECT_EQ(body_json(res)["detail"], "Нет открытой смены");

    res = http().Get("/api/shifts/999");
    EXPECT_EQ(res->status, 404);
    EXPECT_EQ(body_json(res)["detail"], "Смена не найдена");
    EXPECT_EQ(http().Get("/api/shifts/abc")->status, 422);
}

TEST_F(ShiftRoutesTest, ListLimitIsValidated) {
    http().Post("/api/shifts/open");
    struct Case {
        std::string query;
        int status;
    };
    for (const Case& c : {Case{"", 200}, Case{"?limit=1", 200}, Case{"?limit=500", 200},
                          Case{"?limit=0", 422}, Case{"?limit=501", 422}, Case{"?limit=x", 422},
                          Case{"?status=archived", 200}, Case{"?status=closed", 200}}) {
        EXPECT_EQ(http().Get("/api/shifts" + c.query)->status, c.status) << c.query;
    }
    EXPECT_EQ(body_json(http().Get("/api/shifts?status=closed")).size(), 0u);
    EXPECT_EQ(body_json(http().Get("/api/shifts?status=archived")).size(), 1u);
}

TEST_F(ShiftRoutesTest, BeforeIdPagesBackThroughOlderShifts) {
    // Six shifts, ids rising with age reversed; the newest is open.
    std::vector<std::int64_t> ids;
    for (int i = 0; i < 6; ++i) {
        ids.push_back(body_json(http().Post("/api/shifts/open"))["id"].get<std::int64_t>());
        if (i < 5) {
            http().Post("/api/shifts/close");
        }
    }
    const auto listed = [this](const std::string& query) {
        std::vector<std::int64_t> out;
        for (const json& shift : body_json(http().Get("/api/shifts" + query))) {
            out.push_back(shift["id"].get<std::int64_t>());
        }
        return out;
    };
    const auto id = [&ids](int i) { return std::to_string(ids[static_cast<std::size_t>(i)]); };
    struct Case {
        std::string query;
        std::vector<std::int64_t> expected;
    };
    const Case cases[] = {
        {"?limit=2", {ids[5], ids[4]}},
        {"?limit=2&before_id=" + id(4), {ids[3], ids[2]}},
        {"?limit=2&before_id=" + id(2), {ids[1], ids[0]}},
        {"?limit=2&before_id=" + id(0), {}},
        {"?limit=10&status=closed&before_id=" + id(5), {ids[4], ids[3], ids[2], ids[1], ids[0]}},
        {"?status=open&before_id=" + id(5), {}},
        {"?status=open&before_id=" + std::to_string(ids[5] + 1), {ids[5]}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(listed(c.query), c.expected) << c.query;
    }
    // Above every id the parameter changes nothing (closed shifts: their durations stay put).
    EXPECT_EQ(
        http().Get("/api/shifts?status=closed")->body,
        http().Get("/api/shifts?status=closed&before_id=" + std::to_string(ids[5] + 1))->body);
    EXPECT_EQ(http().Get("/api/shifts?before_id=x")->status, 422);
}
