// Staff, fines, salary payments and the overview of what is due, on fixed calendar dates.
// GCC 12 warns about fields left out of designated initializers; leaving them at their
// defaults is the point here.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include <gtest/gtest.h>

#include "backend/money/expense_service.h"
#include "backend/test_support.h"
#include "backend/wire/errors.h"

using namespace vendello;
using namespace vendello::backend;

namespace {

class SalaryServiceTest : public test::ServiceTest {
protected:
    ExpenseService& staff() { return service().expenses(); }
    Database& db() { return service().core().db(); }

    std::int64_t add_account(const std::string& name, double balance) {
        db().run("INSERT INTO accounts (name, kind, balance) VALUES (?, 'cash', ?)", name, balance);
        return db().last_insert_id();
    }
    // An employee hired at a known moment, as older rows are stored.
    std::int64_t hire(const std::string& name, double salary, int pay_day,
                      const std::string& created_at) {
        db().run(
            "INSERT INTO employees (name, monthly_salary, pay_day, created_at) "
            "VALUES (?, ?, ?, ?)",
            name, salary, pay_day, created_at);
        return db().last_insert_id();
    }
    void paid(std::int64_t employee_id, double amount, const std::string& created_at) {
        db().run("INSERT INTO salary_payments (employee_id, amount, created_at) VALUES (?, ?, ?)",
                 employee_id, amount, created_at);
    }
    void fined(std::int64_t employee_id, double amount, const std::string& created_at) {
        db().run("INSERT INTO salary_fines (employee_id, amount, created_at) VALUES (?, ?, ?)",
                 employee_id, amount, created_at);
    }
    SalaryEmployeeOut line_of(std::int64_t employee_id) {
        for (const auto& line : staff().salary_overview().employees) {
            if (line.id == employee_id) {
                return line;
            }
        }
        ADD_FAILURE() << "employee " << employee_id << " not in the overview";
        return {};
    }
    double balance(std::int64_t id) {
        return db().scalar_real("SELECT balance FROM accounts WHERE id = ?", id).value();
    }
    std::int64_t count(const std::string& table) {
        return db().scalar_int("SELECT COUNT(*) FROM " + table).value();
    }
    template <class F>
    static void expect_rule(F&& call, const std::string& message) {
        try {
            call();
            ADD_FAILURE() << "no error, expected: " << message;
        } catch (const RuleError& e) {
            EXPECT_EQ(e.what(), message);
        }
    }
};

}  // namespace

