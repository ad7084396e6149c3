// The menu, order and kiosk-account routes over a real server: status codes and error answers.
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "backend/task_kiosk_fixtures.h"
#include "backend/test_support.h"

using namespace vendello;
using nlohmann::json;

namespace {

class KioskRoutesTest : public test::ServerTest {
protected:
    KioskRoutesTest() {
        auto db = open_db();
        m_flour = test::add_product(db, "Мука", "кг", 60, 0, 10);
    }
    httplib::Result post(const std::string& path, const json& body) {
        return http().Post(path, body.dump(), "application/json");
    }
    httplib::Result patch(const std::string& path, const json& body) {
        return http().Patch(path, body.dump(), "application/json");
    }
    std::int64_t m_flour = 0;
};

TEST_F(KioskRoutesTest, MenuDishRoutes) {
    auto created =
        post("/api/menu/dishes", {{"name", "Блины"},
                                  {"sale_price", 150},
                                  {"ingredients", {{{"product_id", m_flour}, {"grams", 100}}}}});
    ASSERT_TRUE(created);
    EXPECT_EQ(created->status, 201);
    const json dish = body_json(created);
    EXPECT_DOUBLE_EQ(dish["cost"].get<double>(), 6);
    EXPECT_EQ(dish["ingredients"][0]["unit"], "кг");
    const std::string path = "/api/menu/dishes/" + std::to_string(dish["id"].get<int>());

    EXPECT_EQ(body_json(http().Get(path))["name"], "Блины");
    EXPECT_EQ(body_json(http().Get("/api/menu/dishes")).size(), 1u);

    auto zero = post("/api/menu/dishes",
                     {{"name", "Х"}, {"ingredients", {{{"product_id", m_flour}, {"grams", 0}}}}});
    EXPECT_EQ(zero->status, 400);
    EXPECT_EQ(body_json(zero)["detail"], "Граммы ингредиента должны быть больше 0");
    auto unknown = post("/api/menu/dishes",
                        {{"name", "Х"}, {"ingredients", {{{"product_id", 777}, {"grams", 5}}}}});
    EXPECT_EQ(unknown->status, 400);
    EXPECT_EQ(body_json(unknown)["detail"], "Товар #777 не найден");
    auto no_grams =
        post("/api/menu/dishes", {{"name", "Х"}, {"ingredients", {{{"product_id", m_flour}}}}});
    EXPECT_EQ(no_grams->status, 422);

    // Reading a missing dish is 404; editing or deleting one is 400.
    auto get_missing = http().Get("/api/menu/dishes/999");
    EXPECT_EQ(get_missing->status, 404);
    EXPECT_EQ(body_json(get_missing)["detail"], "Блюдо не найдено");
    auto patch_missing = patch("/api/menu/dishes/999", {{"name", "X"}});
    EXPECT_EQ(patch_missing->status, 400);
    EXPECT_EQ(body_json(patch_missing)["detail"], "Блюдо не найдено");

    EXPECT_EQ(body_json(http().Delete(path)), (json{{"ok", true}}));
    auto delete_again = http().Delete(path);
    EXPECT_EQ(delete_again->status, 400);
    EXPECT_EQ(body_json(delete_again)["detail"], "Блюдо не найдено");
}

TEST_F(KioskRoutesTest, OrderRoutesRefuseBadInput) {
    auto empty = post("/api/orders", {{"items", json::array()}});
    EXPECT_EQ(empty->status, 400);
    EXPECT_EQ(body_json(empty)["detail"], "Добавьте товары в заказ");
    EXPECT_EQ(post("/api/orders", json::object())->status, 422);

    auto status_missing = patch("/api/orders/999", {{"status", "ready"}});
    EXPECT_EQ(status_missing->status, 400);
    EXPECT_EQ(body_json(status_missing)["detail"], "Заказ не найден");
    EXPECT_EQ(patch("/api/orders/999", json::object())->status, 422);

    auto delete_missing = http().Delete("/api/orders/999");
    EXPECT_EQ(delete_missing->status, 404);
    EXPECT_EQ(body_json(delete_missing)["detail"], "Заказ не найден");

    // None of the refused requests left an order behind.
    auto listed = http().Get("/api/orders?status=all");
    EXPECT_EQ(listed->status, 200);
    EXPECT_EQ(body_json(listed), json::array());
}

TEST_F(KioskRoutesTest, KioskAccountRoutesNeverShowThePassword) {
    auto created = post("/api/kiosk-accounts", {{"login", "front"}, {"password", "secret-1"}});
    ASSERT_TRUE(created);
    EXPECT_EQ(created->status, 200);
    const json account = body_json(created);
    EXPECT_EQ(account["has_password"], true);
    EXPECT_FALSE(account.contains("password"));
    EXPECT_EQ(created->body.find("secret"), std::string::npos);
    EXPECT_EQ(created->body.find("argon2"), std::string::npos);

    auto listed = http().Get("/api/kiosk-accounts");
    EXPECT_EQ(listed->status, 200);
    EXPECT_EQ(listed->body.find("argon2"), std::string::npos);
    EXPECT_FALSE(body_json(listed)[0].contains("password"));

    auto taken = post("/api/kiosk-accounts", {{"login", "front"}});
    EXPECT_EQ(taken->status, 400);
    EXPECT_EQ(body_json(taken)["detail"], "Такой логин уже существует");
    auto short_password = post("/api/kiosk-accounts", {{"login", "back"}, {"password", "12345"}});
    EXPECT_EQ(short_password->status, 400);
    EXPECT_EQ(body_json(short_password)["detail"], "Пароль должен быть не короче 6 символов");

    const std::string path = "/api/kiosk-accounts/" + std::to_string(account["id"].get<int>());
    EXPECT_EQ(body_json(http().Delete(path)), (json{{"ok", true}}));
    auto gone = http().Delete(path);
    EXPECT_EQ(gone->status, 400);
    EXPECT_EQ(body_json(gone)["detail"], "Учётная запись не найдена");
}

TEST_F(KioskRoutesTest, ConcurrentOrdersEachGetTheirOwnNumberAndSale) {
    {
        auto db = open_db();
        test::add_account(db, "Касса", 0);
        db.run("UPDATE products SET sale_price = 50, stock = 100 WHERE id = ?", m_flour);
    }
    constexpr int kClients = 6;
    constexpr int kOrdersEach = 3;
    std::vector<std::vector<int>> statuses(kClients);
    std::vector<std::vector<std::int64_t>> numbers(kClients);
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
        clients.emplace_back([&, c] {
            httplib::Client client("127.0.0.1", server().port());
            client.set_read_timeout(30, 0);
            const json body = {{"items", {{{"product_id", m_flour}, {"qty", 1}}}}};
            for (int i = 0; i < kOrdersEach; ++i) {
                auto res = client.Post("/api/orders", body.dump(), "application/json");
                statuses[c].push_back(res ? res->status : 0);
                if (res && res->status == 201) {
                    numbers[c].push_back(json::parse(res->body)["number"].get<std::int64_t>());
                }
            }
        });
    }
    for (auto& client : clients) {
        client.join();
    }
    std::set<std::int64_t> distinct;
    for (int c = 0; c < kClients; ++c) {
        EXPECT_EQ(statuses[c], std::vector<int>(kOrdersEach, 201));
        distinct.insert(numbers[c].begin(), numbers[c].end());
    }
    constexpr int kTotal = kClients * kOrdersEach;
    ASSERT_EQ(distinct.size(), static_cast<std::size_t>(kTotal));
    EXPECT_EQ(*distinct.begin(), 1000);
    EXPECT_EQ(*distinct.rbegin(), 1000 + kTotal - 1);

