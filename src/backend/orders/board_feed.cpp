#include "backend/orders/board_feed.h"

#include <array>
#include <string_view>
#include <utility>

#include "backend/db/text_fold.h"
#include "backend/orders/kiosk_service.h"
#include "backend/wire/field_text.h"
#include "backend/wire/value_text.h"

namespace vendello::backend {

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 3> kTaskStatusLabels = {{
    {"new", "Новый"},
    {"in_progress", "В работе"},
    {"done", "Выполнена"},
}};

std::string task_status_label(const std::string& status) {
    for (const auto& [key, label] : kTaskStatusLabels) {
        if (key == status) {
            return std::string(label);
        }
    }
    return status;
}

std::string setting(Operation& op, const char* key) {
    return trim(op.db().scalar_text("SELECT value FROM settings WHERE key = ?", key).value_or(""));
}

// The brand line: the board's own keys, else the organisation's legal name from its
// requisites, else the program's name.
std::string brand(Operation& op) {
    for (const char* key : {"organization_name", "org_name", "org_legal_name"}) {
        if (std::string name = setting(op, key); !name.empty()) {
            return name;
        }
    }
    return "Vendello";
}

std::vector<BoardOrderOut> orders_with(Operation& op, const char* status, std::int64_t limit) {
    std::vector<BoardOrderOut> out;
    std::vector<std::int64_t> ids;
    {
        auto st = op.db().query(
            "SELECT id, number, total, COALESCE(NULLIF(updated_at, ''), created_at) "
            "FROM kiosk_orders WHERE status = ? ORDER BY number DESC LIMIT ?",
            status, limit);
        while (st.step()) {
            ids.push_back(st.int64(0));
            BoardOrderOut order;
            order.number = st.int64(1);
            order.status = status;
            order.status_label = kiosk_order_status_label(status);
            order.total = st.opt_real(2).value_or(0);
            order.changed_at = st.opt_text(3).value_or("");
            out.push_back(std::move(order));
        }
    }
    for (std::size_t i = 0; i < out.size(); ++i) {
        KioskOrderOut lines;
        lines.id = ids[i];
        fill_kiosk_order_items(op, lines);
        out[i].items_summary = std::move(lines.items_summary);
    }
    return out;
}

std::int64_t count_orders(Operation& op, const char* status) {
    return op.db()
        .scalar_int("SELECT COUNT(*) FROM kiosk_orders WHERE status = ?", status)
        .value_or(0);
}

std::vector<BoardTaskOut> active_tasks(Operation& op, std::int64_t limit) {
    std::vector<BoardTaskOut> out;
    auto st = op.db().query(
        "SELECT number, title, status, performer, client_name FROM tasks WHERE is_active = 1 "
        "ORDER BY number DESC LIMIT ?",
        limit);
    while (st.step()) {
        BoardTaskOut task;
        task.number = st.int64(0);
        task.title = st.opt_text(1).value_or("");
        task.status = st.opt_text(2).value_or("");
        if (task.status.empty()) {
            task.status = "new";
        }
        task.status_label = task_status_label(task.status);
        task.performer = text_or_null(st.opt_text(3));
        task.client_name = text_or_null(st.opt_text(4));
        out.push_back(std::move(task));
    }
    return out;
}

}  // namespace

std::string board_mode(const std::string& stored) {
    return ascii_lower(trim(stored)) == "orders" ? "orders" : "tasks";
}

BoardOut read_board(ServiceCore& core, std::int64_t limit) {
    Operation op(core, Operation::Kind::read);
    BoardOut out;
    out.mode = board_mode(setting(op, "tv_screen_mode"));
    out.brand = brand(op);
    out.now = op.clock().local_now();
    if (out.mode == "orders") {
        out.ready = orders_with(op, "ready", limit);
        out.waiting = orders_with(op, "accepted", limit);
        out.ready_total = count_orders(op, "ready");
        out.waiting_total = count_orders(op, "accepted");
    } else {
        out.tasks = active_tasks(op, limit);
        out.tasks_total =
            op.db().scalar_int("SELECT COUNT(*) FROM tasks WHERE is_active = 1").value_or(0);
    }
    return out;
}

BoardBrand read_board_brand(ServiceCore& core) {
    Operation op(core, Operation::Kind::read);
    return {brand(op), op.clock().local_now()};
}

}  // namespace vendello::backend
