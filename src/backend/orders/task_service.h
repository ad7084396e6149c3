#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backend/db/service_core.h"
#include "backend/wire/sales_records.h"
#include "backend/wire/task_records.h"

namespace vendello::backend {

class SalesService;

// A page of a task list: one tab (none: all), one status, a search (letter case ignored), at
// most `limit` rows after task `before_id` in the list's order. Unset parts do not narrow it.
struct TaskPageFilter {
    std::optional<bool> active{};
    std::optional<std::string> status{};
    std::optional<std::string> q{};
    std::optional<std::int64_t> limit{};
    std::optional<std::int64_t> before_id{};
};

// The LIMIT of a page: -1 (all rows) when none is asked for; a negative limit, which SQLite
// would also read as all, gives none.
inline std::int64_t row_limit(std::optional<std::int64_t> limit) {
    return limit ? (*limit < 0 ? 0 : *limit) : -1;
}

// The price of a task: a given price above 0 wins, else the number in its cost text when above 0,
// else the fallback (never below 0).
double resolve_task_price(std::optional<double> sale_price, const std::optional<std::string>& cost,
                          double fallback);

// Numbered service jobs, sold through a one-line sale once done, and preorders of goods.
// Preorders are implemented in preorder_service.cpp.
class TaskService {
public:
    explicit TaskService(ServiceCore& core, SalesService& sales);

    // Open tasks (true), finished ones (false) or all; highest number first.
    std::vector<TaskOut> list_tasks(std::optional<bool> active);
    // Done, priced and not sold yet; the most recently completed first.
    std::vector<TaskOut> list_task_page(const TaskPageFilter& filter);
    std::vector<TaskOut> list_sellable_tasks();
    // The status and tab of the filter do not apply: the sellable tasks are all done.
    std::vector<TaskOut> list_sellable_page(const TaskPageFilter& filter);
    TaskOut create_task(const TaskCreate& in);
    // Nothing when there is no such task.
    std::optional<TaskOut> update_task(std::int64_t task_id, const TaskUpdate& in);
    std::optional<TaskOut> complete_task(std::int64_t task_id);
    // Writes the task's own one-line sale (no product, no stock) and marks the task sold.
    SaleOut sell_task(std::int64_t task_id, const TaskSellIn& in);
    bool delete_task(std::int64_t task_id);

    // Newest first.
    std::vector<PreorderOut> list_preorders();
    std::vector<PreorderOut> list_preorder_page(const PreorderListQuery& filter);
    PreorderSummaryOut summarize_preorders();
    PreorderOut create_preorder(const PreorderCreate& in);
    std::optional<PreorderOut> update_preorder(std::int64_t preorder_id, const PreorderUpdate& in);
    bool delete_preorder(std::int64_t preorder_id);

private:
    ServiceCore& m_core;
    SalesService& m_sales;
};

}  // namespace vendello::backend
