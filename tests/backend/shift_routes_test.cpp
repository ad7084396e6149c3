// Shift routes: current before {shift_id}, limit rules, open and close answers.
#include <gtest/gtest.h>

#include "test_support.h"

using namespace vendello;
using json = nlohmann::json;

namespace {

// Adds nothing to the base fixture; it gives these tests their group name. They talk to the routes
// over HTTP alone and judge status codes and JSON bodies.
class ShiftRoutesTest : public test::ServerTest {};

}  // namespace

TEST_F(ShiftRoutesTest, OpenCurrentCloseAndDetail) {
    // No open shift is a normal answer, 200 with JSON null. If this path were taken for a shift id
    // it would fail with 422, as "abc" does at the end of the test.
    auto res = http().Get("/api/shifts/current");
    EXPECT_EQ(res->status, 200);
    EXPECT_TRUE(body_json(res).is_null());

    res = http().Post("/api/shifts/open");
    EXPECT_EQ(res->status, 200);
    const json opened = body_json(res);
    EXPECT_EQ(opened["status"], "open");
    EXPECT_EQ(opened["opened_by"], "Администратор");
    // Opening again while a shift is open hands back the same shift, so a repeated request neither
    // fails nor creates a second one.
    EXPECT_EQ(body_json(http().Post("/api/shifts/open"))["id"], opened["id"]);
    EXPECT_EQ(body_json(http().Get("/api/shifts/current"))["id"], opened["id"]);

    const std::string path = "/api/shifts/" + std::to_string(opened["id"].get<std::int64_t>());
    res = http().Get(path);
    EXPECT_EQ(res->status, 200);
    // A shift without sales carries an empty array, not null or a missing key.
    EXPECT_EQ(body_json(res)["sales"], json::array());

    res = http().Post("/api/shifts/close");
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(body_json(res)["status"], "closed");
    // Closing, unlike opening, can't be repeated: with nothing left to close the answer is 400
    // with a message.
    res = http().Post("/api/shifts/close");
    EXPECT_EQ(res->status, 400);
    EXPECT_EQ(body_json(res)["detail"], "Нет открытой смены");

    // A well-formed id that doesn't exist gives 404, whereas text that is no number gives 422
    // before any lookup matters.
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
    // The limit may run from 1 to 500: both ends pass, and 0 and 501 just outside them are
    // refused. An unknown status is not an error.
    for (const Case& c : {Case{"", 200}, Case{"?limit=1", 200}, Case{"?limit=500", 200},
                          Case{"?limit=0", 422}, Case{"?limit=501", 422}, Case{"?limit=x", 422},
                          Case{"?status=archived", 200}, Case{"?status=closed", 200}}) {
        EXPECT_EQ(http().Get("/api/shifts" + c.query)->status, c.status) << c.query;
    }
    // The one shift is open, so the "closed" filter finds nothing, while the unknown "archived"
    // filters nothing and still lists it.
    EXPECT_EQ(body_json(http().Get("/api/shifts?status=closed")).size(), 0u);
    EXPECT_EQ(body_json(http().Get("/api/shifts?status=archived")).size(), 1u);
}
