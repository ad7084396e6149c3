#include "backend/orders/task_service.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "backend/db/schema.h"
#include "backend/db/service_helpers.h"
#include "backend/money/money_service.h"
#include "backend/sales/sales_service.h"
#include "backend/wire/field_text.h"

namespace vendello::backend {

namespace {

constexpr std::int64_t kFirstTaskNumber = 1001;
constexpr const char* kDefaultPerformer = "Администратор";
constexpr std::array<std::string_view, 3> kTaskStatuses = {"new", "in_progress", "done"};

constexpr std::string_view kTaskColumns =
    "id, number, title, status, client_name, client_phone, cost, sale_price, deadline, "
    "performer, description, is_active, completed_at, sold_at, sold_sale_id";

// What a search looks in, folded: the number, the texts, the price as a whole number, and the
// status as the screens name it.
constexpr std::string_view kTaskSearchText =
    "casefold(number || ' ' || COALESCE(title, '') || ' ' || COALESCE(client_name, '') || ' ' || "
    "COALESCE(client_phone, '') || ' ' || COALESCE(cost, '') || ' ' || "
    "CAST(CAST(ROUND(sale_price) AS INTEGER) AS TEXT) || ' ' || COALESCE(deadline, '') || ' ' || "
    "COALESCE(performer, '') || ' ' || COALESCE(description, '') || ' ' || "
    "CASE COALESCE(NULLIF(status, ''), 'new') WHEN 'new' THEN 'Новый' WHEN 'in_progress' "
    "THEN 'В работе' WHEN 'done' THEN 'Выполнена' ELSE status END)";

constexpr std::string_view kSellableTerms =
    "status = 'done' AND sale_price > 0 AND (sold_at IS NULL OR sold_at = '')";
constexpr std::string_view kSellableOrderKey = "COALESCE(NULLIF(completed_at, ''), created_at)";

bool is_task_status(const std::string& status) {
    return std::find(kTaskStatuses.begin(), kTaskStatuses.end(), status) != kTaskStatuses.end();
}

double money_text_value(const std::optional<std::string>& text) {
    return text ? parse_task_cost(*text) : 0.0;
}

bool is_blank(const std::optional<std::string>& text) {
    return !text || trim(*text).empty();
}

// A task as the screens see it: a missing price is read from the cost text, a missing cost
// text is written from the price.
TaskOut task_out(const Statement& row) {
    TaskOut out;
    out.id = row.int64("id");
    out.number = row.int64("number");
    out.title = row.opt_text("title").value_or("");
    out.status = row.opt_text("status").value_or("");
    if (out.status.empty()) {
        out.status = "new";
    }
    out.client_name = row.opt_text("client_name");
    out.client_phone = row.opt_text("client_phone");
    const std::optional<std::string> cost = row.opt_text("cost");
    out.sale_price = row.opt_real("sale_price").value_or(0);
    if (out.sale_price <= 0 && !is_blank(cost)) {
        out.sale_price = money_text_value(cost);
    }
    if (!is_blank(cost)) {
        out.cost = cost;
    } else if (out.sale_price > 0) {
        out.cost = money_plain(out.sale_price);
    }
    out.deadline = row.opt_text("deadline");
    out.performer = row.opt_text("performer");
    out.description = row.opt_text("description");
    out.is_active = stored_flag(row, "is_active");
    out.completed_at = row.opt_text("completed_at");
    out.sold_at = row.opt_text("sold_at");
    out.sold_sale_id = row.opt_int64("sold_sale_id");
    return out;
}

std::optional<TaskOut> find_task(Operation& op, std::int64_t task_id) {
    auto st =
        op.db().query("SELECT " + std::string(kTaskColumns) + " FROM tasks WHERE id = ?", task_id);
    if (!st.step()) {
        return std::nullopt;
    }
    return task_out(st);
}

std::vector<TaskOut> read_tasks(Statement st) {
    std::vector<TaskOut> out;
    while (st.step()) {
        out.push_back(task_out(st));
    }
    return out;
}

std::string checked_title(const std::optional<std::string>& title) {
    std::string text = trim(title.value_or(""));
    if (text.empty()) {
        throw RuleError("Укажите название задачи");
    }
    return text;
}

void check_task_status(const std::string& status) {
    if (!is_task_status(status)) {
        throw RuleError("Некорректный статус задачи");
    }
}

void write_task(Operation& op, const TaskOut& task) {
    op.db().run(
        "UPDATE tasks SET title = ?, status = ?, client_name = ?, client_phone = ?, cost = ?, "
        "sale_price = ?, deadline = ?, performer = ?, description = ?, is_active = ?, "
        "completed_at = ? WHERE id = ?",
        task.title, task.status, task.client_name, task.client_phone, task.cost, task.sale_price,
        task.deadline, task.performer, task.description, task.is_active, task.completed_at,
        task.id);
}

}  // namespace

double resolve_task_price(std::optional<double> sale_price, const std::optional<std::string>& cost,
                          double fallback) {
    if (sale_price && *sale_price > 0) {
        return *sale_price;
    }
    const double from_text = money_text_value(cost);
    if (from_text > 0) {
        return from_text;
    }
    return std::max(0.0, fallback);
}

TaskService::TaskService(ServiceCore& core, SalesService& sales) : m_core(core), m_sales(sales) {}

std::vector<TaskOut> TaskService::list_tasks(std::optional<bool> active) {
    return list_task_page({.active = active});
}

std::vector<TaskOut> TaskService::list_task_page(const TaskPageFilter& filter) {
    Operation op(m_core, Operation::Kind::read);
    std::string sql = "SELECT " + std::string(kTaskColumns) + " FROM tasks WHERE 1";
    if (filter.active) {
        sql += " AND is_active = ?1";
    }
    const std::string status = status_key(filter.status.value_or(""));
    if (!status.empty()) {
        sql += " AND status = ?2";
    }
    const std::string search = trim(filter.q.value_or(""));
    if (!search.empty()) {
        sql += " AND instr(" + std::string(kTaskSearchText) + ", casefold(?3)) > 0";
    }
    if (filter.before_id) {
        sql += " AND number < (SELECT number FROM tasks WHERE id = ?4)";
    }
    sql += " ORDER BY number DESC";
    // The last parameter is always there, so every earlier one can be bound; -1 is no limit.
    sql += " LIMIT ?5";
    auto rows = op.db().query(sql);
    rows.bind(1, filter.active.value_or(true));
    rows.bind(2, status);
    rows.bind(3, search);
    rows.bind(4, filter.before_id);
    rows.bind(5, row_limit(filter.limit));
    return read_tasks(std::move(rows));
}

std::vector<TaskOut> TaskService::list_sellable_tasks() {
    return list_sellable_page({});
}

std::vector<TaskOut> TaskService::list_sellable_page(const TaskPageFilter& filter) {
    Operation op(m_core, Operation::Kind::read);
    // The same terms as the partial index of the sellable tasks, so the planner takes it.
    std::string sql =
        "SELECT " + std::string(kTaskColumns) + " FROM tasks WHERE " + std::string(kSellableTerms);
    const std::string search = trim(filter.q.value_or(""));
    if (!search.empty()) {
        sql += " AND instr(" + std::string(kTaskSearchText) + ", casefold(?1)) > 0";
    }
    if (filter.before_id) {
        sql += " AND (" + std::string(kSellableOrderKey) + ", number) < (SELECT " +
               std::string(kSellableOrderKey) + ", number FROM tasks WHERE id = ?2)";
    }
    sql += " ORDER BY " + std::string(kSellableOrderKey) + " DESC, number DESC";
    // The last parameter is always there, so every earlier one can be bound; -1 is no limit.
    sql += " LIMIT ?3";
    auto rows = op.db().query(sql);
    rows.bind(1, search);
    rows.bind(2, filter.before_id);
    rows.bind(3, row_limit(filter.limit));
    return read_tasks(std::move(rows));
}

TaskOut TaskService::create_task(const TaskCreate& in) {
    Operation op(m_core);
    const std::string title = checked_title(in.title);
    std::string status = status_key(in.status);
    if (status.empty()) {
        status = "new";
    }
    check_task_status(status);

    const double price = resolve_task_price(in.sale_price, in.cost, 0);
    std::optional<std::string> cost = text_or_null(in.cost);
    if (!cost && price > 0) {
        cost = money_plain(price);
    }
    const std::int64_t number =
        op.db().scalar_int("SELECT MAX(number) + 1 FROM tasks").value_or(kFirstTaskNumber);
    const bool done = status == "done";
    const std::optional<std::string> completed_at =
        done ? std::optional(op.clock().local_now()) : std::nullopt;
    const std::string performer = text_or_null(in.performer).value_or(kDefaultPerformer);

    op.db().run(
        "INSERT INTO tasks (number, title, status, client_name, client_phone, cost, sale_price, "
        "deadline, performer, description, is_active, created_at, completed_at) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        number, title, status, text_or_null(in.client_name), text_or_null(in.client_phone), cost,
        price, text_or_null(in.deadline), performer, text_or_null(in.description), !done,
        op.clock().local_now(), completed_at);
    auto task = find_task(op, op.db().last_insert_id());
    if (!task) {
        throw RuleError("Задача не создана");
    }
    op.commit();
    return *task;
}

std::optional<TaskOut> TaskService::update_task(std::int64_t task_id, const TaskUpdate& in) {
    Operation op(m_core);
    auto current = find_task(op, task_id);
    if (!current) {
        return std::nullopt;
    }
    const bool any_field = in.title || in.status || in.client_name || in.client_phone || in.cost ||
                           in.sale_price || in.deadline || in.performer || in.description ||
                           in.is_active;
    if (!any_field) {
        return current;
    }

    TaskOut task = *current;
    if (in.title) {
        task.title = checked_title(in.title.value);
    }
    if (in.status) {
        const std::string status = status_key(in.status.value.value_or(""));
        if (!status.empty()) {
            check_task_status(status);
            task.status = status;
        }
    }
    const bool done = task.status == "done";
    if (in.is_active && in.is_active.value) {
        task.is_active = *in.is_active.value;
    } else if (done) {
        task.is_active = false;
    } else if (in.status) {
        task.is_active = true;
    }

    const bool price_edited = in.sale_price || in.cost;
    if (price_edited) {
        const std::optional<std::string>& cost_for_price = in.cost ? in.cost.value : current->cost;
        // A price set to 0 with the cost text cleared is taken away, not missing: the current
        // price is no fallback for it.
        const bool price_cleared = in.sale_price.value && in.cost && is_blank(in.cost.value);
        task.sale_price = price_cleared ? std::max(0.0, *in.sale_price.value)
                                        : resolve_task_price(in.sale_price.value, cost_for_price,
                                                             task.sale_price);
    }
    // The cost as read is kept, so a synthesised "1 500 ₽" is stored from now on.
    task.cost = patched_text(in.cost, current->cost);
    if (price_edited && task.sale_price > 0 &&
        (!task.cost ||
         std::fabs(parse_task_cost(*task.cost) - task.sale_price) > kMoneyTolerance)) {
        task.cost = money_plain(task.sale_price);
    }

    if (!done) {
        task.completed_at.reset();
    } else if (!task.completed_at) {
        task.completed_at = op.clock().local_now();
    }

    task.client_name = patched_text(in.client_name, current->client_name);
    task.client_phone = patched_text(in.client_phone, current->client_phone);
    task.deadline = patched_text(in.deadline, current->deadline);
    task.description = patched_text(in.description, current->description);
    if (in.performer && in.performer.value) {
        task.performer = text_or_null(in.performer.value).value_or(kDefaultPerformer);
    } else {
        task.performer = text_or_null(current->performer).value_or(kDefaultPerformer);
    }

    write_task(op, task);
    auto out = find_task(op, task_id);
    op.commit();
    return out;
}

std::optional<TaskOut> TaskService::complete_task(std::int64_t task_id) {
    Operation op(m_core);
    auto current = find_task(op, task_id);
    if (!current) {
        return std::nullopt;
    }
    TaskOut task = *current;
    if (task.sale_price <= 0) {
        task.sale_price = money_text_value(task.cost);
    }
    if (task.sale_price > 0 && (is_blank(task.cost) || money_text_value(task.cost) <= 0)) {
        task.cost = money_plain(task.sale_price);
    }
    task.status = "done";
    task.is_active = false;
    if (!task.completed_at) {
        task.completed_at = op.clock().local_now();
    }
    write_task(op, task);
    auto out = find_task(op, task_id);
    op.commit();
    return out;
}

SaleOut TaskService::sell_task(std::int64_t task_id, const TaskSellIn& in) {
    Operation op(m_core);
    TaskSellIn asked = in;
    asked.request_id.reset();
    const auto request =
        sale_request(in.request_id, "task " + std::to_string(task_id), write_record_text(asked));
    if (const auto stored = sale_of_request(op, request)) {
        return *m_sales.get_sale_in(op, *stored);
    }
    const auto task = find_task(op, task_id);
    if (!task) {
        throw RuleError("Задача не найдена");
    }
    if (task->status != "done") {
        throw RuleError("Продать можно только выполненную задачу");
    }
    if (!is_blank(task->sold_at)) {
        throw RuleError("Задача уже продана");
    }
    const double price = task->sale_price;
    if (price <= 0) {
        throw RuleError("У задачи нет цены для продажи");
    }
    std::optional<std::string> account_name;
    if (in.account_id) {
        account_name =
            op.db().scalar_text("SELECT name FROM accounts WHERE id = ?", *in.account_id);
        if (!account_name) {
            throw RuleError("Счёт не найден");
        }
    }
    // The shift is not otherwise checked, but an unknown one must be a clear refusal rather than
    // a failed reference, as in the checkout.
    if (in.shift_id && !op.db().scalar_int("SELECT 1 FROM shifts WHERE id = ?", *in.shift_id)) {
        throw RuleError("Смена не найдена");
    }
    std::string channel = trim(in.channel);
    if (channel.empty()) {
        channel = "Касса";
    }
    if (account_name && !account_name->empty() &&
        channel.find(*account_name) == std::string::npos) {
        channel += " · " + *account_name;
    }
    const std::string now = op.clock().local_now();
    const std::string title = "Задача №" + std::to_string(task->number) + ": " + task->title;

    // Written here rather than through the checkout: the line has no product and no stock.
    op.db().run(
        "INSERT INTO sales (shift_id, client_id, account_id, total, discount, profit, channel, "
        "payment_type, status, created_at) "
        "VALUES (?, NULL, ?, ?, 0, ?, ?, 'cash', 'completed', ?)",
        in.shift_id, in.account_id, price, price, channel, now);
    const std::int64_t sale_id = op.db().last_insert_id();
    remember_sale_request(op, request, sale_id);
    op.db().run(
        "INSERT INTO sale_items (sale_id, product_id, name, qty, price, purchase_price) "
        "VALUES (?, NULL, ?, 1, ?, 0)",
        sale_id, title, price);
    if (in.account_id) {
        MoneyService::change_balance(op, *in.account_id, price);
        write_journal(op, {.account_id = in.account_id,
                           .kind = "income",
                           .title = title,
                           .detail = "Продажа задачи #" + std::to_string(task->number) +
                                     " · продажа #" + std::to_string(sale_id),
                           .amount = price,
                           .created_at = now});
    }
    op.db().run("UPDATE tasks SET sold_at = ?, sold_sale_id = ? WHERE id = ?", now, sale_id,
                task_id);
    auto sale = m_sales.get_sale_in(op, sale_id);
    if (!sale) {
        throw RuleError("Продажа не создана");
    }
    op.commit();
    return *sale;
}

bool TaskService::delete_task(std::int64_t task_id) {
    Operation op(m_core);
    op.db().run("DELETE FROM tasks WHERE id = ?", task_id);
    const bool removed = op.db().changes() > 0;
    op.commit();
    return removed;
}

}  // namespace vendello::backend
