// Sales, returns and debt payments over real HTTP, and checkouts racing for the last units.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "backend/test_support.h"

using namespace vendello;
using json = nlohmann::json;

namespace {

class SalesRoutesTest : public test::ServerTest {
protected:
    SalesRoutesTest() {
        auto db = open_db();
        db.run("INSERT INTO accounts (name, kind, balance) VALUES ('Касса', 'cash', 0)");
        m_account = db.last_insert_id();
        db.run(
            "INSERT INTO products (sku, name, purchase_price, sale_price, stock) "
            "VALUES ('K-1', 'Кабель', 100, 250, 5)");
        m_product = db.last_insert_id();
        db.run("INSERT INTO clients (name) VALUES ('Анна')");
        m_client = db.last_insert_id();
    }
    httplib::Result post(const std::string& path, const json& body) {
        return http().Post(path, body.dump(), "application/json");
    }
    json sale_body(double qty) const {
        return {{"items", {{{"product_id", m_product}, {"qty", qty}}}}};
    }
    double stock() {
        return open_db().scalar_real("SELECT stock FROM products WHERE id = ?", m_product).value();
    }

    std::int64_t m_account = 0;
    std::int64_t m_product = 0;
    std::int64_t m_client = 0;
};

}  // namespace

TEST_F(SalesRoutesTest, CreateReadListAndDelete) {
    auto res = post("/api/sales", sale_body(2));
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 201);
    const json sale = body_json(res);
    EXPECT_EQ(sale["total"], 500);
    EXPECT_EQ(sale["channel"], "Касса");
    EXPECT_EQ(sale["account_id"], m_account);
    EXPECT_EQ(sale["client_name"], nullptr);
    ASSERT_EQ(sale["items"].size(), 1u);
    EXPECT_EQ(sale["items"][0]["returnable_qty"], 2);
    const std::string path = "/api/sales/" + std::to_string(sale["id"].get<std::int64_t>());

    res = http().Get(path);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(body_json(res)["id"], sale["id"]);
    res = http().Get("/api/sales?limit=1");
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(body_json(res).size(), 1u);

    res = http().Delete(path);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(body_json(res), json({{"ok", true}}));
    EXPECT_EQ(stock(), 5);
    for (const auto& missing : {http().Get(path), http().Delete(path)}) {
        EXPECT_EQ(missing->status, 404);
        EXPECT_EQ(body_json(missing)["detail"], "Продажа не найдена");
    }
    EXPECT_EQ(http().Get("/api/sales/abc")->status, 422);
}

TEST_F(SalesRoutesTest, BadBodiesAndRuleMessages) {
    auto res = post("/api/sales", {{"discount", 10}});
    EXPECT_EQ(res->status, 422);
    EXPECT_TRUE(body_json(res)["detail"].is_array());

    struct Case {
        json body;
        std::string detail;
    };
    const std::vector<Case> cases = {
        {{{"items", json::array()}}, "Чек пуст"},
        {sale_body(0), "Количество должно быть больше нуля"},
        {sale_body(6), "Недостаточно «Кабель» на складе. Доступно: 5 шт, нужно: 6 шт"},
        {{{"items", {{{"product_id", 999}}}}}, "Товар 999 не найден"},
        {{{"items", {{{"product_id", m_product}}}}, {"payment_type", "credit"}},
         "Для продажи в долг выберите клиента"},
        {{{"items", {{{"product_id", m_product}}}}, {"client_id", 999}}, "Клиент не найден"},
        {{{"items", {{{"product_id", m_product}}}}, {"shift_id", 999}}, "Смена не найдена"},
    };
    for (const Case& c : cases) {
        res = post("/api/sales", c.body);
        EXPECT_EQ(res->status, 400) << c.body.dump();
        EXPECT_EQ(body_json(res)["detail"], c.detail);
    }
    EXPECT_EQ(stock(), 5);
}

