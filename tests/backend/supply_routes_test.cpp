// The supplier and supply routes over a real server: status codes and error answers.
#include <gtest/gtest.h>

#include "test_support.h"

using namespace vendello;
using nlohmann::json;

namespace {

// Every test here starts from one cash account holding 500 and one category. The requests name
// both as id 1, so these must stay the first rows inserted into their tables.
class SupplyRoutesTest : public test::ServerTest {
protected:
    // The opening balance feeds the sums in SupplyLifecycle: 500 less an order of 200 leaves the
    // 300 quoted in the refusal there. A different amount here breaks that message.
    SupplyRoutesTest() {
        auto db = open_db();
        db.run("INSERT INTO accounts (name, kind, balance) VALUES ('Касса', 'cash', 500)");
        db.run("INSERT INTO categories (name) VALUES ('Товары')");
    }
    // The result is empty when no response arrived at all, so a test checks its first result with
    // ASSERT_TRUE before reading the status through it.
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

    // Differs from the stored name only in the case of a Cyrillic letter. SQLite's built-in NOCASE
    // folds ASCII only, so this fails if the comparison is left to it.
    auto duplicate = post("/api/suppliers", {{"name", "оптовик"}});
    EXPECT_EQ(duplicate->status, 400);
    EXPECT_EQ(body_json(duplicate)["detail"], "Поставщик с таким названием уже есть");

    // An explicit null clears the phone.
    auto patched = http().Patch(path, json{{"phone", nullptr}}.dump(), "application/json");
    EXPECT_EQ(patched->status, 200);
    EXPECT_TRUE(body_json(patched)["phone"].is_null());
    // An unknown supplier is a 400 when patched but a 404 when deleted, as the end of this test
    // shows, with the same text in both answers.
    auto patch_missing =
        http().Patch("/api/suppliers/999", json{{"name", "Х"}}.dump(), "application/json");
    EXPECT_EQ(patch_missing->status, 400);
    EXPECT_EQ(body_json(patch_missing)["detail"], "Поставщик не найден");

    // The query is percent-encoded UTF-8 in capitals, so finding "Оптовик" needs a partial match
    // that ignores Cyrillic case.
    auto listed = http().Get("/api/suppliers?q=%D0%9E%D0%9F%D0%A2");  // "ОПТ"
    EXPECT_EQ(listed->status, 200);
    EXPECT_EQ(body_json(listed).size(), 1u);

    // The extra parentheses keep the preprocessor from splitting the braced JSON at its comma into
    // a third macro argument.
    EXPECT_EQ(body_json(http().Delete(path)), (json{{"ok", true}}));
    auto gone = http().Delete(path);
    EXPECT_EQ(gone->status, 404);
    EXPECT_EQ(body_json(gone)["detail"], "Поставщик не найден");
}

TEST_F(SupplyRoutesTest, SupplyLifecycle) {
    // The quantity goes out as the string "2" and is still read as a number: 2 × 100 gives the
    // total of 200.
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

    // Needs 10 × 100 = 1000, while the first order has already cut the account from 500 to 300.
    // The refusal therefore also proves that money is taken on placing, not on acceptance.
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

    // A body that lacks a required field gets 422 with an array in detail, whereas a broken
    // business rule gets 400 with a plain string.
    auto missing_name = post("/api/supplies", {{"qty", 1}});
    EXPECT_EQ(missing_name->status, 422);
    EXPECT_TRUE(body_json(missing_name)["detail"].is_array());

    auto accepted = http().Post("/api/supplies/" + id + "/accept");
    EXPECT_EQ(accepted->status, 200);
    EXPECT_EQ(body_json(accepted)["status"], "accepted");
    // Accepting twice must not add the goods twice; the second call gets a 404 whose text covers
    // both an unknown and an already accepted order.
    auto again = http().Post("/api/supplies/" + id + "/accept");
    EXPECT_EQ(again->status, 404);
    EXPECT_EQ(body_json(again)["detail"], "Поставка не найдена или уже принята");

    auto pending = http().Get("/api/supplies?status=pending");
    EXPECT_EQ(body_json(pending), json::array());
    EXPECT_EQ(body_json(http().Get("/api/supplies")).size(), 1u);

    // An accepted order can still be deleted. Only the repeated call finds nothing.
    EXPECT_EQ(http().Delete("/api/supplies/" + id)->status, 200);
    auto gone = http().Delete("/api/supplies/" + id);
    EXPECT_EQ(gone->status, 404);
    EXPECT_EQ(body_json(gone)["detail"], "Поставка не найдена");
    // An id that is not a number is a validation error, not a missing order.
    EXPECT_EQ(http().Delete("/api/supplies/abc")->status, 422);
}
