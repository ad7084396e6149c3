// Client, account and journal routes: status codes and error patterns.
#include <gtest/gtest.h>

#include "backend/test_support.h"

using namespace vendello;
using json = nlohmann::json;

namespace {

class MoneyRoutesTest : public test::ServerTest {
protected:
    httplib::Result post(const std::string& path, const json& body) {
        return http().Post(path, body.dump(), "application/json");
    }
};

}  // namespace

TEST_F(MoneyRoutesTest, ClientsCreateListDelete) {
    auto res = post("/api/clients", {{"name", "Анна"}, {"phone", "+7 900"}});
    EXPECT_EQ(res->status, 201);
    const json client = body_json(res);
    EXPECT_EQ(client["turnover"], 0);
    EXPECT_EQ(client["orders_count"], 0);
    EXPECT_EQ(client["email"], nullptr);
    EXPECT_EQ(post("/api/clients", {{"phone", "1"}})->status, 422);

    EXPECT_EQ(body_json(http().Get("/api/clients?q=%D0%B0%D0%BD")).size(), 1u);  // "ан"
    EXPECT_EQ(body_json(http().Get("/api/clients?q=zzz")).size(), 0u);

    const std::string path = "/api/clients/" + std::to_string(client["id"].get<std::int64_t>());
    EXPECT_EQ(body_json(http().Delete(path)), json({{"ok", true}}));
    res = http().Delete(path);
    EXPECT_EQ(res->status, 404);
    EXPECT_EQ(body_json(res)["detail"], "Клиент не найден");
}

TEST_F(MoneyRoutesTest, AccountsAdjustTransferAndJournal) {
    auto res = post("/api/accounts", {{"name", "Касса"}, {"balance", 100}});
    EXPECT_EQ(res->status, 201);
    const auto cash = body_json(res)["id"].get<std::int64_t>();
    const auto bank =
        body_json(post("/api/accounts", {{"name", "Банк"}, {"kind", "bank"}}))["id"].get<int>();
    res = post("/api/accounts", {{"name", "Сейф"}, {"kind", "safe"}});
    EXPECT_EQ(res->status, 400);
    EXPECT_EQ(body_json(res)["detail"], "Тип счёта: cash или bank");

    res = post("/api/accounts/transfer",
               {{"from_account_id", cash}, {"to_account_id", bank}, {"amount", 40}});
    EXPECT_EQ(res->status, 200);
    const json moved = body_json(res);
    EXPECT_EQ(moved["from_account"]["balance"], 60);
    EXPECT_EQ(moved["to_account"]["balance"], 40);
    EXPECT_EQ(moved["amount"], 40);

    res = post("/api/accounts/" + std::to_string(cash) + "/adjust", {{"amount", -10}});
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(body_json(res)["balance"], 50);
    EXPECT_EQ(body_json(res)["outflow"], 50);
    EXPECT_EQ(post("/api/accounts/" + std::to_string(cash) + "/adjust", {})->status, 422);
    res = post("/api/accounts/999/adjust", {{"amount", 5}});
    EXPECT_EQ(res->status, 400);
    EXPECT_EQ(body_json(res)["detail"], "Счёт не найден");

    // Still holding the 40 it was sent, the account is refused; emptied, it is hidden.
    res = http().Delete("/api/accounts/" + std::to_string(bank));
    EXPECT_EQ(res->status, 400);
    EXPECT_EQ(body_json(res)["detail"],
              "Нельзя скрыть счёт «Банк»: его баланс 40 ₽. Сначала переведите деньги на "
              "другой "
              "счёт.");
    EXPECT_EQ(post("/api/accounts/" + std::to_string(bank) + "/adjust", {{"amount", -40}})->status,
              200);
    EXPECT_EQ(body_json(http().Delete("/api/accounts/" + std::to_string(bank))),
              json({{"ok", true}}));
    res = http().Delete("/api/accounts/" + std::to_string(bank));
    EXPECT_EQ(res->status, 404);
    EXPECT_EQ(body_json(res)["detail"], "Счёт не найден");
    EXPECT_EQ(body_json(http().Get("/api/accounts")).size(), 1u);

    res = http().Get("/api/operations?limit=5000");
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(body_json(res).size(), 5u);  // with the write-off that emptied the bank
    EXPECT_EQ(body_json(http().Get("/api/operations?q=%D0%BF%D0%B5%D1%80%D0%B5%D0%B2%D0%BE%D0%B4"))
                  .size(),
              2u);  // "перевод"
}

