#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backend/wire/records.h"

namespace vendello::backend {

struct ExpenseCreate {
    std::string category;
    std::string name;
    std::optional<std::string> sku;
    std::optional<double> amount = 0.0;
    // Absent or null reads as 1.
    std::optional<double> qty = 1.0;
    std::optional<std::string> note;
    std::optional<std::int64_t> account_id;
    std::optional<std::int64_t> product_id;
    bool add_to_stock = false;

    static constexpr auto fields() {
        return std::tuple{
            field("category", &ExpenseCreate::category).chars_at_most(kNameMaxChars).required(),
            field("name", &ExpenseCreate::name).chars_at_most(kNameMaxChars).required(),
            field("sku", &ExpenseCreate::sku).chars_at_most(kCodeMaxChars),
            field("amount", &ExpenseCreate::amount),
            field("qty", &ExpenseCreate::qty).quantity(),
            field("note", &ExpenseCreate::note).chars_at_most(kTextMaxChars),
            field("account_id", &ExpenseCreate::account_id),
            field("product_id", &ExpenseCreate::product_id),
            field("add_to_stock", &ExpenseCreate::add_to_stock)};
    }
};

struct ExpenseOut {
    std::int64_t id = 0;
    std::string category;
    std::string name;
    std::optional<std::string> sku;
    double amount = 0;
    double qty = 1;
    std::optional<std::string> note;
    std::optional<std::int64_t> account_id;
    std::string created_at;
    // In the answer to a new purchase: whether a product's stock grew by it (an article that
    // names no product adds nothing). Lists leave it false.
    bool stock_added = false;

    static constexpr auto fields() {
        return std::tuple{field("id", &ExpenseOut::id),
                          field("category", &ExpenseOut::category),
                          field("name", &ExpenseOut::name),
                          field("sku", &ExpenseOut::sku),
                          field("amount", &ExpenseOut::amount),
                          field("qty", &ExpenseOut::qty),
                          field("note", &ExpenseOut::note),
                          field("account_id", &ExpenseOut::account_id),
                          field("created_at", &ExpenseOut::created_at),
                          field("stock_added", &ExpenseOut::stock_added)};
    }
};

struct ExpenseQuery {
    std::optional<std::string> category;

    static constexpr auto fields() {
        return std::tuple{field("category", &ExpenseQuery::category).chars_at_most(kNameMaxChars)};
    }
};

struct RentPayIn {
    double amount = 0;
    std::int64_t account_id = 0;
    std::string description = "Аренда помещения";
    std::optional<std::string> next_rent_date;
    std::optional<std::string> comment;

    static constexpr auto fields() {
        return std::tuple{
            field("amount", &RentPayIn::amount).required(),
            field("account_id", &RentPayIn::account_id).required(),
            field("description", &RentPayIn::description).chars_at_most(kTextMaxChars),
            field("next_rent_date", &RentPayIn::next_rent_date).chars_at_most(kCodeMaxChars),
            field("comment", &RentPayIn::comment).chars_at_most(kTextMaxChars)};
    }
};

struct RentSummaryOut {
    std::optional<std::string> last_payment_at;
    std::optional<double> last_payment_amount;
    std::optional<std::string> next_rent_date;
    std::vector<ExpenseOut> items;
    double total = 0;

    static constexpr auto fields() {
        return std::tuple{field("last_payment_at", &RentSummaryOut::last_payment_at),
                          field("last_payment_amount", &RentSummaryOut::last_payment_amount),
                          field("next_rent_date", &RentSummaryOut::next_rent_date),
                          field("items", &RentSummaryOut::items),
                          field("total", &RentSummaryOut::total)};
    }
};

struct EmployeeCreate {
    std::string name;
    std::optional<std::string> email;
    std::optional<std::string> position = std::string("Сотрудник");
    std::optional<double> monthly_salary = 0.0;
    // 0 or null counts as 1.
    std::optional<int> pay_day = 1;

    static constexpr auto fields() {
        return std::tuple{
            field("name", &EmployeeCreate::name).chars_at_most(kNameMaxChars).required(),
            field("email", &EmployeeCreate::email).chars_at_most(kNameMaxChars),
            field("position", &EmployeeCreate::position).chars_at_most(kNameMaxChars),
            field("monthly_salary", &EmployeeCreate::monthly_salary),
            field("pay_day", &EmployeeCreate::pay_day)};
    }
};

// Null (or absent) keeps the stored value.
struct EmployeeUpdate {
    std::optional<std::string> name;
    std::optional<std::string> email;
    std::optional<std::string> position;
    std::optional<double> monthly_salary;
    std::optional<int> pay_day;

    static constexpr auto fields() {
        return std::tuple{field("name", &EmployeeUpdate::name).chars_at_most(kNameMaxChars),
                          field("email", &EmployeeUpdate::email).chars_at_most(kNameMaxChars),
                          field("position", &EmployeeUpdate::position).chars_at_most(kNameMaxChars),
                          field("monthly_salary", &EmployeeUpdate::monthly_salary),
                          field("pay_day", &EmployeeUpdate::pay_day)};
    }
};

struct EmployeeOut {
    std::int64_t id = 0;
    std::string name;
    std::optional<std::string> email;
    std::string position = "Сотрудник";
    double monthly_salary = 0;
    int pay_day = 1;
    bool is_active = true;
    std::string created_at;
    double fines_total = 0;

