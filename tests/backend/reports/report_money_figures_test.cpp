// Report and statistics figures over what the services themselves store: expenses paid from an
// account, salary payments, returns, debt payments and finished tasks, worked out by hand.
#include <gtest/gtest.h>

#include "backend/stats_report_fixture.h"

namespace vendello::test {
namespace {

using backend::ordered_json;

class ReportMoneyFiguresTest : public StatsReportTest {
protected:
    void SetUp() override {
        bank = service().money().create_account({"Банк", "bank", 20000}).id;
        item = add_product("Кабель", 600, 1000, 100);
    }

    backend::ExpenseCreate expense(const std::string& category, const std::string& name,
                                   double amount, double qty, OptId account) {
        backend::ExpenseCreate in;
        in.category = category;
        in.name = name;
        in.amount = amount;
        in.qty = qty;
        in.account_id = account;
        return in;
    }

    // Rent of 10 000, a salary of 7 000 and a purchase of 500 for 3 units, all from the bank;
    // a gift of 300 for 2 units that no account paid.
    void pay_expenses() {
        backend::RentPayIn rent;
        rent.amount = 10000;
        rent.account_id = bank;
        service().expenses().pay_rent(rent);
        backend::EmployeeCreate employee;
        employee.name = "Петров";
        const Id petrov = service().expenses().create_employee(employee).id;
        service().expenses().pay_salary({petrov, 7000, bank, std::nullopt});
        service().expenses().create_expense(expense("Закупки", "Бумага", 500, 3, bank));
        service().expenses().create_expense(
            expense("Благотворительность", "Приют", 300, 2, std::nullopt));
    }

    backend::SaleOut sell(double qty, bool credit) {
        backend::SaleCreate in;
        in.items = {{item, std::nullopt, qty}};
        if (credit) {
            in.payment_type = "credit";
            in.client_id = add_client("Иван");
        } else {
            in.account_id = bank;
        }
        return service().sales().create_sale(in);
    }
    void give_back(const backend::SaleOut& sold, double qty) {
        service().returns().create_return(sold.id, {{{sold.items[0].id, qty}}, bank, std::nullopt});
    }
    double balance() {
        for (const auto& account : service().money().list_accounts()) {
            if (account.id == bank) {
                return account.balance;
            }
        }
        ADD_FAILURE() << "no bank account";
        return 0;
    }
    ordered_json indicator(const ordered_json& company, const std::string& name) {
        for (const auto& row : company["rows"]) {
            if (row[0] == name) {
                return row[1];
            }
        }
        ADD_FAILURE() << "no indicator " << name;
        return nullptr;
    }

    Id bank = 0, item = 0;
};

TEST_F(ReportMoneyFiguresTest, PaidExpensesCountOnceAtTheirAmount) {
    pay_expenses();
    EXPECT_DOUBLE_EQ(balance(), 2500);  // 20 000 less 17 500
    const auto out = report("finance_articles");
    EXPECT_EQ(out["rows"], rows_of(R"j([
        ["Аренда", null, 10000, -10000],
        ["Благотворительность", null, 300, -300],
        ["Закупка на склад (вкладка «Расходы»)", null, 500, -500],
        ["Зарплата: Петров", null, 7000, -7000],
        ["Начальный баланс", 20000, null, 20000]])j"));
    // What the bank lost, and the gift that no account paid.
    EXPECT_EQ(out["summary"]["expense"], 17800);
    EXPECT_EQ(out["summary"]["balance"], 2200);
}

TEST_F(ReportMoneyFiguresTest, StaffListsSalaryPaymentsAndExpenseTotals) {
    pay_expenses();
    service().expenses().create_expense(
        expense("Заработная плата", "Зарплата курьерам", 900, 3, std::nullopt));
    const auto out = report("staff");
    EXPECT_EQ(out["rows"], rows_of(R"j([
        ["2026-03-15 12:00:00", "Зарплата курьерам", "Заработная плата", "", 3, 900, 900],
        ["2026-03-15 12:00:00", "Петров", "Заработная плата", "", 1, 7000, 7000]])j"));
    EXPECT_EQ(out["summary"]["total"], 7900);
}

TEST_F(ReportMoneyFiguresTest, ReturnedExpenseShowsItsAmount) {
    service().expenses().create_expense(
        expense("Закупки", "Возврат поставщику", 500, 3, std::nullopt));
    const auto out = report("finance_returns");
    EXPECT_EQ(out["rows"], rows_of(R"j([
        ["2026-03-15 12:00:00", "Расход", "Возврат поставщику", "Закупки", "—", 500]])j"));
}

// Two cables sold for 2 000 (profit 800), one brought back; a credit sale of 5 000 with 2 000
// paid and one cable (1 000) brought back, so 2 000 is still owed.
class ReturnedSalesTest : public ReportMoneyFiguresTest {
protected:
    void SetUp() override {
        ReportMoneyFiguresTest::SetUp();
        paid = sell(2, false);
        give_back(paid, 1);
        on_credit = sell(5, true);
        service().returns().pay_credit_sale(on_credit.id, {bank, 2000.0, std::nullopt});
        give_back(on_credit, 1);
    }
    backend::SaleOut paid, on_credit;
};

TEST_F(ReturnedSalesTest, RevenueIsNetOfReturnsEverywhere) {
    const auto company = report("company");
    EXPECT_EQ(indicator(company, "Выручка (продажи)"), 1000 + 4000);
    EXPECT_EQ(indicator(company, "Прибыль (продажи)"), 400 + 1600);

    const auto sales = report("finance_sales_profit");
    ASSERT_EQ(sales["rows"].size(), 2U);
    EXPECT_EQ(sales["rows"][0][4], 4000);
    EXPECT_EQ(sales["rows"][1][4], 1000);
    EXPECT_EQ(sales["summary"]["revenue"], 5000);

    // Five cables stay sold out of seven.
    EXPECT_EQ(report("goods")["rows"], rows_of(R"j([["Кабель", 5, 2, 5000, 2000]])j"));

    const auto day = service().stats().stats_dashboard("day");
    EXPECT_EQ(day.sales_count, 2);
    EXPECT_DOUBLE_EQ(day.turnover, 5000);
    EXPECT_DOUBLE_EQ(day.profit, 2000);
    EXPECT_DOUBLE_EQ(day.avg_check, 2500);
    EXPECT_DOUBLE_EQ(day.credit_total, 2000);
}

TEST_F(ReturnedSalesTest, WhollyReturnedLineIsNotSold) {
    give_back(paid, 1);
    EXPECT_EQ(report("goods")["rows"], rows_of(R"j([["Кабель", 4, 1, 4000, 1600]])j"));
}

TEST_F(ReportMoneyFiguresTest, FinishedTasksCountOnTheDayTheyWereFinished) {
    clock().set_fixed_local("2026-03-10 12:00:00");
    backend::TaskCreate task;
    task.title = "Ремонт";
    const Id id = service().tasks().create_task(task).id;
    clock().set_fixed_local("2026-03-15 23:30:00");
    service().tasks().complete_task(id);
    EXPECT_EQ(service().stats().stats_dashboard("day").tasks_done, 1);
    EXPECT_EQ(service().stats().stats_dashboard("interval", "2026-03-10", "2026-03-10").tasks_done,
              0);
}

TEST_F(ReportMoneyFiguresTest, FiveLeftIsRunningOut) {
    add_product("Провод", 10, 20, 5);
    add_product("Штекер", 10, 20, 5.5);
    EXPECT_EQ(indicator(report("company"), "Заканчивается (≤5)"), 1);
}

}  // namespace
}  // namespace vendello::test