    auto db = open_db();
    EXPECT_EQ(test::count_rows(db, "sales"), kTotal);
    EXPECT_DOUBLE_EQ(db.scalar_real("SELECT stock FROM products WHERE id = ?", m_flour).value(),
                     100 - kTotal);
    EXPECT_DOUBLE_EQ(db.scalar_real("SELECT balance FROM accounts").value(), 50.0 * kTotal);
}

TEST_F(KioskRoutesTest, RacingCopiesOfOneOrderPlaceItOnce) {
    {
        auto db = open_db();
        test::add_account(db, "Касса", 0);
        db.run("UPDATE products SET sale_price = 50, stock = 100 WHERE id = ?", m_flour);
    }
    constexpr int kCopies = 6;
    const json body = {{"items", {{{"product_id", m_flour}, {"qty", 2}}}},
                       {"request_id", "kiosk-2:9e1"}};
    std::vector<int> statuses(kCopies);
    std::vector<std::int64_t> ids(kCopies);
    std::vector<std::thread> copies;
    for (int c = 0; c < kCopies; ++c) {
        copies.emplace_back([&, c] {
            httplib::Client client("127.0.0.1", server().port());
            client.set_read_timeout(30, 0);
            auto res = client.Post("/api/orders", body.dump(), "application/json");
            statuses[c] = res ? res->status : 0;
            if (res && res->status == 201) {
                ids[c] = json::parse(res->body)["id"].get<std::int64_t>();
            }
        });
    }
    for (auto& copy : copies) {
        copy.join();
    }
    EXPECT_EQ(statuses, std::vector<int>(kCopies, 201));
    EXPECT_EQ(std::set<std::int64_t>(ids.begin(), ids.end()).size(), 1u);

    auto other = body;
    other["items"][0]["qty"] = 3;
    auto refused = post("/api/orders", other);
    EXPECT_EQ(refused->status, 409);
    EXPECT_EQ(body_json(refused)["detail"], "Этот request_id уже использован для другого запроса");

    auto db = open_db();
    EXPECT_EQ(test::count_rows(db, "kiosk_orders"), 1);
    EXPECT_EQ(test::count_rows(db, "sales"), 1);
    EXPECT_DOUBLE_EQ(db.scalar_real("SELECT stock FROM products WHERE id = ?", m_flour).value(),
                     98);
    EXPECT_DOUBLE_EQ(db.scalar_real("SELECT balance FROM accounts").value(), 100);
}

