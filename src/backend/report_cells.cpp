#include <cmath>
#include <vector>

#include "backend/report_builders.h"
#include "backend/service_helpers.h"

namespace vendello::backend {

namespace {

// An item of a sale differs from one piece when its quantity is off by more than this.
constexpr double kSingleQtyTolerance = 0.001;

struct SaleLine {
    std::string name;
    double qty = 1;
};

std::string sale_line_name(const Statement& row) {
    std::string name = trim(row.opt_text(1).value_or(""));
    if (name.empty()) {
        name = trim(row.opt_text(2).value_or(""));
    }
    if (name.empty()) {
        const auto product_id = row.opt_int64(3);
        name = product_id ? "Товар #" + std::to_string(*product_id) : "Товар";
    }
    return name;
}

std::string join_sale_lines(const std::vector<SaleLine>& lines) {
    std::string out;
    for (const auto& line : lines) {
        if (!out.empty()) {
            out += ", ";
        }
        out += line.name;
        if (lines.size() == 1 || std::fabs(line.qty - 1.0) > kSingleQtyTolerance) {
            out += " × " + sale_quantity_text(line.qty);
        }
    }
    return out;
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
    constexpr std::size_t kPieceSize = std::size_t{1} << 20;
    if (m_pieces.empty() || m_pieces.back().size() >= kPieceSize) {
        m_pieces.emplace_back().reserve(kPieceSize + kPieceSize / 4);
    }
    std::string& text = m_pieces.back();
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
    for (const std::string& piece : m_pieces) {
        size += piece.size();
    }
    // Room for what follows the rows too (the summary), so the answer is not regrown after.
    out.reserve(out.size() + size + (std::size_t{1} << 16));
    out += '[';
    for (const std::string& piece : m_pieces) {
        out += piece;
    }
    out += ']';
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
    // Made an array explicitly, so that no indexes give [] and not null.
    ordered_json out = ordered_json::array();
    for (int index : indexes) {
        out.push_back(index);
    }
    return out;
}

std::string sale_quantity_text(double qty) {
    // The checks come before the cast, which is undefined for NaN, infinities and values outside
    // long long. 3.0 gives "3", while 2.5 goes on to the rounded form.
    if (std::isfinite(qty) && qty == std::trunc(qty) && std::fabs(qty) < 1e15) {
        return std::to_string(static_cast<long long>(qty));
    }
    return number_short(round3(qty));
}

std::string order_quantity_text(double qty) {
    std::string text = number_short(qty);
    // "1" becomes "1.0", but a text with a point or an exponent is left alone, as a suffix after
    // the exponent would spoil the number.
    if (std::isfinite(qty) && text.find_first_of(".e") == std::string::npos) {
        text += ".0";
    }
    return text;
}

std::unordered_map<std::int64_t, std::string> sale_item_labels(Statement& rows) {
    std::unordered_map<std::int64_t, std::string> labels;
    std::vector<SaleLine> lines;
    std::int64_t current = 0;
    bool any = false;
    while (rows.step()) {
        const std::int64_t sale_id = rows.int64(0);
        if (any && sale_id != current) {
            labels[current] = join_sale_lines(lines);
            lines.clear();
        }
        current = sale_id;
        any = true;
        lines.push_back({sale_line_name(rows), rows.opt_real(4).value_or(1.0)});
    }
    if (any) {
        labels[current] = join_sale_lines(lines);
    }
    return labels;
}

std::unordered_map<std::int64_t, std::string> order_item_labels(Statement& rows,
                                                                std::size_t shown) {
    std::unordered_map<std::int64_t, std::string> labels;
    // Counts every item, including those not shown, so the label knows when the limit is passed.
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
    // An empty status counts as new here, whereas a sale's empty status is shown as a dash.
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
