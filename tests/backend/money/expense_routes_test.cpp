// The expense, rent, salary and staff routes over a real server: 200 for their POSTs,
// 400 with the message, 422 for bad requests.
#include <gtest/gtest.h>

#include "backend/test_support.h"

using namespace vendello;
using nlohmann::json;

namespace {

class ExpenseRoutesTest : public test::ServerTest {
protected:
    ExpenseRoutesTest() {
        open_db().run("INSERT INTO accounts (name, kind, balance) VALUES ('Касса', 'cash', 1000)");
    }
    httplib::Result post(const std::string& path, const json& body) {
        return http().Post(path, body.dump(), "application/json");
    }
};

}  // namespace

TEST_F(ExpenseRoutesTest, ExpensesAndRent) {
    auto created =
        post("/api/expenses",
             {{"category", "Закупки"}, {"name", "Пакеты"}, {"amount", 100}, {"account_id", 1}});
    ASSERT_TRUE(created);
    EXPECT_EQ(created->status, 200);
    EXPECT_EQ(body_json(created)["name"], "Пакеты");

    auto refused = post("/api/expenses", {{"category", "Прочее"}, {"name", "Х"}});
    EXPECT_EQ(refused->status, 400);
    EXPECT_EQ(body_json(refused)["detail"], "Неизвестная категория расхода");
    EXPECT_EQ(post("/api/expenses", {{"name", "Х"}})->status, 422);

    auto listed = http().Get("/api/expenses?category=%D0%97%D0%B0%D0%BA%D1%83%D0%BF%D0%BA%D0%B8");
    EXPECT_EQ(body_json(listed).size(), 1u);

    auto paid = post("/api/expenses/rent/pay",
                     {{"amount", 300}, {"account_id", 1}, {"next_rent_date", "2026-04-10"}});
    EXPECT_EQ(paid->status, 200);
    EXPECT_EQ(body_json(paid)["next_rent_date"], "2026-04-10");
    auto summary = body_json(http().Get("/api/expenses/rent/summary"));
    EXPECT_EQ(summary["total"], 300.0);
    EXPECT_EQ(summary["items"].size(), 1u);

    auto short_of_money = post("/api/expenses/rent/pay", {{"amount", 5000}, {"account_id", 1}});
    EXPECT_EQ(short_of_money->status, 400);
    EXPECT_EQ(
        body_json(short_of_money)["detail"],
        "Недостаточно средств на «Касса». Доступно: 600 ₽");
    EXPECT_EQ(post("/api/expenses/rent/pay", {{"amount", 10}})->status, 422);
}

TEST_F(ExpenseRoutesTest, StaffAndSalary) {
    auto created = post("/api/employees", {{"name", "Катя"}, {"monthly_salary", 500}});
    ASSERT_TRUE(created);
    EXPECT_EQ(created->status, 200);
    const json employee = body_json(created);
    EXPECT_EQ(employee["position"], "Сотрудник");
    const std::string id = std::to_string(employee["id"].get<int>());

    auto fined = post("/api/employees/fines", {{"employee_id", employee["id"]}, {"amount", 50}});
    EXPECT_EQ(fined->status, 200);
    EXPECT_EQ(body_json(fined)["fines_total"], 50.0);

    auto patched =
        http().Patch("/api/employees/" + id, json{{"pay_day", 0}}.dump(), "application/json");
    EXPECT_EQ(patched->status, 400);
    EXPECT_EQ(body_json(patched)["detail"], "День выплаты должен быть от 1 до 28");

    auto paid = post("/api/expenses/salary/pay",
                     {{"employee_id", employee["id"]}, {"amount", 200}, {"account_id", 1}});
    EXPECT_EQ(paid->status, 200);
    EXPECT_EQ(body_json(paid)["employees"][0]["balance"], 250.0);
    EXPECT_EQ(body_json(http().Get("/api/expenses/salary/overview"))["monthly_fund"], 500.0);

    auto payments = http().Get("/api/expenses/salary/payments?employee_id=" + id);
    EXPECT_EQ(payments->status, 200);
    EXPECT_EQ(body_json(payments).size(), 1u);
    EXPECT_EQ(http().Get("/api/expenses/salary/payments")->status, 422);
    EXPECT_EQ(http().Get("/api/expenses/salary/payments?employee_id=x")->status, 422);
    auto unknown = http().Get("/api/expenses/salary/payments?employee_id=999");
    EXPECT_EQ(unknown->status, 400);
    EXPECT_EQ(body_json(unknown)["detail"], "Сотрудник не найден");

    EXPECT_EQ(body_json(http().Delete("/api/employees/" + id)), (json{{"ok", true}}));
    auto again = http().Delete("/api/employees/" + id);
    EXPECT_EQ(again->status, 400);
    EXPECT_EQ(body_json(again)["detail"], "Сотрудник не найден");
    EXPECT_EQ(body_json(http().Get("/api/employees")), json::array());
}
