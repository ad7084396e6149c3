#include "backend/sales/shift_service.h"

#include <time.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "backend/db/service_helpers.h"
#include "backend/sales/sales_service.h"

namespace vendello::backend {

namespace {

struct ShiftRow {
    std::int64_t id = 0;
    std::optional<std::string> opened_at;
    std::optional<std::string> closed_at;
    std::optional<std::string> opened_by;
    std::optional<std::string> status;
};

struct Totals {
    std::int64_t sales_count = 0;
    double sales_total = 0;
    double cash_total = 0;
    double credit_total = 0;
    double profit = 0;
    std::int64_t returns_count = 0;
    double returns_total = 0;
};

std::vector<ShiftRow> read_rows(Statement& st) {
    std::vector<ShiftRow> rows;
    while (st.step()) {
        rows.push_back({st.int64("id"), st.opt_text("opened_at"), st.opt_text("closed_at"),
                        st.opt_text("opened_by"), st.opt_text("status")});
    }
    return rows;
}

constexpr std::string_view kShiftColumns =
    "SELECT id, opened_at, closed_at, opened_by, status FROM shifts ";

std::string ids_json(const std::vector<ShiftRow>& rows) {
    std::string out = "[";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        out += (i > 0 ? "," : "") + std::to_string(rows[i].id);
    }
    return out + "]";
}

// The totals of several shifts at once: one pass over their sales, one over their returns.
std::map<std::int64_t, Totals> shift_totals(Operation& op, const std::vector<ShiftRow>& rows) {
    std::map<std::int64_t, Totals> totals;
    if (rows.empty()) {
        return totals;
    }
    const std::string ids = ids_json(rows);
    auto sales = op.db().query(
        "SELECT shift_id, COUNT(*), "
        "  COALESCE(SUM(CASE WHEN status != 'returned' THEN total END), 0), "
        "  COALESCE(SUM(CASE WHEN status != 'returned' AND status != 'credit' "
        "    AND COALESCE(NULLIF(payment_type, ''), 'cash') = 'cash' THEN total END), 0), "
        "  COALESCE(SUM(CASE WHEN status != 'returned' "
        "    AND (payment_type = 'credit' OR status = 'credit') THEN total END), 0), "
        "  COALESCE(SUM(CASE WHEN status != 'returned' THEN profit END), 0) "
        "FROM sales WHERE shift_id IN (SELECT value FROM json_each(?)) GROUP BY shift_id",
        ids);
    while (sales.step()) {
        Totals& t = totals[sales.int64(0)];
        t.sales_count = sales.int64(1);
        t.sales_total = sales.real(2);
        t.cash_total = sales.real(3);
        t.credit_total = sales.real(4);
        t.profit = sales.real(5);
    }
    // Returns count in the shift of the sale they return. A database from before returns has
    // no such table: zero returns then.
    try {
        auto returns = op.db().query(
            "SELECT s.shift_id, COUNT(*), COALESCE(SUM(r.amount), 0) "
            "FROM returns r JOIN sales s ON s.id = r.sale_id "
            "WHERE s.shift_id IN (SELECT value FROM json_each(?)) GROUP BY s.shift_id",
            ids);
        while (returns.step()) {
            Totals& t = totals[returns.int64(0)];
            t.returns_count = returns.int64(1);
            t.returns_total = returns.real(2);
        }
    } catch (const SqliteError&) {
    }
    return totals;
}

ShiftOut convert(const ShiftRow& row, const Totals& totals, std::time_t now) {
    ShiftOut out;
    out.id = row.id;
    out.opened_at = row.opened_at.value_or("");
    out.closed_at = row.closed_at;
    out.opened_by = row.opened_by.value_or("");
    if (out.opened_by.empty()) {
        out.opened_by = "Администратор";
    }
    out.status = row.status.value_or("");
    if (out.status.empty()) {
        out.status = "closed";
    }
    const auto opened = parse_shift_time(out.opened_at);
    const auto closed = row.closed_at ? parse_shift_time(*row.closed_at) : std::nullopt;
    const double end = closed ? *closed : static_cast<double>(now);
    if (opened) {
        out.duration_sec = std::max<std::int64_t>(0, static_cast<std::int64_t>(end - *opened));
    }
    out.sales_count = totals.sales_count;
    out.sales_total = totals.sales_total;
    out.cash_total = totals.cash_total;
    out.credit_total = totals.credit_total;
    out.returns_count = totals.returns_count;
    out.returns_total = totals.returns_total;
    out.profit = totals.profit;
    return out;
}

std::vector<ShiftOut> convert_all(Operation& op, const std::vector<ShiftRow>& rows) {
    const auto totals = shift_totals(op, rows);
    const std::time_t now = op.clock().now();
    std::vector<ShiftOut> out;
    out.reserve(rows.size());
    for (const ShiftRow& row : rows) {
        const auto it = totals.find(row.id);
        out.push_back(convert(row, it == totals.end() ? Totals{} : it->second, now));
    }
    return out;
}

std::optional<ShiftOut> read_shift(Operation& op, std::string_view where,
                                   std::optional<std::int64_t> id = std::nullopt) {
    auto st = op.db().prepare(std::string(kShiftColumns) + std::string(where));
    if (id) {
        st.bind(1, *id);
    }
    const auto rows = read_rows(st);
    if (rows.empty()) {
        return std::nullopt;
    }
    return convert_all(op, rows).front();
}

std::optional<ShiftOut> open_one(Operation& op) {
    return read_shift(op, "WHERE status = 'open' ORDER BY id DESC LIMIT 1");
}

// Reads `text` with a strptime pattern; true when the pattern took all of it.
bool parse_whole(const std::string& text, const char* pattern, std::tm& tm, const char** rest) {
    tm = {};
    const char* end = strptime(text.c_str(), pattern, &tm);
    if (!end) {
        return false;
    }
    *rest = end;
    return true;
}

double to_moment(std::tm tm, double fraction) {
    tm.tm_isdst = -1;
    return static_cast<double>(std::mktime(&tm)) + fraction;
}

}  // namespace