TEST_F(MoneyRoutesTest, BalanceScreenReadsAnswerTheirRecords) {
    const json cash = body_json(post("/api/accounts", {{"name", "Касса"}, {"balance", 100}}));
    const json anna = body_json(post("/api/clients", {{"name", "Анна"}}));
    const std::string anna_path = "/api/clients/" + std::to_string(anna["id"].get<std::int64_t>());
    EXPECT_EQ(body_json(http().Get(anna_path))["name"], "Анна");
    EXPECT_EQ(http().Get("/api/clients/999")->status, 404);
    EXPECT_EQ(body_json(http().Get("/api/operations/summary?date_from=2026-03-01"))["income"], 100);
    EXPECT_EQ(http().Get("/api/operations/summary?date_from=yesterday")->status, 422);
    EXPECT_EQ(body_json(http().Get("/api/operations?date_from=2026-03-16")).size(), 0u);
    EXPECT_EQ(body_json(http().Get("/api/debtors")), json::array());
    EXPECT_EQ(body_json(http().Get("/api/sales?status=credit")), json::array());
    EXPECT_EQ(http().Get("/api/sales?status=paid")->status, 422);
    EXPECT_EQ(body_json(http().Get("/api/expenses/summary?category=Аренда")),
              json({{"count", 0}, {"total", 0}}));
    EXPECT_EQ(cash["balance"], 100);
}

TEST_F(MoneyRoutesTest, EditingAClientIsCheckedAsCreatingOne) {
    const json anna =
        body_json(post("/api/clients", {{"name", "Анна"}, {"phone", "+7 900"}, {"note", "n"}}));
    const std::string path = "/api/clients/" + std::to_string(anna["id"].get<std::int64_t>());
    const auto patch = [this](const std::string& to, const json& body) {
        return http().Patch(to, body.dump(), "application/json");
    };

    // Whatever creation refuses in a field, an edit of that field refuses with the same detail.
    for (const json& bad : {json{{"name", nullptr}}, json{{"name", 5}}, json{{"phone", 7}},
                            json{{"email", json::array()}}, json{{"note", false}}}) {
        json as_created = bad;
        if (!as_created.contains("name")) {
            as_created["name"] = "Анна";
        }
        const auto created = post("/api/clients", as_created);
        const auto edited = patch(path, bad);
        EXPECT_EQ(created->status, 422) << bad;
        EXPECT_EQ(edited->status, 422) << bad;
        EXPECT_EQ(body_json(edited)["detail"], body_json(created)["detail"]) << bad;
    }
    EXPECT_EQ(patch(path, json::array())->status, 422);
    EXPECT_EQ(body_json(http().Get("/api/clients?q=%D0%B0%D0%BD%D0%BD%D0%B0"))[0]["phone"],
              "+7 900");  // "анна": unchanged by the refusals

    auto res = patch(path, {{"phone", "8 926 000"}, {"email", "a@x.ru"}});
    ASSERT_EQ(res->status, 200);
    const json edited = body_json(res);
    EXPECT_EQ(edited["name"], "Анна");
    EXPECT_EQ(edited["phone"], "8 926 000");
    EXPECT_EQ(edited["email"], "a@x.ru");
    EXPECT_EQ(edited["note"], "n");
    EXPECT_EQ(edited["debt"], 0);
    res = patch(path, {{"note", nullptr}, {"name", ""}});
    EXPECT_EQ(body_json(res)["note"], nullptr);
    EXPECT_EQ(body_json(res)["name"], "");  // an empty name is text, as on creation

    res = patch("/api/clients/4242", {{"name", "Никто"}});
    EXPECT_EQ(res->status, 404);
    EXPECT_EQ(body_json(res)["detail"], "Клиент не найден");
}

TEST_F(MoneyRoutesTest, ClientSummaryIsOverAllClients) {
    for (const char* name : {"Анна", "Борис", "Вера"}) {
        post("/api/clients", {{"name", name}});
    }
    auto db = open_db();
    const auto boris = db.scalar_int("SELECT id FROM clients WHERE name = 'Борис'").value();
    db.run("INSERT INTO sales (client_id, total, status) VALUES (?, 250.5, 'completed')", boris);
    db.run("INSERT INTO sales (client_id, total, status) VALUES (NULL, 999, 'completed')");

    const json summary = body_json(http().Get("/api/clients/summary"));
    EXPECT_EQ(summary, json({{"count", 3}, {"turnover", 250.5}}));
    // The list keeps its fields and adds the debt after them.
    const auto listed =
        nlohmann::ordered_json::parse(http().Get("/api/clients?q=%D0%91%D0%BE%D1%80")->body);
    ASSERT_EQ(listed.size(), 1u);  // "Бор"
    std::vector<std::string> keys;
    for (const auto& [key, value] : listed[0].items()) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "name", "phone", "email", "note", "turnover",
                                              "orders_count", "debt"}));
    EXPECT_EQ(listed[0]["turnover"], 250.5);
}
