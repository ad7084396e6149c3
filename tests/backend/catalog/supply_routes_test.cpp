// The supplier and supply routes over a real server: status codes and error answers.
#include <gtest/gtest.h>

#include "backend/test_support.h"

using namespace vendello;
using nlohmann::json;

namespace {

class SupplyRoutesTest : public test::ServerTest {
protected:
    SupplyRoutesTest() {
        auto db = open_db();
        db.run("INSERT INTO accounts (name, kind, balance) VALUES ('Касса', 'cash', 500)");
        db.run("INSERT INTO categories (name) VALUES ('Товары')");
    }
    httplib::Result post(const std::string& path, const json& body) {
        return http().Post(path, body.dump(), "application/json");
    }
};

}  // namespace

TEST_F(SupplyRoutesTest, SupplierLifecycle) {
    auto created = post("/api/suppliers", {{"name", " Оптовик "}, {"phone", "123"}});
    ASSERT_TRUE(created);
    EXPECT_EQ(created->status, 201);
    const json supplier = body_json(created);
    EXPECT_EQ(supplier["name"], "Оптовик");
    EXPECT_EQ(supplier["supplies_count"], 0);
    const std::string path = "/api/suppliers/" + std::to_string(supplier["id"].get<int>());

    auto duplicate = post("/api/suppliers", {{"name", "оптовик"}});
    EXPECT_EQ(duplicate->status, 400);
    EXPECT_EQ(body_json(duplicate)["detail"], "Поставщик с таким названием уже есть");

    auto patched = http().Patch(path, json{{"phone", nullptr}}.dump(), "application/json");
    EXPECT_EQ(patched->status, 200);
    EXPECT_TRUE(body_json(patched)["phone"].is_null());
    auto patch_missing =
        http().Patch("/api/suppliers/999", json{{"name", "Х"}}.dump(), "application/json");
    EXPECT_EQ(patch_missing->status, 400);
    EXPECT_EQ(body_json(patch_missing)["detail"], "Поставщик не найден");

    auto listed = http().Get("/api/suppliers?q=%D0%9E%D0%9F%D0%A2");  // "ОПТ"
    EXPECT_EQ(listed->status, 200);
    EXPECT_EQ(body_json(listed).size(), 1u);

    EXPECT_EQ(body_json(http().Delete(path)), (json{{"ok", true}}));
    auto gone = http().Delete(path);
    EXPECT_EQ(gone->status, 404);
    EXPECT_EQ(body_json(gone)["detail"], "Поставщик не найден");
}

TEST_F(SupplyRoutesTest, SupplyLifecycle) {
    auto placed = post("/api/supplies", {{"product_name", "Чай"},
                                         {"qty", "2"},
                                         {"purchase_price", 100},
                                         {"category_id", 1},
                                         {"account_id", 1}});
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->status, 201);
    const json order = body_json(placed);
    EXPECT_EQ(order["status"], "pending");
    EXPECT_EQ(order["total"], 200.0);
    const std::string id = std::to_string(order["id"].get<int>());

    auto refused = post("/api/supplies", {{"product_name", "Чай"},
                                          {"qty", 10},
                                          {"purchase_price", 100},
                                          {"category_id", 1},
                                          {"account_id", 1}});
    EXPECT_EQ(refused->status, 400);
    EXPECT_EQ(body_json(refused)["detail"],
              "Недостаточно средств на «Касса». Нужно 1 000 ₽, "
              "доступно "
              "300 "
              "₽");

    auto missing_name = post("/api/supplies", {{"qty", 1}});
    EXPECT_EQ(missing_name->status, 422);
    EXPECT_TRUE(body_json(missing_name)["detail"].is_array());

    auto accepted = http().Post("/api/supplies/" + id + "/accept");
    EXPECT_EQ(accepted->status, 200);
    EXPECT_EQ(body_json(accepted)["status"], "accepted");
    auto again = http().Post("/api/supplies/" + id + "/accept");
    EXPECT_EQ(again->status, 404);
    EXPECT_EQ(body_json(again)["detail"], "Поставка не найдена или уже принята");

    auto pending = http().Get("/api/supplies?status=pending");
    EXPECT_EQ(body_json(pending), json::array());
    EXPECT_EQ(body_json(http().Get("/api/supplies")).size(), 1u);

    EXPECT_EQ(http().Delete("/api/supplies/" + id)->status, 200);
    auto gone = http().Delete("/api/supplies/" + id);
    EXPECT_EQ(gone->status, 404);
    EXPECT_EQ(body_json(gone)["detail"], "Поставка не найдена");
    EXPECT_EQ(http().Delete("/api/supplies/abc")->status, 422);
}