    static constexpr auto fields() {
        return std::tuple{field("id", &EmployeeOut::id),
                          field("name", &EmployeeOut::name),
                          field("email", &EmployeeOut::email),
                          field("position", &EmployeeOut::position),
                          field("monthly_salary", &EmployeeOut::monthly_salary),
                          field("pay_day", &EmployeeOut::pay_day),
                          field("is_active", &EmployeeOut::is_active),
                          field("created_at", &EmployeeOut::created_at),
                          field("fines_total", &EmployeeOut::fines_total)};
    }
};

struct SalaryFineCreate {
    std::int64_t employee_id = 0;
    double amount = 0;
    std::string title = "Штраф";

    static constexpr auto fields() {
        return std::tuple{field("employee_id", &SalaryFineCreate::employee_id).required(),
                          field("amount", &SalaryFineCreate::amount).required(),
                          field("title", &SalaryFineCreate::title).chars_at_most(kNameMaxChars)};
    }
};

struct SalaryFineOut {
    double amount = 0;
    std::string title = "Штраф";

    static constexpr auto fields() {
        return std::tuple{field("amount", &SalaryFineOut::amount),
                          field("title", &SalaryFineOut::title)};
    }
};

struct SalaryPayIn {
    std::int64_t employee_id = 0;
    double amount = 0;
    std::int64_t account_id = 0;
    std::optional<std::string> comment;

    static constexpr auto fields() {
        return std::tuple{field("employee_id", &SalaryPayIn::employee_id).required(),
                          field("amount", &SalaryPayIn::amount).required(),
                          field("account_id", &SalaryPayIn::account_id).required(),
                          field("comment", &SalaryPayIn::comment).chars_at_most(kTextMaxChars)};
    }
};

struct SalaryPaymentOut {
    std::int64_t id = 0;
    std::int64_t employee_id = 0;
    double amount = 0;
    std::optional<std::string> period_from;
    std::optional<std::string> period_to;
    std::optional<std::int64_t> account_id;
    std::optional<std::string> account_name;
    std::optional<std::string> comment;
    std::string created_at;

    static constexpr auto fields() {
        return std::tuple{field("id", &SalaryPaymentOut::id),
                          field("employee_id", &SalaryPaymentOut::employee_id),
                          field("amount", &SalaryPaymentOut::amount),
                          field("period_from", &SalaryPaymentOut::period_from),
                          field("period_to", &SalaryPaymentOut::period_to),
                          field("account_id", &SalaryPaymentOut::account_id),
                          field("account_name", &SalaryPaymentOut::account_name),
                          field("comment", &SalaryPaymentOut::comment),
                          field("created_at", &SalaryPaymentOut::created_at)};
    }
};

struct SalaryPaymentsQuery {
    std::int64_t employee_id = 0;

    static constexpr auto fields() {
        return std::tuple{field("employee_id", &SalaryPaymentsQuery::employee_id).required()};
    }
};

struct SalaryEmployeeOut {
    std::int64_t id = 0;
    std::string name;
    std::optional<std::string> email;
    double monthly_salary = 0;
    double balance = 0;
    bool is_overpay = false;
    std::string period_from;
    std::string period_to;
    std::string balance_detail;
    bool include_previous = false;
    std::optional<std::string> last_payment_at;
    std::optional<double> last_payment_amount;
    std::string next_payment_date;
    int pay_day = 1;
    std::int64_t payments_count = 0;
    std::vector<SalaryFineOut> fines;

    static constexpr auto fields() {
        return std::tuple{field("id", &SalaryEmployeeOut::id),
                          field("name", &SalaryEmployeeOut::name),
                          field("email", &SalaryEmployeeOut::email),
                          field("monthly_salary", &SalaryEmployeeOut::monthly_salary),
                          field("balance", &SalaryEmployeeOut::balance),
                          field("is_overpay", &SalaryEmployeeOut::is_overpay),
                          field("period_from", &SalaryEmployeeOut::period_from),
                          field("period_to", &SalaryEmployeeOut::period_to),
                          field("balance_detail", &SalaryEmployeeOut::balance_detail),
                          field("include_previous", &SalaryEmployeeOut::include_previous),
                          field("last_payment_at", &SalaryEmployeeOut::last_payment_at),
                          field("last_payment_amount", &SalaryEmployeeOut::last_payment_amount),
                          field("next_payment_date", &SalaryEmployeeOut::next_payment_date),
                          field("pay_day", &SalaryEmployeeOut::pay_day),
                          field("payments_count", &SalaryEmployeeOut::payments_count),
                          field("fines", &SalaryEmployeeOut::fines)};
    }
};

struct SalaryOverviewOut {
    std::vector<SalaryEmployeeOut> employees;
    double monthly_fund = 0;
    double balance_total = 0;
    std::int64_t with_salary = 0;
    std::int64_t total_employees = 0;

    static constexpr auto fields() {
        return std::tuple{field("employees", &SalaryOverviewOut::employees),
                          field("monthly_fund", &SalaryOverviewOut::monthly_fund),
                          field("balance_total", &SalaryOverviewOut::balance_total),
                          field("with_salary", &SalaryOverviewOut::with_salary),
                          field("total_employees", &SalaryOverviewOut::total_employees)};
    }
};

}  // namespace vendello::backend
