#include "backend/money/expense_service.h"

#include <algorithm>
#include <cstdio>

#include "backend/db/service_helpers.h"
#include "backend/money/money_service.h"
#include "backend/wire/errors.h"

namespace vendello::backend {

namespace {

constexpr const char* kRentCategory = "Аренда";
constexpr const char* kRentNextDateKey = "rent_next_date";

struct CivilDate {
    int year = 0;
    int month = 0;
    int day = 0;
};

bool is_leap(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int days_in_month(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && is_leap(year) ? 29 : kDays[month - 1];
}

std::optional<CivilDate> parse_date(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        return std::nullopt;
    }
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (text[i] < '0' || text[i] > '9') {
            return std::nullopt;
        }
    }
    auto number = [&](std::size_t from, std::size_t len) {
        int n = 0;
        for (std::size_t i = from; i < from + len; ++i) {
            n = n * 10 + (text[i] - '0');
        }
        return n;
    };
    CivilDate date{number(0, 4), number(5, 2), number(8, 2)};
    if (date.year < 1 || date.month < 1 || date.month > 12 || date.day < 1 ||
        date.day > days_in_month(date.year, date.month)) {
        return std::nullopt;
    }
    return date;
}

std::string format_date(const CivilDate& date) {
    char buf[40];  // room for any int, so the compiler can prove nothing is cut
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", date.year, date.month, date.day);
    return buf;
}

// The first day of the month `offset` months away from the month of `date`.
CivilDate add_months(const CivilDate& date, int offset) {
    const int index = date.year * 12 + (date.month - 1) + offset;
    return CivilDate{index / 12, index % 12 + 1, 1};
}

CivilDate require_date(const std::string& text) {
    const auto date = parse_date(std::string_view(text).substr(0, 10));
    if (!date) {
        throw std::invalid_argument("not a date: " + text);
    }
    return *date;
}

std::string operation_title(const std::string& category, const std::string& name) {
    if (category == "Закупки") {
        return "Закупка на склад (вкладка «Расходы»)";
    }
    if (category == "Заработная плата") {
        return "Зарплата: " + name;
    }
    if (category == "Аренда") {
        return "Аренда";
    }
    if (category == "Благотворительность") {
        return "Благотворительность: " + name;
    }
    if (category == "Накопительный фонд") {
        return "Накопительный фонд";
    }
    return category;
}

ExpenseOut expense_from_row(const Statement& row) {
    ExpenseOut out;
    out.id = row.int64("id");
    out.category = row.text("category");
    out.name = row.text("name");
    out.sku = row.opt_text("sku");
    out.amount = row.opt_real("amount").value_or(0);
    const double qty = row.opt_real("qty").value_or(0);
    out.qty = qty == 0 ? 1 : qty;
    out.note = row.opt_text("note");
    out.account_id = row.opt_int64("account_id");
    out.created_at = row.text("created_at");
    return out;
}

constexpr const char* kExpenseSelect =
    "SELECT id, category, name, sku, amount, qty, note, account_id, created_at FROM expenses ";

}  // namespace

ExpenseService::ExpenseService(ServiceCore& core, MoneyService& money)
    : m_core(core), m_money(money) {}

// ---- calendar ----

ExpenseService::MonthBounds ExpenseService::month_bounds(const std::string& date,
                                                         int month_offset) {
    const CivilDate first = add_months(require_date(date), month_offset);
    CivilDate last = first;
    last.day = days_in_month(first.year, first.month);
    return {format_date(first), format_date(last)};
}

std::string ExpenseService::next_pay_date(std::optional<int> pay_day, const std::string& today) {
    const CivilDate now = require_date(today);
    const int day = std::clamp(pay_day.value_or(1), 1, 28);
    CivilDate candidate{now.year, now.month, day};
    if (candidate.day <= now.day) {
        candidate = add_months(now, 1);
        candidate.day = day;
    }
    return format_date(candidate);
}

