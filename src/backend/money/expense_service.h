#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/db/service_core.h"
#include "backend/wire/expense_records.h"
#include "backend/wire/money_period_records.h"

namespace vendello::backend {

class MoneyService;

// The only values of expenses.category, in the order the screens offer them.
inline constexpr std::array<std::string_view, 5> kExpenseCategories = {
    "Закупки", "Заработная плата", "Аренда", "Благотворительность", "Накопительный фонд"};

// Money that leaves the business outside supplies and refunds: expenses paid from accounts,
// rent with the date of the next one, the staff list with fines, and salary payments.
// Expenses and rent live in expense_service.cpp, staff and salary in salary.cpp.
class ExpenseService {
public:
    explicit ExpenseService(ServiceCore& core, MoneyService& money);

    std::vector<ExpenseOut> list_expenses(const std::optional<std::string>& category);
    // At most `limit` expenses of the category (all without one), newest first by the stored
    // stamp then id; with `before_id` those that follow that expense in this order.
    std::vector<ExpenseOut> list_expense_page(const std::optional<std::string>& category,
                                              std::int64_t limit,
                                              std::optional<std::int64_t> before_id);
    ExpenseSummaryOut summarize_expenses(const std::optional<std::string>& category);
    ExpenseOut create_expense(const ExpenseCreate& data);
    RentSummaryOut rent_summary();
    RentSummaryOut pay_rent(const RentPayIn& data);

    std::vector<EmployeeOut> list_employees();
    EmployeeOut create_employee(const EmployeeCreate& data);
    EmployeeOut update_employee(std::int64_t employee_id, const EmployeeUpdate& data);
    void delete_employee(std::int64_t employee_id);
    EmployeeOut add_salary_fine(const SalaryFineCreate& data);
    SalaryOverviewOut salary_overview();
    SalaryOverviewOut pay_salary(const SalaryPayIn& data);
    std::vector<SalaryPaymentOut> list_salary_payments(std::int64_t employee_id);

    // Calendar helpers over local dates "YYYY-MM-DD".
    struct MonthBounds {
        std::string first;
        std::string last;
    };
    // First and last day of the month of `date`, moved by `month_offset` months.
    static MonthBounds month_bounds(const std::string& date, int month_offset = 0);
    // The next pay day strictly after `today`; the day is clamped to 1..28 (empty counts as 1).
    static std::string next_pay_date(std::optional<int> pay_day, const std::string& today);
    // True for a real calendar date written exactly as YYYY-MM-DD.
    static bool is_valid_date(std::string_view text);

private:
    // The expense step shared by create_expense, pay_rent and pay_salary; never commits.
    ExpenseOut create_expense_in(Operation& op, const ExpenseCreate& data);
    static std::vector<ExpenseOut> list_expenses_in(Operation& op, const std::string& category);
    static RentSummaryOut rent_summary_in(Operation& op);
    static SalaryOverviewOut salary_overview_in(Operation& op);

    ServiceCore& m_core;
    MoneyService& m_money;
};

}  // namespace vendello::backend
