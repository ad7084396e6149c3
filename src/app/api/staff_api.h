#pragma once

// Expenses, rent, staff and salary. Each call sends exactly its request and returns the record the
// server answers with.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/api/api_client.h"
#include "backend/wire/expense_records.h"
#include "backend/wire/money_period_records.h"

namespace vendello::app {

class StaffApi {
public:
    explicit StaffApi(ApiClient& client) : m_client(client) {}

    std::vector<backend::ExpenseOut> expenses(
        const std::optional<std::string>& category = std::nullopt);
    // One page of a category, newest first; with `before_id` the page after that expense.
    std::vector<backend::ExpenseOut> expense_page(const std::string& category, int limit,
                                                  std::optional<std::int64_t> before_id = {});
    // Count and sum of every expense of the category.
    backend::ExpenseSummaryOut expense_summary(const std::string& category);
    backend::ExpenseOut create_expense(const Json& payload);
    backend::RentSummaryOut rent_summary();
    backend::RentSummaryOut pay_rent(const Json& payload);
    backend::SalaryOverviewOut salary_overview();
    backend::SalaryOverviewOut pay_salary(const Json& payload);
    std::vector<backend::SalaryPaymentOut> salary_payments(std::int64_t employee_id);
    std::vector<backend::EmployeeOut> employees();
    backend::EmployeeOut create_employee(const Json& payload);
    backend::EmployeeOut update_employee(std::int64_t employee_id, const Json& payload);
    void delete_employee(std::int64_t employee_id);
    backend::EmployeeOut add_employee_fine(const Json& payload);

private:
    // Held by reference and not owned, so the client must outlive this object.
    ApiClient& m_client;
};

}  // namespace vendello::app