bool ExpenseService::is_valid_date(std::string_view text) {
    return parse_date(text).has_value();
}

// ---- expenses ----

namespace {

// Every expense for no category, else one category's, as a range of its index (an OR of the two
// would read the whole table). Both forms take the category as ?1.
std::string category_filter(const std::string& category) {
    return category.empty() ? "WHERE ?1 = '' " : "WHERE category = ?1 ";
}

}  // namespace

std::vector<ExpenseOut> ExpenseService::list_expenses_in(Operation& op,
                                                         const std::string& category) {
    auto rows =
        category.empty()
            ? op.db().query(std::string(kExpenseSelect) + "ORDER BY created_at DESC, id DESC")
            : op.db().query(std::string(kExpenseSelect) +
                                "WHERE category = ? ORDER BY created_at DESC, id DESC",
                            category);
    std::vector<ExpenseOut> out;
    while (rows.step()) {
        out.push_back(expense_from_row(rows));
    }
    return out;
}

std::vector<ExpenseOut> ExpenseService::list_expenses(const std::optional<std::string>& category) {
    Operation op(m_core, Operation::Kind::read);
    return list_expenses_in(op, category.value_or(""));
}

std::vector<ExpenseOut> ExpenseService::list_expense_page(
    const std::optional<std::string>& category, std::int64_t limit,
    std::optional<std::int64_t> before_id) {
    Operation op(m_core, Operation::Kind::read);
    const std::string of = category.value_or("");
    std::string sql = std::string(kExpenseSelect) + category_filter(of);
    std::optional<std::string> stamp;
    if (before_id) {
        stamp = op.db().scalar_text("SELECT created_at FROM expenses WHERE id = ?", *before_id);
        sql += stamp ? " AND created_at <= ?3 AND (created_at < ?3 OR id < ?2)" : " AND id < ?2";
    }
    sql += " ORDER BY created_at DESC, id DESC LIMIT ?4";
    auto rows = op.db().query(sql);
    rows.bind(1, of);
    rows.bind(2, before_id);
    rows.bind(3, stamp);
    // A negative LIMIT would mean "all" to SQLite.
    rows.bind(4, std::max<std::int64_t>(0, limit));
    std::vector<ExpenseOut> out;
    while (rows.step()) {
        out.push_back(expense_from_row(rows));
    }
    return out;
}

ExpenseSummaryOut ExpenseService::summarize_expenses(const std::optional<std::string>& category) {
    Operation op(m_core, Operation::Kind::read);
    const std::string of = category.value_or("");
    auto st = op.db().query(
        "SELECT COUNT(*), COALESCE(SUM(amount), 0) FROM expenses " + category_filter(of), of);
    st.step();
    return {st.int64(0), round2(st.real(1))};
}