TEST_F(KioskRoutesTest, QueuePagesSummaryAndRefunds) {
    {
        auto db = open_db();
        test::add_account(db, "Касса", 0);
        db.run("UPDATE products SET sale_price = 50, stock = 100 WHERE id = ?", m_flour);
    }
    std::vector<std::int64_t> ids;
    for (int i = 0; i < 3; ++i) {
        auto res = post("/api/orders", {{"items", {{{"product_id", m_flour}, {"qty", 1}}}}});
        ids.push_back(body_json(res)["id"].get<std::int64_t>());
    }
    const std::string first = "/api/orders/" + std::to_string(ids[0]);
    EXPECT_EQ(patch(first, {{"status", "ready"}})->status, 200);

    // Without the new parameters the answer is every order, as it always was.
    const json all = body_json(http().Get("/api/orders"));
    ASSERT_EQ(all.size(), 3u);
    EXPECT_FALSE(all[0].contains("detail"));
    EXPECT_EQ(body_json(http().Get("/api/orders?status=all")), all);
    EXPECT_EQ(body_json(http().Get("/api/orders?status=ready")).size(), 1u);

    const json page = body_json(http().Get("/api/orders?status=new,ready&limit=2"));
    ASSERT_EQ(page.size(), 2u);
    EXPECT_EQ(page[0]["id"], ids[2]);
    EXPECT_EQ(page[1]["id"], ids[1]);
    const json next = body_json(
        http().Get("/api/orders?status=new,ready&limit=2&before_id=" + std::to_string(ids[1])));
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0]["id"], ids[0]);
    EXPECT_EQ(http().Get("/api/orders?limit=0")->status, 422);

    EXPECT_EQ(body_json(http().Get("/api/orders/summary")),
              (json{{"count", 3}, {"new_count", 2}, {"active_count", 3}, {"active_total", 150}}));

    auto cancelled = patch(first, {{"status", "cancelled"}, {"refund", true}});
    EXPECT_EQ(cancelled->status, 200);
    EXPECT_EQ(body_json(cancelled)["refundable"], false);
    auto deleted = http().Delete("/api/orders/" + std::to_string(ids[1]) + "?refund=true");
    EXPECT_EQ(body_json(deleted), (json{{"ok", true}}));
    EXPECT_EQ(http().Delete("/api/orders/" + std::to_string(ids[2]))->status, 200);

    auto db = open_db();
    EXPECT_EQ(test::count_rows(db, "returns"), 2);
    EXPECT_DOUBLE_EQ(db.scalar_real("SELECT balance FROM accounts").value(), 50);
    EXPECT_DOUBLE_EQ(db.scalar_real("SELECT stock FROM products WHERE id = ?", m_flour).value(),
                     99);
}

}  // namespace
