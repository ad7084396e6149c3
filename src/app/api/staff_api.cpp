#include "app/api/staff_api.h"

#include "app/api/api_answer.h"
#include "app/api/request_parts.h"

namespace vendello::app {

namespace {

// In this class the GET calls report errors with kStatus and the calls that change data with
// kDetail. A new method should pick its style the same way.
constexpr auto kDetail = ApiClient::ErrorStyle::detail;
constexpr auto kStatus = ApiClient::ErrorStyle::status;

}  // namespace

std::vector<backend::ExpenseOut> StaffApi::expenses(const std::optional<std::string>& category) {
    ApiClient::Query query;
    add_when_set(query, "category", category);
    return ask<std::vector<backend::ExpenseOut>>(m_client, "GET", "/api/expenses", query,
                                                 std::nullopt, kStatus);
}

std::vector<backend::ExpenseOut> StaffApi::expense_page(const std::string& category, int limit,
                                                        std::optional<std::int64_t> before_id) {
    ApiClient::Query query{{"category", category}, {"limit", std::to_string(limit)}};
    if (before_id) {
        query.emplace_back("before_id", std::to_string(*before_id));
    }
    return ask<std::vector<backend::ExpenseOut>>(m_client, "GET", "/api/expenses", query,
                                                 std::nullopt, kStatus);
}

backend::ExpenseSummaryOut StaffApi::expense_summary(const std::string& category) {
    return ask<backend::ExpenseSummaryOut>(m_client, "GET", "/api/expenses/summary",
                                           {{"category", category}}, std::nullopt, kStatus);
}

backend::ExpenseOut StaffApi::create_expense(const Json& payload) {
    return ask<backend::ExpenseOut>(m_client, "POST", "/api/expenses", {}, payload, kDetail);
}

backend::RentSummaryOut StaffApi::rent_summary() {
    return ask<backend::RentSummaryOut>(m_client, "GET", "/api/expenses/rent/summary", {},
                                        std::nullopt, kStatus);
}

// The answer has the same type as rent_summary, so a caller can show the new state without a
// second request.
backend::RentSummaryOut StaffApi::pay_rent(const Json& payload) {
    return ask<backend::RentSummaryOut>(m_client, "POST", "/api/expenses/rent/pay", {}, payload,
                                        kDetail);
}

backend::SalaryOverviewOut StaffApi::salary_overview() {
    return ask<backend::SalaryOverviewOut>(m_client, "GET", "/api/expenses/salary/overview", {},
                                           std::nullopt, kStatus);
}

// Like pay_rent, this answers with the whole overview and not with the single payment;
// salary_payments lists those.
backend::SalaryOverviewOut StaffApi::pay_salary(const Json& payload) {
    return ask<backend::SalaryOverviewOut>(m_client, "POST", "/api/expenses/salary/pay", {},
                                           payload, kDetail);
}

std::vector<backend::SalaryPaymentOut> StaffApi::salary_payments(std::int64_t employee_id) {
    // The employee is a query filter here, whereas update_employee and delete_employee put the id
    // in the path.
    return ask<std::vector<backend::SalaryPaymentOut>>(
        m_client, "GET", "/api/expenses/salary/payments",
        {{"employee_id", std::to_string(employee_id)}}, std::nullopt, kStatus);
}

std::vector<backend::EmployeeOut> StaffApi::employees() {
    return ask<std::vector<backend::EmployeeOut>>(m_client, "GET", "/api/employees", {},
                                                  std::nullopt, kStatus);
}

backend::EmployeeOut StaffApi::create_employee(const Json& payload) {
    return ask<backend::EmployeeOut>(m_client, "POST", "/api/employees", {}, payload, kDetail);
}

backend::EmployeeOut StaffApi::update_employee(std::int64_t employee_id, const Json& payload) {
    return ask<backend::EmployeeOut>(m_client, "PATCH", id_path("/api/employees/", employee_id), {},
                                     payload, kDetail);
}

void StaffApi::delete_employee(std::int64_t employee_id) {
    // ask<void> yields no record, and C++ allows a void function to return a void expression, so
    // the call keeps the form of the others.
    return ask<void>(m_client, "DELETE", id_path("/api/employees/", employee_id), {}, std::nullopt,
                     kDetail);
}

// The path names no employee, so the payload has to say who is fined. The answer is the employee's
// record, not a record of the fine.
backend::EmployeeOut StaffApi::add_employee_fine(const Json& payload) {
    return ask<backend::EmployeeOut>(m_client, "POST", "/api/employees/fines", {}, payload,
                                     kDetail);
}

}  // namespace vendello::app