ExpenseOut ExpenseService::create_expense_in(Operation& op, const ExpenseCreate& data) {
    const std::string category = trim(data.category);
    if (std::find(kExpenseCategories.begin(), kExpenseCategories.end(), category) ==
        kExpenseCategories.end()) {
        throw RuleError("Неизвестная категория расхода");
    }
    const std::string name = trim(data.name);
    if (name.empty()) {
        throw RuleError("Укажите название");
    }
    const double amount = data.amount.value_or(0);
    const double qty = data.qty.value_or(1);
    if (amount < 0) {
        throw RuleError("Сумма не может быть отрицательной");
    }
    if (qty < 0) {
        throw RuleError("Количество не может быть отрицательным");
    }
    if (data.add_to_stock && data.product_id &&
        !op.db().scalar_int("SELECT id FROM products WHERE id = ?", *data.product_id)) {
        throw RuleError("Товар не найден");
    }
    const std::string note = data.note ? trim(*data.note) : std::string();
    if (data.account_id) {
        if (amount <= 0 &&
            !op.db().scalar_int("SELECT id FROM accounts WHERE id = ?", *data.account_id)) {
            // Nothing is debited, but the expense still names the account: it must exist.
            throw RuleError("Счёт не найден");
        }
        m_money.debit_account(op, data.account_id, amount, operation_title(category, name),
                              note.empty() ? name : note);
    }

    const std::string now = op.clock().local_now();
    bool stock_added = false;
    if (data.add_to_stock) {
        std::optional<std::int64_t> product_id = data.product_id;
        const std::string sku = data.sku ? trim(*data.sku) : std::string();
        if (!product_id && !sku.empty()) {
            // An unknown SKU is not an error: the expense is still recorded.
            product_id = op.db().scalar_int(
                "SELECT id FROM products WHERE sku = ? ORDER BY id LIMIT 1", sku);
        }
        if (product_id) {
            check_quantity_figure(
                "Остаток товара",
                op.db().scalar_real("SELECT stock FROM products WHERE id = ?", *product_id)
                        .value_or(0) +
                    qty);
            op.db().run("UPDATE products SET stock = stock + ?, updated_at = ? WHERE id = ?", qty,
                        now, *product_id);
            stock_added = op.db().changes() > 0;
        }
    }

    std::optional<std::string> sku;
    if (data.sku && !trim(*data.sku).empty()) {
        sku = trim(*data.sku);
    }
    op.db().run(
        "INSERT INTO expenses (category, name, sku, amount, qty, note, account_id, created_at) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        category, name, sku, amount, qty,
        note.empty() ? std::optional<std::string>() : std::optional<std::string>(note),
        data.account_id, now);
    auto row =
        op.db().query(std::string(kExpenseSelect) + "WHERE id = ?", op.db().last_insert_id());
    row.step();
    ExpenseOut out = expense_from_row(row);
    out.stock_added = stock_added;
    return out;
}

ExpenseOut ExpenseService::create_expense(const ExpenseCreate& data) {
    Operation op(m_core);
    auto out = create_expense_in(op, data);
    op.commit();
    return out;
}

// ---- rent ----

RentSummaryOut ExpenseService::rent_summary_in(Operation& op) {
    RentSummaryOut out;
    out.items = list_expenses_in(op, kRentCategory);
    if (!out.items.empty()) {
        out.last_payment_at = out.items.front().created_at;
        out.last_payment_amount = out.items.front().amount;
    }
    const auto stored =
        op.db().scalar_text("SELECT value FROM settings WHERE key = ?", kRentNextDateKey);
    out.next_rent_date =
        stored && !stored->empty() ? *stored : month_bounds(op.clock().local_today(), 1).first;
    double total = 0;
    for (const auto& item : out.items) {
        total += item.amount;
    }
    out.total = round2(total);
    return out;
}

RentSummaryOut ExpenseService::rent_summary() {
    Operation op(m_core, Operation::Kind::read);
    return rent_summary_in(op);
}

RentSummaryOut ExpenseService::pay_rent(const RentPayIn& data) {
    Operation op(m_core);
    if (data.amount <= 0) {
        throw RuleError("Укажите сумму аренды");
    }
    std::string next_date;
    if (data.next_rent_date && !data.next_rent_date->empty()) {
        next_date = data.next_rent_date->substr(0, 10);
        if (!is_valid_date(next_date)) {
            throw RuleError("Некорректная дата следующей аренды");
        }
    }
    ExpenseCreate expense;
    expense.category = kRentCategory;
    expense.name = data.description;
    expense.amount = data.amount;
    expense.qty = 1.0;
    expense.note = data.comment;
    expense.account_id = data.account_id;
    create_expense_in(op, expense);

    if (next_date.empty()) {
        // From today, not from the previous stored date: a late payment does not pile up months.
        next_date = month_bounds(op.clock().local_today(), 1).first;
    }
    op.db().run(
        "INSERT INTO settings (key, value) VALUES (?, ?) "
        "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
        kRentNextDateKey, next_date);
    auto out = rent_summary_in(op);
    op.commit();
    return out;
}

}  // namespace vendello::backend