// Pages go down the ids from before_id, one status or all; the whole list stays in order of
// placing time. The times here run against the ids, as in a file filled from another program.
TEST_F(SupplyRoutesTest, SuppliesComeInPagesByIdAndWholeByTime) {
    {
        auto db = open_db();
        const char* orders[][2] = {
            {"pending", "2026-01-06 10:00:00"}, {"accepted", "2026-01-05 10:00:00"},
            {"pending", "2026-01-04 10:00:00"}, {"accepted", "2026-01-03 10:00:00"},
            {"pending", "2026-01-02 10:00:00"}, {"pending", "2026-01-01 10:00:00"}};
        for (const auto& [status, created_at] : orders) {
            db.run(
                "INSERT INTO supply_orders (product_name, category_id, qty, status, created_at) "
                "VALUES ('Чай', 1, 1, ?, ?)",
                std::string(status), std::string(created_at));
        }
    }
    const auto ids = [this](const std::string& query) {
        auto res = http().Get("/api/supplies" + query);
        EXPECT_EQ(res->status, 200) << query << " " << res->body;
        std::vector<int> out;
        for (const json& order : body_json(res)) {
            out.push_back(order["id"].get<int>());
        }
        return out;
    };
    struct Case {
        std::string query;
        std::vector<int> ids;
    };
    for (const Case& c : {
             Case{"", {1, 2, 3, 4, 5, 6}},
             Case{"?status=pending", {1, 3, 5, 6}},
             Case{"?status=", {1, 2, 3, 4, 5, 6}},
             Case{"?limit=2", {6, 5}},
             Case{"?limit=2&before_id=5", {4, 3}},
             Case{"?limit=1000&before_id=3", {2, 1}},
             Case{"?status=pending&limit=2", {6, 5}},
             Case{"?status=pending&limit=2&before_id=5", {3, 1}},
             Case{"?status=pending&limit=2&before_id=1", {}},
             Case{"?status=accepted&limit=1&before_id=4", {2}},
             Case{"?status=accepted&before_id=4", {2}},
             Case{"?before_id=5", {1, 2, 3, 4}},
         }) {
        EXPECT_EQ(ids(c.query), c.ids) << c.query;
    }
    // A page carries the same records as the whole list.
    const json whole = body_json(http().Get("/api/supplies"));
    EXPECT_EQ(body_json(http().Get("/api/supplies?limit=1")), json::array({whole.back()}));

    for (const char* bad : {"?limit=0", "?limit=1001", "?limit=abc", "?before_id=x"}) {
        EXPECT_EQ(http().Get(std::string("/api/supplies") + bad)->status, 422) << bad;
    }

    // Walking the pages lists every pending order once.
    std::vector<int> walked;
    std::string query = "?status=pending&limit=3";
    for (auto page = ids(query); !page.empty(); page = ids(query)) {
        walked.insert(walked.end(), page.begin(), page.end());
        query = "?status=pending&limit=3&before_id=" + std::to_string(page.back());
    }
    EXPECT_EQ(walked, (std::vector<int>{6, 5, 3, 1}));
}
