// The board's feed over HTTP: each column capped on its own, labels instead of codes, the brand
// and the shop's local time.
#include <gtest/gtest.h>

#include "backend/test_support.h"

using namespace vendello;

namespace {

class BoardFeedTest : public test::ServerTest {
protected:
    void SetUp() override { set_setting("tv_screen_mode", "orders"); }

    void set_setting(const std::string& key, const std::string& value) {
        auto res = http().Put("/api/settings/" + key + "?value=" + value, "", "application/json");
        ASSERT_TRUE(res && res->status == 200);
    }
    void add_order(std::int64_t number, const std::string& status) {
        auto db = open_db();
        db.run(
            "INSERT INTO kiosk_orders (number, status, total, created_at, updated_at) "
            "VALUES (?, ?, 150, '2026-03-15 11:00:00', '2026-03-15 11:30:00')",
            number, status);
        db.run(
            "INSERT INTO kiosk_order_items (order_id, name, qty, price) VALUES (?, 'Латте', 1, "
            "150)",
            db.last_insert_id());
    }
    void add_task(std::int64_t number, bool active, const std::string& status = "in_progress") {
        open_db().run(
            "INSERT INTO tasks (number, title, status, performer, is_active) VALUES (?, ?, ?, "
            "'Ирина', ?)",
            number, "Ремонт " + std::to_string(number), status, active ? 1 : 0);
    }
    nlohmann::json board(const std::string& query = "") {
        auto res = http().Get("/api/board" + query);
        EXPECT_TRUE(res && res->status == 200) << (res ? res->body : "no answer");
        return body_json(res);
    }
};

std::vector<std::int64_t> numbers(const nlohmann::json& rows) {
    std::vector<std::int64_t> out;
    for (const auto& row : rows) {
        out.push_back(row["number"].get<std::int64_t>());
    }
    return out;
}

}  // namespace

TEST_F(BoardFeedTest, ManyReadyOrdersDoNotHideTheWaitingOnes) {
    for (int n = 1000; n < 1030; ++n) {
        add_order(n, "ready");
    }
    add_order(1030, "accepted");
    add_order(1031, "accepted");
    add_order(1032, "new");
    add_order(1033, "done");
    add_order(1034, "cancelled");

    const auto feed = board();
    EXPECT_EQ(feed["mode"], "orders");
    EXPECT_EQ(feed["ready_total"], 30);
    EXPECT_EQ(feed["waiting_total"], 2);
    ASSERT_EQ(feed["ready"].size(), 12u);
    EXPECT_EQ(numbers(feed["ready"]).front(), 1029);
    EXPECT_EQ(numbers(feed["waiting"]), (std::vector<std::int64_t>{1031, 1030}));
    EXPECT_TRUE(feed["tasks"].empty());

    const auto& first = feed["waiting"][0];
    EXPECT_EQ(first["status"], "accepted");
    EXPECT_EQ(first["status_label"], "Принят");
    EXPECT_EQ(feed["ready"][0]["status_label"], "Готов");
    EXPECT_EQ(first["items_summary"], "Латте × 1");
    EXPECT_EQ(first["changed_at"], "2026-03-15 11:30:00");
    EXPECT_EQ(feed["now"], "2026-03-15 12:00:00");

    EXPECT_EQ(board("?limit=30")["ready"].size(), 30u);
}

TEST_F(BoardFeedTest, LimitOutsideItsRangeIsRefused) {
    for (const char* limit : {"0", "51", "x"}) {
        auto res = http().Get(std::string("/api/board?limit=") + limit);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 422) << limit;
    }
}

TEST_F(BoardFeedTest, TasksModeListsTheNewestActiveTasksWithTheirLabels) {
    set_setting("tv_screen_mode", "%20Tasks%20");
    for (int n = 1; n <= 25; ++n) {
        add_task(n, true);
    }
    add_task(26, false, "done");

    const auto feed = board("?limit=20");
    EXPECT_EQ(feed["mode"], "tasks");
    EXPECT_EQ(feed["tasks_total"], 25);
    ASSERT_EQ(feed["tasks"].size(), 20u);
    EXPECT_EQ(feed["tasks"][0]["number"], 25);
    EXPECT_EQ(feed["tasks"][0]["status_label"], "В работе");
    EXPECT_EQ(feed["tasks"][0]["performer"], "Ирина");
    EXPECT_TRUE(feed["ready"].empty());
}

TEST_F(BoardFeedTest, BrandFallsBackToTheLegalName) {
    struct Case {
        const char* organization_name;
        const char* org_name;
        const char* org_legal_name;
        const char* brand;
    };
    for (const Case& c : {Case{"", "", "", "Vendello"}, Case{"", "", "ООО Ромашка", "ООО Ромашка"},
                          Case{"", "Ромашка", "ООО Ромашка", "Ромашка"},
                          Case{"Кофейня", "Ромашка", "ООО Ромашка", "Кофейня"}}) {
        auto db = open_db();
        db.run(
            "DELETE FROM settings WHERE key IN ('organization_name', 'org_name', "
            "'org_legal_name')");
        for (const auto& [key, value] :
             {std::pair{"organization_name", c.organization_name},
              std::pair{"org_name", c.org_name}, std::pair{"org_legal_name", c.org_legal_name}}) {
            db.run("INSERT INTO settings (key, value) VALUES (?, ?)", key, value);
        }
        EXPECT_EQ(board()["brand"], c.brand) << c.org_legal_name;
    }
}