TEST_F(SalaryServiceTest, NextPayDate) {
    struct Case {
        std::optional<int> pay_day;
        const char* today;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {10, "2026-03-05", "2026-03-10"},
        {28, "2026-03-28", "2026-04-28"},  // the pay day itself moves on
        {31, "2026-01-31", "2026-02-28"},  // treated as 28
        {1, "2026-01-31", "2026-02-01"},
        {1, "2026-02-01", "2026-03-01"},
        {15, "2026-12-20", "2027-01-15"},
        {std::nullopt, "2026-03-15", "2026-04-01"},
        {0, "2026-03-15", "2026-04-01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.today);
        EXPECT_EQ(ExpenseService::next_pay_date(c.pay_day, c.today), c.expected);
    }
}

TEST_F(SalaryServiceTest, EmployeesAreCreatedWithDefaultsAndRetiredNeverRemoved) {
    EmployeeCreate in;
    in.name = "  Борис ";
    in.email = "  ";
    in.position = " ";
    in.pay_day = 0;
    in.monthly_salary = -100;  // no lower bound
    const EmployeeOut boris = staff().create_employee(in);
    EXPECT_EQ(boris.name, "Борис");
    EXPECT_FALSE(boris.email.has_value());
    EXPECT_EQ(boris.position, "Сотрудник");
    EXPECT_EQ(boris.pay_day, 1);
    EXPECT_EQ(boris.monthly_salary, -100);
    EXPECT_TRUE(boris.is_active);
    EXPECT_EQ(boris.created_at, "2026-03-15 12:00:00");  // local time
    EXPECT_EQ(boris.fines_total, 0);

    EmployeeCreate anna{.name = "анна", .email = "a@shop.ru", .position = "Кассир"};
    staff().create_employee(anna);
    const auto listed = staff().list_employees();
    ASSERT_EQ(listed.size(), 2u);

    staff().delete_employee(boris.id);
    ASSERT_EQ(staff().list_employees().size(), 1u);
    EXPECT_EQ(db().scalar_int("SELECT is_active FROM employees WHERE id = ?", boris.id), 0);
    expect_rule([&] { staff().delete_employee(boris.id); }, "Сотрудник не найден");
    expect_rule([&] { staff().update_employee(boris.id, {}); }, "Сотрудник не найден");
    EXPECT_EQ(count("employees"), 2);
}

TEST_F(SalaryServiceTest, RefusedEmployeeChangesWriteNothing) {
    EmployeeCreate bad_day{.name = "Вера", .pay_day = 29};
    expect_rule([&] { staff().create_employee(bad_day); }, "День выплаты должен быть от 1 до 28");
    expect_rule([&] { staff().create_employee(EmployeeCreate{.name = " "}); },
                "Укажите имя сотрудника");
    EXPECT_EQ(count("employees"), 0);

    const auto id = staff().create_employee(EmployeeCreate{.name = "Вера", .pay_day = 5}).id;
    EmployeeUpdate zero_day{.pay_day = 0};
    expect_rule([&] { staff().update_employee(id, zero_day); },
                "День выплаты должен быть от 1 до 28");
    EmployeeUpdate blank_name{.name = "  ", .monthly_salary = 1};
    expect_rule([&] { staff().update_employee(id, blank_name); }, "Укажите имя сотрудника");
    EXPECT_EQ(staff().list_employees().at(0).pay_day, 5);
    EXPECT_EQ(staff().list_employees().at(0).monthly_salary, 0);
}

TEST_F(SalaryServiceTest, UpdateKeepsWhatIsNull) {
    EmployeeCreate in{.name = "Глеб",
                      .email = "g@x.ru",
                      .position = "Повар",
                      .monthly_salary = 40000,
                      .pay_day = 10};
    const auto id = staff().create_employee(in).id;
    EmployeeUpdate patch;
    patch.email = " ";
    patch.position = "";
    patch.monthly_salary = 45000;
    const EmployeeOut out = staff().update_employee(id, patch);
    EXPECT_EQ(out.name, "Глеб");
    EXPECT_FALSE(out.email.has_value());
    EXPECT_EQ(out.position, "Сотрудник");
    EXPECT_EQ(out.monthly_salary, 45000);
    EXPECT_EQ(out.pay_day, 10);
}

TEST_F(SalaryServiceTest, FinesAddUpAndTouchNoAccount) {
    const auto cash = add_account("Касса", 1000);
    const auto id = staff().create_employee(EmployeeCreate{.name = "Дина"}).id;
    staff().add_salary_fine(SalaryFineCreate{.employee_id = id, .amount = 300, .title = "  "});
    const EmployeeOut out = staff().add_salary_fine(
        SalaryFineCreate{.employee_id = id, .amount = 200, .title = "Опоздание"});
    EXPECT_EQ(out.fines_total, 500);
    EXPECT_EQ(db().scalar_text("SELECT title FROM salary_fines ORDER BY id LIMIT 1"), "Штраф");
    EXPECT_DOUBLE_EQ(balance(cash), 1000);
    EXPECT_EQ(count("operations"), 0);

    expect_rule([&] { staff().add_salary_fine(SalaryFineCreate{.employee_id = id, .amount = 0}); },
                "Сумма штрафа должна быть больше нуля");
    staff().delete_employee(id);
    expect_rule([&] { staff().add_salary_fine(SalaryFineCreate{.employee_id = id, .amount = 5}); },
                "Сотрудник не найден");
    EXPECT_EQ(count("salary_fines"), 2);
}

TEST_F(SalaryServiceTest, AnEmptyStaffGivesAnEmptyOverview) {
    const SalaryOverviewOut out = staff().salary_overview();
    EXPECT_TRUE(out.employees.empty());
    EXPECT_EQ(out.monthly_fund, 0);
    EXPECT_EQ(out.balance_total, 0);
    EXPECT_EQ(out.with_salary, 0);
    EXPECT_EQ(out.total_employees, 0);
}

TEST_F(SalaryServiceTest, OverviewOnTheLastDayOfJanuary) {
    clock().set_fixed_local("2026-01-31 10:00:00");
    const auto late = hire("Ада", 20000, 1, "2026-01-05 09:00:00");
    const auto day31 = hire("Бэла", 30000, 1, "2026-01-05 09:00:00");
    db().run("UPDATE employees SET pay_day = 31 WHERE id = ?", day31);  // stored by other means
    hire("Вова", 0, 1, "2026-01-05 09:00:00");
    db().run("INSERT INTO employees (name, is_active) VALUES ('Ушедший', 0)");

    const SalaryOverviewOut out = staff().salary_overview();
    EXPECT_EQ(out.total_employees, 3);
    EXPECT_EQ(out.with_salary, 2);
    EXPECT_EQ(out.monthly_fund, 50000);
    EXPECT_EQ(out.balance_total, 50000);

    const SalaryEmployeeOut ada = line_of(late);
    EXPECT_EQ(ada.period_from, "2026-01-01");
    EXPECT_EQ(ada.period_to, "2026-01-31");
    EXPECT_EQ(ada.next_payment_date, "2026-02-01");
    EXPECT_EQ(
        ada.balance_detail,
        "период 01.01.2026 — 31.01.2026 · к выплате 20 000 ₽ (ЗП 20 000 ₽)");
    EXPECT_FALSE(ada.include_previous);  // hired this month: nothing to carry
    const SalaryEmployeeOut bela = line_of(day31);
    EXPECT_EQ(bela.pay_day, 31);
    EXPECT_EQ(bela.next_payment_date, "2026-02-28");
}

TEST_F(SalaryServiceTest, WhatLastMonthLeftOpenIsCarriedOver) {
    const auto cash = add_account("Касса", 100000);
    const auto id = hire("Ирина", 50000, 10, "2026-02-10 08:00:00");
    paid(id, 30000, "2026-02-20 12:00:00");
    fined(id, 1000, "2026-03-02 12:00:00");
    fined(id, 999, "2026-02-27 12:00:00");  // last month's fine is not counted now

    SalaryEmployeeOut line = line_of(id);
    EXPECT_DOUBLE_EQ(line.balance, 50000 - 1000 + 20000);
    EXPECT_FALSE(line.is_overpay);
    EXPECT_TRUE(line.include_previous);
    EXPECT_EQ(line.payments_count, 0);
    ASSERT_EQ(line.fines.size(), 1u);
    EXPECT_EQ(line.fines[0].title, "Штраф");
    EXPECT_EQ(
        line.balance_detail,
        "период 01.03.2026 — 31.03.2026 · к выплате 69 000 ₽ (ЗП 50 000 ₽) "
        "· "
        "включая невыплаченное с прошлых периодов");
    EXPECT_EQ(line.last_payment_at, "2026-02-20 12:00:00");
    EXPECT_EQ(line.last_payment_amount, 30000);
    EXPECT_EQ(line.next_payment_date, "2026-04-10");

    // A payment this month ends the carry-over.
    staff().pay_salary(SalaryPayIn{.employee_id = id, .amount = 10000, .account_id = cash});
    line = line_of(id);
    EXPECT_DOUBLE_EQ(line.balance, 50000 - 1000 - 10000);
    EXPECT_EQ(line.payments_count, 1);
    // What was paid before the month (30 000) is below the salary: still flagged.
    EXPECT_TRUE(line.include_previous);
}

TEST_F(SalaryServiceTest, PaymentsCountInTheMonthOfTheirDate) {
    clock().set_fixed_local("2026-03-01 09:00:00");
    const auto id = hire("Олег", 50000, 1, "2026-01-15 08:00:00");
    paid(id, 50000, "2026-02-28 23:59:59");  // last day of February: last month, paid in full
    SalaryEmployeeOut line = line_of(id);
    EXPECT_DOUBLE_EQ(line.balance, 50000);
    EXPECT_FALSE(line.include_previous);
    EXPECT_EQ(line.payments_count, 0);
    EXPECT_EQ(line.next_payment_date, "2026-04-01");

    paid(id, 60000, "2026-03-01 00:00:00");  // first day of March: this month
    line = line_of(id);
    EXPECT_TRUE(line.is_overpay);
    EXPECT_DOUBLE_EQ(line.balance, -10000);
    EXPECT_EQ(
        line.balance_detail,
        "период 01.03.2026 — 31.03.2026 · к выплате 10 000 ₽ (ЗП 50 000 ₽)");
    EXPECT_EQ(line.last_payment_at, "2026-03-01 00:00:00");
    // An overpayment lowers the total due.
    hire("Пётр", 25000, 1, "2026-03-01 08:00:00");
    EXPECT_DOUBLE_EQ(staff().salary_overview().balance_total, 15000);
}

TEST_F(SalaryServiceTest, PayingSalaryDebitsRecordsAndAnswersTheOverview) {
    const auto cash = add_account("Касса", 80000);
    const auto id = hire("Лена", 60000, 5, "2026-03-01 08:00:00");

    const SalaryOverviewOut out =
        staff().pay_salary(SalaryPayIn{.employee_id = id, .amount = 25000, .account_id = cash});
    ASSERT_EQ(out.employees.size(), 1u);
    EXPECT_DOUBLE_EQ(out.employees[0].balance, 35000);
    EXPECT_DOUBLE_EQ(balance(cash), 55000);

    auto op = db().query("SELECT kind, title, detail, amount FROM operations");
    ASSERT_TRUE(op.step());
    EXPECT_EQ(op.text(1), "Зарплата: Лена");
    EXPECT_EQ(op.text(2), "Зарплата · 03.2026");
    EXPECT_DOUBLE_EQ(op.real(3), 25000);

    auto expense = db().query("SELECT id, category, name, amount, qty, account_id FROM expenses");
    ASSERT_TRUE(expense.step());
    EXPECT_EQ(expense.text(1), "Заработная плата");
    EXPECT_EQ(expense.text(2), "Лена");
    auto payment = db().query(
        "SELECT employee_id, amount, period_from, period_to, account_id, expense_id, created_at "
        "FROM salary_payments");
    ASSERT_TRUE(payment.step());
    EXPECT_EQ(payment.int64(0), id);
    EXPECT_EQ(payment.text(2), "2026-03-01");
    EXPECT_EQ(payment.text(3), "2026-03-31");
    EXPECT_EQ(payment.int64(4), cash);
    EXPECT_EQ(payment.int64(5), expense.int64(0));
    EXPECT_EQ(payment.text(6), "2026-03-15 12:00:00");  // local time
}

TEST_F(SalaryServiceTest, RefusedSalaryPaymentsWriteNothing) {
    const auto cash = add_account("Касса", 1000);
    const auto id = hire("Лена", 60000, 5, "2026-03-01 08:00:00");
    const auto gone = hire("Ушла", 60000, 5, "2026-03-01 08:00:00");
    staff().delete_employee(gone);
    expect_rule(
        [&] { staff().pay_salary({.employee_id = gone, .amount = 10, .account_id = cash}); },
        "Сотрудник не найден");
    expect_rule([&] { staff().pay_salary({.employee_id = id, .amount = 0, .account_id = cash}); },
                "Укажите сумму выплаты");
    expect_rule([&] { staff().pay_salary({.employee_id = id, .amount = 10, .account_id = 99}); },
                "Счёт не найден");
    expect_rule(
        [&] { staff().pay_salary({.employee_id = id, .amount = 5000, .account_id = cash}); },
        "Недостаточно средств на «Касса». Доступно: 1 000 ₽");
    EXPECT_EQ(count("expenses"), 0);
    EXPECT_EQ(count("salary_payments"), 0);
    EXPECT_EQ(count("operations"), 0);
    EXPECT_DOUBLE_EQ(balance(cash), 1000);
}

TEST_F(SalaryServiceTest, PaymentHistoryOutlivesTheEmployee) {
    const auto cash = add_account("Касса", 100000);
    const auto id = hire("Марк", 50000, 5, "2026-01-01 08:00:00");
    clock().set_fixed_local("2026-03-05 12:00:00");
    staff().pay_salary({.employee_id = id, .amount = 100, .account_id = cash});
    clock().set_fixed_local("2026-03-10 12:00:00");
    staff().pay_salary(
        {.employee_id = id, .amount = 200, .account_id = cash, .comment = " аванс "});
    db().run("UPDATE accounts SET name = 'Касса 1'");
    staff().delete_employee(id);

    const auto history = staff().list_salary_payments(id);
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[0].amount, 200);
    EXPECT_EQ(history[0].comment, "аванс");
    EXPECT_EQ(history[0].account_name, "Касса 1");
    EXPECT_EQ(history[0].period_from, "2026-03-01");
    EXPECT_EQ(history[1].amount, 100);
    EXPECT_EQ(history[1].comment, "Зарплата · 03.2026");
    expect_rule([&] { staff().list_salary_payments(999); }, "Сотрудник не найден");
}
