// Preorders: goods ordered for a client, with what was prepaid and paid. No money moves here.

#include <algorithm>
#include <array>

#include "backend/db/service_helpers.h"
#include "backend/orders/task_service.h"
#include "backend/wire/field_text.h"

namespace vendello::backend {

namespace {

constexpr std::array<std::string_view, 4> kPreorderStatuses = {"new", "confirmed", "issued",
                                                               "cancelled"};

constexpr std::string_view kPreorderSelect =
    "SELECT id, title, status, client_name, client_phone, product_text, total, prepaid, paid, "
    "issue_date, created_at FROM preorders ";

PreorderOut preorder_out(const Statement& row) {
    PreorderOut out;
    out.id = row.int64("id");
    out.title = row.opt_text("title").value_or("");
    out.status = row.opt_text("status").value_or("");
    out.client_name = row.opt_text("client_name");
    out.client_phone = row.opt_text("client_phone");
    out.product_text = row.opt_text("product_text");
    out.total = row.opt_real("total").value_or(0);
    out.prepaid = row.opt_real("prepaid").value_or(0);
    out.paid = row.opt_real("paid").value_or(0);
    out.balance = std::max(0.0, out.total - out.paid);
    out.issue_date = row.opt_text("issue_date");
    out.created_at = row.opt_text("created_at").value_or("");
    return out;
}

std::optional<PreorderOut> find_preorder(Operation& op, std::int64_t preorder_id) {
    auto st = op.db().query(std::string(kPreorderSelect) + "WHERE id = ?", preorder_id);
    if (!st.step()) {
        return std::nullopt;
    }
    return preorder_out(st);
}

std::string checked_title(const std::optional<std::string>& title) {
    std::string text = trim(title.value_or(""));
    if (text.empty()) {
        throw RuleError("Укажите название предзаказа");
    }
    return text;
}

void check_preorder_status(const std::string& status) {
    if (std::find(kPreorderStatuses.begin(), kPreorderStatuses.end(), status) ==
        kPreorderStatuses.end()) {
        throw RuleError("Некорректный статус предзаказа");
    }
}

double not_negative(double value) {
    return std::max(0.0, value);
}

}  // namespace

std::vector<PreorderOut> TaskService::list_preorders() {
    return list_preorder_page({});
}

std::vector<PreorderOut> TaskService::list_preorder_page(const PreorderListQuery& filter) {
    Operation op(m_core, Operation::Kind::read);
    std::string sql = std::string(kPreorderSelect) + "WHERE 1";
    const std::string status = status_key(filter.status.value_or(""));
    if (!status.empty()) {
        sql += " AND status = ?1";
    }
    const std::string search = trim(filter.q.value_or(""));
    if (!search.empty()) {
        sql +=
            " AND instr(casefold(id || ' ' || COALESCE(title, '') || ' ' || "
            "COALESCE(client_name, '') || ' ' || COALESCE(client_phone, '') || ' ' || "
            "COALESCE(product_text, '')), casefold(?2)) > 0";
    }
    std::optional<std::string> stamp;
    if (filter.before_id) {
        stamp =
            op.db().scalar_text("SELECT created_at FROM preorders WHERE id = ?", *filter.before_id);
        sql += stamp ? " AND created_at <= ?4 AND (created_at < ?4 OR id < ?3)" : " AND id < ?3";
    }
    sql += " ORDER BY created_at DESC, id DESC";
    // The last parameter is always there, so every earlier one can be bound; -1 is no limit.
    sql += " LIMIT ?5";
    auto rows = op.db().query(sql);
    rows.bind(1, status);
    rows.bind(2, search);
    rows.bind(3, filter.before_id);
    rows.bind(4, stamp);
    rows.bind(5, row_limit(filter.limit));
    std::vector<PreorderOut> out;
    while (rows.step()) {
        out.push_back(preorder_out(rows));
    }
    return out;
}

PreorderSummaryOut TaskService::summarize_preorders() {
    Operation op(m_core, Operation::Kind::read);
    auto st = op.db().query(
        "SELECT COUNT(*), COALESCE(SUM(status IN ('new', 'confirmed')), 0), "
        "COALESCE(SUM(CASE WHEN status IN ('new', 'confirmed') "
        "THEN MAX(0, COALESCE(total, 0) - COALESCE(paid, 0)) ELSE 0 END), 0) FROM preorders");
    st.step();
    return {.count = st.int64(0), .active = st.int64(1), .active_balance = round2(st.real(2))};
}

PreorderOut TaskService::create_preorder(const PreorderCreate& in) {
    Operation op(m_core);
    const std::string title = checked_title(in.title);
    std::string status = status_key(in.status);
    if (status.empty()) {
        status = "new";
    }
    check_preorder_status(status);
    const double total = not_negative(in.total);
    const double prepaid = not_negative(in.prepaid);
    double paid = not_negative(in.paid);
    if (paid == 0 && prepaid > 0) {
        paid = prepaid;
    }
    op.db().run(
        "INSERT INTO preorders (title, status, client_name, client_phone, product_text, total, "
        "prepaid, paid, issue_date, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        title, status, text_or_null(in.client_name), text_or_null(in.client_phone),
        text_or_null(in.product_text), total, prepaid, paid, text_or_null(in.issue_date),
        op.clock().local_now());
    auto out = find_preorder(op, op.db().last_insert_id());
    if (!out) {
        throw RuleError("Предзаказ не создан");
    }
    op.commit();
    return *out;
}

std::optional<PreorderOut> TaskService::update_preorder(std::int64_t preorder_id,
                                                        const PreorderUpdate& in) {
    Operation op(m_core);
    auto current = find_preorder(op, preorder_id);
    if (!current) {
        return std::nullopt;
    }
    const bool any_field = in.title || in.status || in.client_name || in.client_phone ||
                           in.product_text || in.total || in.prepaid || in.paid || in.issue_date;
    if (!any_field) {
        return current;
    }
    PreorderOut p = *current;
    if (in.title) {
        p.title = checked_title(in.title.value);
    }
    if (in.status) {
        const std::string status = status_key(in.status.value.value_or(""));
        if (!status.empty()) {
            check_preorder_status(status);
            p.status = status;
        }
    }
    // Amounts are replaced as given; copying prepaid into an empty paid is for creation only.
    if (in.total) {
        p.total = not_negative(in.total.value.value_or(0));
    }
    if (in.prepaid) {
        p.prepaid = not_negative(in.prepaid.value.value_or(0));
    }
    if (in.paid) {
        p.paid = not_negative(in.paid.value.value_or(0));
    }
    p.client_name = patched_text(in.client_name, current->client_name);
    p.client_phone = patched_text(in.client_phone, current->client_phone);
    p.product_text = patched_text(in.product_text, current->product_text);
    p.issue_date = patched_text(in.issue_date, current->issue_date);

    op.db().run(
        "UPDATE preorders SET title = ?, status = ?, client_name = ?, client_phone = ?, "
        "product_text = ?, total = ?, prepaid = ?, paid = ?, issue_date = ? WHERE id = ?",
        p.title, p.status, p.client_name, p.client_phone, p.product_text, p.total, p.prepaid,
        p.paid, p.issue_date, preorder_id);
    auto out = find_preorder(op, preorder_id);
    op.commit();
    return out;
}

bool TaskService::delete_preorder(std::int64_t preorder_id) {
    Operation op(m_core);
    op.db().run("DELETE FROM preorders WHERE id = ?", preorder_id);
    const bool removed = op.db().changes() > 0;
    op.commit();
    return removed;
}

}  // namespace vendello::backend