TEST_F(SalesRoutesTest, CreditSaleReturnAndDebtPayment) {
    json body = sale_body(2);
    body["payment_type"] = "credit";
    body["client_id"] = m_client;
    const json sale = body_json(post("/api/sales", body));
    const std::string base = "/api/sales/" + std::to_string(sale["id"].get<std::int64_t>());
    EXPECT_EQ(sale["debt_remaining"], 500);

    auto res = post(base + "/return",
                    {{"items", {{{"sale_item_id", sale["items"][0]["id"]}, {"qty", 1}}}}});
    EXPECT_EQ(res->status, 201);
    const json returned = body_json(res);
    EXPECT_EQ(returned["reduce_debt"], 250);
    EXPECT_EQ(returned["sale"]["debt_remaining"], 250);

    res = post(base + "/pay-debt", {{"account_id", m_account}, {"amount", 300}});
    EXPECT_EQ(res->status, 400);
    EXPECT_EQ(
        body_json(res)["detail"],
        "Сумма не может превышать остаток долга (250.00 ₽)");
    res = post(base + "/pay-debt", {{"account_id", m_account}});
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(body_json(res)["status"], "completed");
    EXPECT_EQ(body_json(res)["payment_type"], "cash");

    res = http().Delete(base);
    EXPECT_EQ(res->status, 400);
    EXPECT_EQ(body_json(res)["detail"],
              "Нельзя удалить продажу, по которой были возвраты или погашения долга");
    res = post("/api/sales/9999/return", {{"items", {{{"sale_item_id", 1}, {"qty", 1}}}}});
    EXPECT_EQ(res->status, 400);
    EXPECT_EQ(body_json(res)["detail"], "Продажа не найдена");
    EXPECT_EQ(post(base + "/pay-debt", {{"amount", 1}})->status, 422);
}

TEST_F(SalesRoutesTest, RacingCheckoutsNeverSellMoreThanTheStock) {
    constexpr int kBuyers = 12;
    std::atomic<int> sold{0};
    std::atomic<int> refused{0};
    std::atomic<int> other{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> buyers;
    const std::string body = sale_body(1).dump();
    for (int i = 0; i < kBuyers; ++i) {
        buyers.emplace_back([&] {
            httplib::Client client("127.0.0.1", server().port());
            client.set_read_timeout(30, 0);
            while (!go) {
                std::this_thread::yield();
            }
            const auto res = client.Post("/api/sales", body, "application/json");
            if (res && res->status == 201) {
                ++sold;
            } else if (res && res->status == 400 &&
                       json::parse(res->body)["detail"].get<std::string>().starts_with(
                           "Недостаточно «Кабель»")) {
                ++refused;
            } else {
                ++other;
            }
        });
    }
    go = true;
    for (auto& t : buyers) {
        t.join();
    }
    EXPECT_EQ(sold, 5);
    EXPECT_EQ(refused, kBuyers - 5);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(stock(), 0);
    auto db = open_db();
    EXPECT_EQ(db.scalar_int("SELECT COUNT(*) FROM sales").value(), 5);
    EXPECT_EQ(db.scalar_real("SELECT balance FROM accounts").value(), 5 * 250);
}

// A till that did not hear back sends its attempt again, possibly while the first is still in
// flight: one sale, one stock deduction, one journal row; the repeat is answered 200 with it.
TEST_F(SalesRoutesTest, RacingRepeatsOfOneCheckoutAttemptMakeOneSale) {
    constexpr int kRepeats = 8;
    json body = sale_body(2);
    body["request_id"] = "till-3:7f1c";
    std::vector<int> statuses(kRepeats, 0);
    std::vector<std::int64_t> ids(kRepeats, 0);
    std::atomic<bool> go{false};
    std::vector<std::thread> tills;
    for (int i = 0; i < kRepeats; ++i) {
        tills.emplace_back([&, i] {
            httplib::Client client("127.0.0.1", server().port());
            client.set_read_timeout(30, 0);
            while (!go) {
                std::this_thread::yield();
            }
            const auto res = client.Post("/api/sales", body.dump(), "application/json");
            if (res) {
                statuses[i] = res->status;
                ids[i] = json::parse(res->body).value("id", std::int64_t{0});
            }
        });
    }
    go = true;
    for (auto& t : tills) {
        t.join();
    }
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 201), 1);
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 200), kRepeats - 1);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), ids[0]), kRepeats);
    EXPECT_EQ(stock(), 3);
    auto db = open_db();
    EXPECT_EQ(db.scalar_int("SELECT COUNT(*) FROM sales").value(), 1);
    EXPECT_EQ(db.scalar_int("SELECT COUNT(*) FROM operations").value(), 1);

    // Without an id every post is a sale of its own, as before.
    EXPECT_EQ(post("/api/sales", sale_body(1))->status, 201);
    EXPECT_EQ(post("/api/sales", sale_body(1))->status, 201);
    EXPECT_EQ(stock(), 1);
}

