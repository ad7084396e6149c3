#include "backend/http/http_frame.h"
#include "backend/service/backend_service.h"
#include "backend/wire/expense_records.h"

namespace vendello::backend {

// Expenses, rent and salary, and the staff list. The POST routes here answer 200, not 201.
void register_expense_routes(ApiRouter& router, BackendService& service) {
    ExpenseService& expenses = service.expenses();

    router.get("/api/expenses", Errors::plain, [&expenses](const ApiRequest& req) {
        const auto query = req.query<ExpenseQuery>();
        if (const auto page = req.query<ExpensePageQuery>(); page.limit || page.before_id) {
            return ApiResponse::record(expenses.list_expense_page(
                query.category, page.limit.value_or(100), page.before_id));
        }
        return ApiResponse::record(expenses.list_expenses(query.category));
    });
    router.describe_last()
        .query<ExpenseQuery>()
        .query<ExpensePageQuery>()
        .answers<std::vector<ExpenseOut>>();
    router.get("/api/expenses/summary", Errors::plain, [&expenses](const ApiRequest& req) {
        return ApiResponse::record(expenses.summarize_expenses(req.query<ExpenseQuery>().category));
    });
    router.describe_last().query<ExpenseQuery>().answers<ExpenseSummaryOut>();
    router.post("/api/expenses", Errors::any, [&expenses](const ApiRequest& req) {
        const auto in = req.body<ExpenseCreate>();
        return ApiResponse::record(expenses.create_expense(in));
    });
    router.describe_last().body<ExpenseCreate>().answers<ExpenseOut>();
    router.get("/api/expenses/rent/summary", Errors::plain, [&expenses](const ApiRequest&) {
        return ApiResponse::record(expenses.rent_summary());
    });
    router.describe_last().answers<RentSummaryOut>();
    router.post("/api/expenses/rent/pay", Errors::any, [&expenses](const ApiRequest& req) {
        const auto in = req.body<RentPayIn>();
        return ApiResponse::record(expenses.pay_rent(in));
    });
    router.describe_last().body<RentPayIn>().answers<RentSummaryOut>();
    router.get("/api/expenses/salary/overview", Errors::plain, [&expenses](const ApiRequest&) {
        return ApiResponse::record(expenses.salary_overview());
    });
    router.describe_last().answers<SalaryOverviewOut>();
    router.post("/api/expenses/salary/pay", Errors::any, [&expenses](const ApiRequest& req) {
        const auto in = req.body<SalaryPayIn>();
        return ApiResponse::record(expenses.pay_salary(in));
    });
    router.describe_last().body<SalaryPayIn>().answers<SalaryOverviewOut>();
    router.get("/api/expenses/salary/payments", Errors::any, [&expenses](const ApiRequest& req) {
        const auto query = req.query<SalaryPaymentsQuery>();
        return ApiResponse::record(expenses.list_salary_payments(query.employee_id));
    });
    router.describe_last().query<SalaryPaymentsQuery>().answers<std::vector<SalaryPaymentOut>>();

    router.get("/api/employees", Errors::plain, [&expenses](const ApiRequest&) {
        return ApiResponse::record(expenses.list_employees());
    });
    router.describe_last().answers<std::vector<EmployeeOut>>();
    router.post("/api/employees", Errors::any, [&expenses](const ApiRequest& req) {
        const auto in = req.body<EmployeeCreate>();
        return ApiResponse::record(expenses.create_employee(in));
    });
    router.describe_last().body<EmployeeCreate>().answers<EmployeeOut>();
    router.post("/api/employees/fines", Errors::any, [&expenses](const ApiRequest& req) {
        const auto in = req.body<SalaryFineCreate>();
        return ApiResponse::record(expenses.add_salary_fine(in));
    });
    router.describe_last().body<SalaryFineCreate>().answers<EmployeeOut>();
    router.patch("/api/employees/{employee_id}", Errors::any, [&expenses](const ApiRequest& req) {
        const auto id = req.path_id("employee_id");
        const auto in = req.body<EmployeeUpdate>();
        return ApiResponse::record(expenses.update_employee(id, in));
    });
    router.describe_last().body<EmployeeUpdate>().answers<EmployeeOut>();
    router.del("/api/employees/{employee_id}", Errors::any, [&expenses](const ApiRequest& req) {
        expenses.delete_employee(req.path_id("employee_id"));
        return ApiResponse::ok_true();
    });
    router.describe_last().answers_ok();
}

}  // namespace vendello::backend
