// Staff, fines and salary of ExpenseService (expenses and rent are in expense_service.cpp).

#include <cmath>

#include "backend/db/service_helpers.h"
#include "backend/money/expense_service.h"
#include "backend/wire/errors.h"

namespace vendello::backend {

namespace {

constexpr const char* kDefaultPosition = "Сотрудник";
constexpr const char* kDefaultFineTitle = "Штраф";
constexpr const char* kSalaryCategory = "Заработная плата";

constexpr const char* kEmployeeSelect =
    "SELECT e.id, e.name, e.email, e.position, e.monthly_salary, e.pay_day, e.is_active, "
    "e.created_at, "
    "COALESCE((SELECT SUM(f.amount) FROM salary_fines f WHERE f.employee_id = e.id), 0) "
    "AS fines_total FROM employees e ";

EmployeeOut employee_from_row(const Statement& row) {
    EmployeeOut out;
    out.id = row.int64("id");
    out.name = row.text("name");
    out.email = row.opt_text("email");
    const std::string position = row.opt_text("position").value_or("");
    out.position = position.empty() ? kDefaultPosition : position;
    out.monthly_salary = row.opt_real("monthly_salary").value_or(0);
    const auto pay_day = row.opt_int64("pay_day").value_or(0);
    out.pay_day = pay_day == 0 ? 1 : static_cast<int>(pay_day);
    out.is_active = stored_flag(row, "is_active");
    out.created_at = row.opt_text("created_at").value_or("");
    out.fines_total = row.real("fines_total");
    return out;
}

std::optional<EmployeeOut> find_active_employee(Operation& op, std::int64_t employee_id) {
    auto row = op.db().query(std::string(kEmployeeSelect) + "WHERE e.id = ? AND e.is_active = 1",
                             employee_id);
    if (!row.step()) {
        return std::nullopt;
    }
    return employee_from_row(row);
}

EmployeeOut require_active_employee(Operation& op, std::int64_t employee_id) {
    auto employee = find_active_employee(op, employee_id);
    if (!employee) {
        throw RuleError("Сотрудник не найден");
    }
    return *employee;
}

std::vector<EmployeeOut> active_employees(Operation& op) {
    auto rows = op.db().query(std::string(kEmployeeSelect) +
                              "WHERE e.is_active = 1 ORDER BY e.name COLLATE russian, e.id");
    std::vector<EmployeeOut> out;
    while (rows.step()) {
        out.push_back(employee_from_row(rows));
    }
    return out;
}

std::string required_name(const std::string& raw) {
    std::string name = trim(raw);
    if (name.empty()) {
        throw RuleError("Укажите имя сотрудника");
    }
    return name;
}

int checked_pay_day(int pay_day) {
    if (pay_day < 1 || pay_day > 28) {
        throw RuleError("День выплаты должен быть от 1 до 28");
    }
    return pay_day;
}

std::optional<std::string> optional_email(const std::optional<std::string>& value) {
    std::string email = value ? trim(*value) : std::string();
    if (email.empty()) {
        return std::nullopt;
    }
    return email;
}

std::string position_or_default(const std::optional<std::string>& value) {
    std::string position = value ? trim(*value) : std::string();
    return position.empty() ? kDefaultPosition : position;
}

// "YYYY-MM-DD" → "DD.MM.YYYY"
std::string dotted_date(const std::string& date) {
    return date.substr(8, 2) + "." + date.substr(5, 2) + "." + date.substr(0, 4);
}

// Sum and count of an employee's payments dated (by the date part) within [first, last].
std::pair<double, std::int64_t> payments_between(Operation& op, std::int64_t employee_id,
                                                 const std::string& first,
                                                 const std::string& last) {
    auto row = op.db().query(
        "SELECT COALESCE(SUM(amount), 0), COUNT(*) FROM salary_payments "
        "WHERE employee_id = ? AND substr(created_at, 1, 10) BETWEEN ? AND ?",
        employee_id, first, last);
    row.step();
    return {row.real(0), row.int64(1)};
}

SalaryEmployeeOut salary_line(Operation& op, const EmployeeOut& employee,
                              const ExpenseService::MonthBounds& month,
                              const ExpenseService::MonthBounds& previous,
                              const std::string& today) {
    const double salary = employee.monthly_salary;
    SalaryEmployeeOut out;
    out.id = employee.id;
    out.name = employee.name;
    out.email = employee.email;
    out.monthly_salary = salary;
    out.pay_day = employee.pay_day;
    out.period_from = month.first;
    out.period_to = month.last;

    const auto [paid, count] = payments_between(op, employee.id, month.first, month.last);
    out.payments_count = count;
    const double before = op.db()
                              .scalar_real(
                                  "SELECT COALESCE(SUM(amount), 0) FROM salary_payments "
                                  "WHERE employee_id = ? AND substr(created_at, 1, 10) < ?",
                                  employee.id, month.first)
                              .value_or(0);
    out.include_previous = std::max(salary - before, 0.0) > 0.01 && before > 0;

    double fines_sum = 0;
    auto fines = op.db().query(
        "SELECT amount, title FROM salary_fines "
        "WHERE employee_id = ? AND substr(created_at, 1, 10) BETWEEN ? AND ? ORDER BY id DESC",
        employee.id, month.first, month.last);
    while (fines.step()) {
        SalaryFineOut fine;
        fine.amount = fines.real(0);
        const std::string title = fines.opt_text(1).value_or("");
        fine.title = title.empty() ? kDefaultFineTitle : title;
        fines_sum += fine.amount;
        out.fines.push_back(std::move(fine));
    }

    double due = salary - paid - fines_sum;
    // An employee hired before this month and not yet paid in it also gets what last month's
    // payments left open; only the one previous month is carried.
    const std::string hired =
        employee.created_at.size() >= 10 ? employee.created_at.substr(0, 10) : month.first;
    if (hired < month.first && count == 0) {
        const double last_paid =
            payments_between(op, employee.id, previous.first, previous.last).first;
        if (last_paid + 0.01 < salary) {
            const double carry = salary - last_paid;
            due += carry;
            out.include_previous = carry > 0.01;
        }
    }

    out.is_overpay = due < -kMoneyTolerance;
    out.balance = round2(due);
    out.balance_detail = "период " + dotted_date(month.first) + " — " + dotted_date(month.last) +
                         " · к выплате " + money_plain(std::fabs(out.balance)) + " (ЗП " +
                         money_plain(salary) + ")";
    if (out.include_previous) {
        out.balance_detail += " · включая невыплаченное с прошлых периодов";
    }

    auto last = op.db().query(
        "SELECT created_at, amount FROM salary_payments WHERE employee_id = ? "
        "ORDER BY created_at DESC, id DESC LIMIT 1",
        employee.id);
    if (last.step()) {
        out.last_payment_at = last.text(0);
        out.last_payment_amount = last.real(1);
    }
    out.next_payment_date = ExpenseService::next_pay_date(employee.pay_day, today);
    return out;
}

}  // namespace

// ---- staff ----

std::vector<EmployeeOut> ExpenseService::list_employees() {
    Operation op(m_core, Operation::Kind::read);
    return active_employees(op);
}

EmployeeOut ExpenseService::create_employee(const EmployeeCreate& data) {
    Operation op(m_core);
    const std::string name = required_name(data.name);
    const int pay_day = checked_pay_day(data.pay_day.value_or(0) == 0 ? 1 : *data.pay_day);
    op.db().run(
        "INSERT INTO employees (name, email, position, monthly_salary, pay_day, is_active, "
        "created_at) VALUES (?, ?, ?, ?, ?, 1, ?)",
        name, optional_email(data.email), position_or_default(data.position),
        data.monthly_salary.value_or(0), pay_day, op.clock().local_now());
    auto out = require_active_employee(op, op.db().last_insert_id());
    op.commit();
    return out;
}

EmployeeOut ExpenseService::update_employee(std::int64_t employee_id, const EmployeeUpdate& data) {
    Operation op(m_core);
    const EmployeeOut current = require_active_employee(op, employee_id);
    const std::string name = data.name ? required_name(*data.name) : current.name;
    const auto email = data.email ? optional_email(data.email) : current.email;
    const std::string position =
        data.position ? position_or_default(data.position) : current.position;
    const double salary = data.monthly_salary.value_or(current.monthly_salary);
    const int pay_day = data.pay_day ? checked_pay_day(*data.pay_day) : current.pay_day;
    op.db().run(
        "UPDATE employees SET name = ?, email = ?, position = ?, monthly_salary = ?, pay_day = ? "
        "WHERE id = ?",
        name, email, position, salary, pay_day, employee_id);
    auto out = require_active_employee(op, employee_id);
    op.commit();
    return out;
}

void ExpenseService::delete_employee(std::int64_t employee_id) {
    Operation op(m_core);
    // Retired, never removed: payments and fines keep their employee.
    op.db().run("UPDATE employees SET is_active = 0 WHERE id = ? AND is_active = 1", employee_id);
    if (op.db().changes() == 0) {
        throw RuleError("Сотрудник не найден");
    }
    op.commit();
}

EmployeeOut ExpenseService::add_salary_fine(const SalaryFineCreate& data) {
    Operation op(m_core);
    require_active_employee(op, data.employee_id);
    if (data.amount <= 0) {
        throw RuleError("Сумма штрафа должна быть больше нуля");
    }
    const std::string title = trim(data.title);
    op.db().run(
        "INSERT INTO salary_fines (employee_id, amount, title, created_at) VALUES (?, ?, ?, ?)",
        data.employee_id, data.amount, title.empty() ? kDefaultFineTitle : title,
        op.clock().local_now());
    auto out = require_active_employee(op, data.employee_id);
    op.commit();
    return out;
}

// ---- salary ----

SalaryOverviewOut ExpenseService::salary_overview_in(Operation& op) {
    const std::string today = op.clock().local_today();
    const MonthBounds month = month_bounds(today);
    const MonthBounds previous = month_bounds(today, -1);
    SalaryOverviewOut out;
    double fund = 0;
    double balance_total = 0;
    for (const EmployeeOut& employee : active_employees(op)) {
        fund += employee.monthly_salary;
        if (employee.monthly_salary > 0) {
            ++out.with_salary;
        }
        SalaryEmployeeOut line = salary_line(op, employee, month, previous, today);
        balance_total += line.is_overpay ? line.balance : std::max(line.balance, 0.0);
        out.employees.push_back(std::move(line));
    }
    out.total_employees = static_cast<std::int64_t>(out.employees.size());
    out.monthly_fund = round2(fund);
    out.balance_total = round2(balance_total);
    return out;
}

SalaryOverviewOut ExpenseService::salary_overview() {
    Operation op(m_core, Operation::Kind::read);
    return salary_overview_in(op);
}

SalaryOverviewOut ExpenseService::pay_salary(const SalaryPayIn& data) {
    Operation op(m_core);
    const EmployeeOut employee = require_active_employee(op, data.employee_id);
    if (data.amount <= 0) {
        throw RuleError("Укажите сумму выплаты");
    }
    const MonthBounds month = month_bounds(op.clock().local_today());
    const std::string comment = data.comment ? trim(*data.comment) : std::string();

    ExpenseCreate expense;
    expense.category = kSalaryCategory;
    expense.name = employee.name;
    expense.amount = data.amount;
    expense.qty = 1.0;
    // "Зарплата · MM.YYYY" of the current month when no comment is given.
    expense.note = comment.empty()
                       ? "Зарплата · " + month.first.substr(5, 2) + "." + month.first.substr(0, 4)
                       : comment;
    expense.account_id = data.account_id;
    const ExpenseOut stored = create_expense_in(op, expense);

    op.db().run(
        "INSERT INTO salary_payments (employee_id, amount, period_from, period_to, account_id, "
        "expense_id, created_at) VALUES (?, ?, ?, ?, ?, ?, ?)",
        employee.id, data.amount, month.first, month.last, data.account_id, stored.id,
        stored.created_at);
    auto out = salary_overview_in(op);
    op.commit();
    return out;
}

std::vector<SalaryPaymentOut> ExpenseService::list_salary_payments(std::int64_t employee_id) {
    Operation op(m_core, Operation::Kind::read);
    // Retired employees keep their history.
    if (!op.db().scalar_int("SELECT id FROM employees WHERE id = ?", employee_id)) {
        throw RuleError("Сотрудник не найден");
    }
    auto rows = op.db().query(
        "SELECT p.id, p.employee_id, p.amount, p.period_from, p.period_to, p.account_id, "
        "a.name AS account_name, x.note AS comment, p.created_at "
        "FROM salary_payments p "
        "LEFT JOIN accounts a ON a.id = p.account_id "
        "LEFT JOIN expenses x ON x.id = p.expense_id "
        "WHERE p.employee_id = ? ORDER BY p.created_at DESC, p.id DESC",
        employee_id);
    std::vector<SalaryPaymentOut> out;
    while (rows.step()) {
        SalaryPaymentOut payment;
        payment.id = rows.int64("id");
        payment.employee_id = rows.int64("employee_id");
        payment.amount = rows.real("amount");
        payment.period_from = rows.opt_text("period_from");
        payment.period_to = rows.opt_text("period_to");
        payment.account_id = rows.opt_int64("account_id");
        payment.account_name = rows.opt_text("account_name");
        payment.comment = rows.opt_text("comment");
        payment.created_at = rows.text("created_at");
        out.push_back(std::move(payment));
    }
    return out;
}

}  // namespace vendello::backend
