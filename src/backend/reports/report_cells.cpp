#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "backend/db/service_helpers.h"
#include "backend/reports/report_builders.h"

namespace vendello::backend {

namespace {

// An item of a sale differs from one piece when its quantity is off by more than this.
constexpr double kSingleQtyTolerance = 0.001;

struct SaleLine {
    std::string name;
    double qty = 1;
};

// Into `out`, reusing its storage: a year's report reads a million lines.
void read_sale_line_name(const Statement& row, ProductNames& products, std::string& out) {
    std::string_view name = trim_view(row.text_view(1));
    const auto product_id = row.opt_int64(2);
    if (name.empty() && product_id) {
        name = products.find(*product_id);
    }
    if (!name.empty()) {
        out.assign(name);
        return;
    }
    out = product_id ? "Товар #" + std::to_string(*product_id) : "Товар";
}

// The first `count` lines as "{name} × {qty}, …" (a quantity of one shown only on its own).
void append_sale_lines(std::string& out, const std::vector<SaleLine>& lines, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const SaleLine& line = lines[i];
        if (i > 0) {
            out += ", ";
        }
        out += line.name;
        if (count == 1 || std::fabs(line.qty - 1.0) > kSingleQtyTolerance) {
            out += " × ";
            out += sale_quantity_text(line.qty);
        }
    }
}

}  // namespace

void ReportCell::write_json(std::string& out) const {
    switch (m_kind) {
        case Kind::null:
            out += "null";
            break;
        case Kind::text:
            records_detail::write_text_string(out, m_text);
            break;
        case Kind::real:
            records_detail::write_text_scalar(out, m_real);
            break;
        case Kind::integer:
            records_detail::write_text_scalar(out, m_integer);
            break;
    }
}

void ReportRows::add(std::initializer_list<ReportCell> cells) {
    std::string& text = m_text.writable();
    if (m_count > 0) {
        text += ',';
    }
    text += '[';
    bool first = true;
    for (const ReportCell& cell : cells) {
        if (!first) {
            text += ',';
        }
        first = false;
        cell.write_json(text);
    }
    text += ']';
    ++m_count;
}

void ReportRows::write_json(std::string& out) const {
    std::size_t size = 2;
    for (const std::string& piece : m_text.pieces()) {
        size += piece.size();
    }
    // Room for what follows the rows too (the summary), so the text is not regrown after.
    out.reserve(out.size() + size + (std::size_t{1} << 16));
    out += '[';
    for (const std::string& piece : m_text.pieces()) {
        out += piece;
    }
    out += ']';
}

void ReportRows::move_json_pieces(std::vector<std::string>& pieces) {
    pieces.back() += '[';
    std::vector<std::string> own = m_text.take();
    std::move(own.begin(), own.end(), std::back_inserter(pieces));
    pieces.emplace_back("]");
    m_count = 0;
}

double round3(double value) {
    return std::round(value * 1000.0) / 1000.0;
}

ReportCell money_cell(double value) {
    return round2(value);
}

ReportCell quantity_cell(double value) {
    return round3(value);
}

ordered_json money_columns(std::initializer_list<int> indexes) {
    ordered_json out = ordered_json::array();
    for (int index : indexes) {
        out.push_back(index);
    }
    return out;
}

std::string sale_quantity_text(double qty) {
    if (std::isfinite(qty) && qty == std::trunc(qty) && std::fabs(qty) < 1e15) {
        return std::to_string(static_cast<long long>(qty));
    }
    return number_short(round3(qty));
}

std::string order_quantity_text(double qty) {
    std::string text = number_short(qty);
    if (std::isfinite(qty) && text.find_first_of(".e") == std::string::npos) {
        text += ".0";
    }
    return text;
}

const std::string& ProductNames::find(std::int64_t id) {
    auto it = m_names.find(id);
    if (it == m_names.end()) {
        auto row = m_db.query("SELECT name FROM products WHERE id = ?", id);
        it = m_names.emplace(id, row.step() ? std::string(trim_view(row.text_view(0))) : "").first;
    }
    return it->second;
}