std::optional<double> parse_shift_time(const std::string& value) {
    std::string text = value;
    std::replace(text.begin(), text.end(), 'T', ' ');
    text = trim(text).substr(0, 26);
    if (text.empty()) {
        return std::nullopt;
    }
    std::tm tm{};
    const char* rest = nullptr;
    if (parse_whole(text, "%Y-%m-%d %H:%M:%S", tm, &rest)) {
        if (*rest == '\0') {
            return to_moment(tm, 0);
        }
        // Fractional seconds: a point and one to six digits.
        if (*rest == '.') {
            const std::size_t digits = std::strspn(rest + 1, "0123456789");
            if (digits >= 1 && digits <= 6 && rest[1 + digits] == '\0') {
                return to_moment(tm, std::stod(std::string("0") + rest));
            }
        }
    }
    if (parse_whole(text, "%Y-%m-%d", tm, &rest) && *rest == '\0') {
        return to_moment(tm, 0);
    }
    return std::nullopt;
}

ShiftService::ShiftService(ServiceCore& core) : m_core(core) {}

std::optional<ShiftOut> ShiftService::current_shift() {
    Operation op(m_core, Operation::Kind::read);
    return open_one(op);
}

ShiftOut ShiftService::open_shift(const std::string& opened_by) {
    Operation op(m_core);
    if (auto open = open_one(op)) {
        return *open;
    }
    op.db().run("INSERT INTO shifts (opened_at, opened_by, status) VALUES (?, ?, 'open')",
                op.clock().local_now(), opened_by);
    // Read back inside the operation: it holds the lock until it ends.
    ShiftOut out = *read_shift(op, "WHERE id = ?", op.db().last_insert_id());
    op.commit();
    return out;
}

std::optional<ShiftOut> ShiftService::close_shift() {
    Operation op(m_core);
    const auto open = open_one(op);
    if (!open) {
        return std::nullopt;
    }
    op.db().run("UPDATE shifts SET status = 'closed', closed_at = ? WHERE id = ?",
                op.clock().local_now(), open->id);
    auto out = read_shift(op, "WHERE id = ?", open->id);
    op.commit();
    return out;
}

std::vector<ShiftOut> ShiftService::list_shifts(std::int64_t limit,
                                                const std::optional<std::string>& status,
                                                std::optional<std::int64_t> before_id) {
    Operation op(m_core, Operation::Kind::read);
    limit = limit == 0 ? 100 : std::clamp<std::int64_t>(limit, 1, 500);
    const bool filtered = status && (*status == "open" || *status == "closed");
    auto st = op.db().query(std::string(kShiftColumns) +
                                "WHERE (?1 IS NULL OR status = ?1) AND (?3 IS NULL OR id < ?3) "
                                "ORDER BY id DESC LIMIT ?2",
                            filtered ? status : std::nullopt, limit, before_id);
    return convert_all(op, read_rows(st));
}

std::optional<ShiftDetailOut> ShiftService::get_shift(std::int64_t shift_id) {
    Operation op(m_core, Operation::Kind::read);
    const auto shift = read_shift(op, "WHERE id = ?", shift_id);
    if (!shift) {
        return std::nullopt;
    }
    ShiftDetailOut out(*shift);
    auto st = op.db().query(
        "SELECT id FROM sales WHERE shift_id = ? ORDER BY datetime(created_at) DESC, id DESC",
        shift_id);
    std::vector<std::int64_t> ids;
    while (st.step()) {
        ids.push_back(st.int64(0));
    }
    out.sales = read_sales(op, ids);
    return out;
}

}  // namespace vendello::backend