// The same id with another body is answered 409 and sells nothing; the same body is still 200.
TEST_F(SalesRoutesTest, ReusedCheckoutIdWithAnotherBodyIsAConflict) {
    json body = sale_body(2);
    body["request_id"] = "till-4:1";
    ASSERT_EQ(post("/api/sales", body)->status, 201);
    json other = sale_body(1);
    other["request_id"] = "till-4:1";
    const auto res = post("/api/sales", other);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 409);
    EXPECT_EQ(body_json(res)["detail"], "Этот request_id уже использован для другого запроса");
    EXPECT_EQ(post("/api/sales", body)->status, 200);
    EXPECT_EQ(stock(), 3);
}

// No figure of a sale may grow past a sane size: an absurd quantity, a line or a total too large
// and a discount of 1e308 are refused 400 before anything is written, and the account stays
// finite and usable.
TEST_F(SalesRoutesTest, FiguresPastTheirLimitsAreRefusedAndWriteNothing) {
    auto db = open_db();
    db.run(
        "INSERT INTO products (sku, name, purchase_price, sale_price, stock, is_service) "
        "VALUES ('S-1', 'Настройка', 0, 300, 0, 1), ('G-1', 'Станок', 0, 600000000000, 10, 0)");
    const std::int64_t service = db.last_insert_id() - 1;
    const std::int64_t machine = service + 1;
    const auto line = [](std::int64_t id, double qty) {
        return json{{"product_id", id}, {"qty", qty}};
    };
    const std::pair<json, std::string> cases[] = {
        {{{"items", {line(service, 1e307)}}}, "qty: не больше 1 000 000 000"},
        {{{"items", {line(service, 1e9)}}, {"discount", 1e308}},
         "discount: не больше 1 000 000 000 000 ₽"},
        {{{"items", {line(machine, 2)}}},
         "Сумма строки «Станок»: не больше 1 000 000 000 000 ₽"},
        {{{"items", {line(machine, 1), line(machine, 1)}}},
         "Сумма чека: не больше 1 000 000 000 000 ₽"},
        {{{"items", {line(service, 1)}}, {"discount", 301}}, "Скидка больше суммы чека"},
    };
    for (const auto& [body, detail] : cases) {
        const auto res = post("/api/sales", body);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 400) << body.dump();
        EXPECT_EQ(body_json(res)["detail"], detail) << body.dump();
    }
    EXPECT_EQ(db.scalar_int("SELECT COUNT(*) FROM sales"), 0);
    EXPECT_EQ(db.scalar_int("SELECT COUNT(*) FROM operations"), 0);

    // A balance near the limit takes no sale past it; the account answers a number still.
    db.run("UPDATE accounts SET balance = 999999999900 WHERE id = ?", m_account);
    const auto res = post("/api/sales", {{"items", {line(service, 1)}}});
    EXPECT_EQ(res->status, 400);
    EXPECT_EQ(
        body_json(res)["detail"],
        "Остаток на счёте «Касса»: не больше 1 000 000 000 000 ₽");
    EXPECT_EQ(body_json(http().Get("/api/accounts"))[0]["balance"], 999999999900.0);
    EXPECT_EQ(db.scalar_int("SELECT COUNT(*) FROM sales"), 0);
}