SaleItemLabels::SaleItemLabels(Statement& rows, ProductNames& products) {
    std::vector<SaleLine> lines;  // kept between sales, so the names keep their storage
    std::size_t count = 0;
    std::int64_t current = 0;
    const auto close_sale = [&] {
        const std::size_t offset = m_text.size();
        append_sale_lines(m_text, lines, count);
        m_entries.push_back({current, offset, m_text.size() - offset});
        count = 0;
    };
    while (rows.step()) {
        const std::int64_t sale_id = rows.int64(0);
        if (count > 0 && sale_id != current) {
            close_sale();
        }
        current = sale_id;
        if (count == lines.size()) {
            lines.emplace_back();
        }
        SaleLine& line = lines[count++];
        read_sale_line_name(rows, products, line.name);
        line.qty = rows.opt_real(3).value_or(1.0);
    }
    if (count > 0) {
        close_sale();
    }
    const auto by_sale = [](const Entry& a, const Entry& b) { return a.sale_id < b.sale_id; };
    if (!std::is_sorted(m_entries.begin(), m_entries.end(), by_sale)) {
        std::stable_sort(m_entries.begin(), m_entries.end(), by_sale);
    }
}

std::optional<std::string_view> SaleItemLabels::find(std::int64_t sale_id) const {
    // The last entry of the sale, as a map written in reading order would keep.
    const auto after =
        std::upper_bound(m_entries.begin(), m_entries.end(), sale_id,
                         [](std::int64_t id, const Entry& entry) { return id < entry.sale_id; });
    if (after == m_entries.begin() || std::prev(after)->sale_id != sale_id) {
        return std::nullopt;
    }
    return std::string_view(m_text).substr(std::prev(after)->offset, std::prev(after)->length);
}

std::unordered_map<std::int64_t, std::string> order_item_labels(Statement& rows,
                                                                std::size_t shown) {
    std::unordered_map<std::int64_t, std::string> labels;
    std::unordered_map<std::int64_t, std::size_t> counts;
    while (rows.step()) {
        const std::int64_t order_id = rows.int64(0);
        const std::size_t count = ++counts[order_id];
        std::string& label = labels[order_id];
        if (count <= shown) {
            if (count > 1) {
                label += ", ";
            }
            label += rows.opt_text(1).value_or("") + " × " +
                     order_quantity_text(rows.opt_real(2).value_or(1.0));
        } else if (count == shown + 1) {
            label += "…";
        }
    }
    return labels;
}

bool period_has_t_times(Operation& op, TimedTable table, const ReportPeriod& period) {
    const char* sql = table == TimedTable::sales
                          ? "SELECT 1 FROM sales WHERE created_at >= ? AND created_at < ? "
                            "AND instr(created_at, 'T') > 0 LIMIT 1"
                          : "SELECT 1 FROM operations WHERE created_at >= ? AND created_at < ? "
                            "AND instr(created_at, 'T') > 0 LIMIT 1";
    return op.db().scalar_int(sql, period.first, period.after_last).has_value();
}

std::string_view sale_status_label(std::string_view status) {
    if (status == "completed") {
        return "Завершена";
    }
    if (status == "credit") {
        return "В долг";
    }
    if (status == "returned") {
        return "Возврат";
    }
    if (status == "partial_return") {
        return "Частичный возврат";
    }
    if (status.empty()) {
        return "—";
    }
    return status;
}

std::string_view order_status_label(std::string_view status) {
    if (status == "new" || status.empty()) {
        return "Новый";
    }
    if (status == "accepted") {
        return "Принят";
    }
    if (status == "ready") {
        return "Готов";
    }
    if (status == "done") {
        return "Выдан";
    }
    if (status == "cancelled") {
        return "Отменён";
    }
    return status;
}

}  // namespace vendello::backend
