#include "app/warehouse/inventory_count.h"

#include <cmath>

#include "app/devices/print_format.h"

namespace vendello::app {

namespace {

// A quantity change below this counts as none, as on the server.
constexpr double kQtyThreshold = 0.0001;
constexpr double kWholeTolerance = 0.0005;

bool is_whole(double value) {
    return std::fabs(value - std::round(value)) < kWholeTolerance;
}

}  // namespace

bool line_differs(const InvLine& line) {
    return std::fabs(line.counted - line.book) >= kQtyThreshold;
}

bool line_shown(const InvLine& line, InvFilter filter) {
    switch (filter) {
        case InvFilter::all:
            return true;
        case InvFilter::diff:
            return line_differs(line);
        case InvFilter::touched:
            return line.touched;
        case InvFilter::same:
            return !line.touched && !line_differs(line);
    }
    return true;
}

bool line_whole(const InvLine& line) {
    return is_whole(line.book) && is_whole(line.counted);
}

QString difference_text(double difference) {
    if (std::fabs(difference) < kQtyThreshold) {
        return QStringLiteral("0");
    }
    const QString text = print_qty(difference);
    return difference > 0 ? QLatin1Char('+') + text : text;
}

QString stats_text(const InvStats& stats) {
    return QStringLiteral(
               "Товаров: %1 · изменено: %2 · расхождений: %3 · излишек: %4 · "
               "недостача: %5")
        .arg(stats.lines)
        .arg(stats.touched)
        .arg(stats.differing)
        .arg(print_qty(stats.surplus), print_qty(stats.shortage));
}

QString apply_question(const InvStats& stats) {
    return QStringLiteral(
               "Применить инвентаризацию?\n\nПозиций с расхождением: %1\nИзлишек: %2\n"
               "Недостача: %3")
        .arg(stats.differing)
        .arg(print_qty(stats.surplus), print_qty(stats.shortage));
}

void InventoryCount::start(const std::vector<Product>& products, InvStartMode mode) {
    clear();
    m_lines.reserve(products.size());
    m_keys.reserve(products.size());
    for (const Product& p : products) {
        if (p.is_service || is_task_id(p.id) || is_dish_id(p.id)) {
            continue;
        }
        InvLine line;
        line.product_id = p.id.toLongLong();
        line.name = p.name;
        if (line.name.isEmpty()) {
            line.name = QStringLiteral("Товар");
        }
        line.sku = p.sku;
        line.barcode = p.barcode;
        line.unit = p.unit;
        if (line.unit.isEmpty()) {
            line.unit = QStringLiteral("шт");
        }
        line.book = p.stock;
        line.counted = mode == InvStartMode::from_book ? p.stock : 0.0;
        line.purchase_price = p.purchase_price;
        m_keys.push_back(
            {line.name.toCaseFolded(), line.sku.toCaseFolded(), line.barcode.toCaseFolded()});
        m_lines.push_back(std::move(line));
    }
}

void InventoryCount::clear() {
    m_lines.clear();
    m_keys.clear();
}

bool InventoryCount::any_touched() const {
    for (const InvLine& line : m_lines) {
        if (line.touched) {
            return true;
        }
    }
    return false;
}

void InventoryCount::set_counted(std::size_t index, double counted) {
    InvLine& line = m_lines.at(index);
    line.counted = counted;
    line.touched = true;
}

void InventoryCount::add_one(std::size_t index) {
    set_counted(index, m_lines.at(index).counted + 1);
}

void InventoryCount::fill_from_book() {
    for (InvLine& line : m_lines) {
        line.counted = line.book;
        line.touched = false;
    }
}

void InventoryCount::zero_all() {
    for (InvLine& line : m_lines) {
        line.counted = 0;
        line.touched = true;
    }
}

std::optional<std::size_t> InventoryCount::find(const QString& text) const {
    const QString key = text.toCaseFolded();
    if (key.isEmpty()) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < m_keys.size(); ++i) {
        if (m_keys[i].barcode == key || m_keys[i].sku == key) {
            return i;
        }
    }
    for (std::size_t i = 0; i < m_keys.size(); ++i) {
        const Keys& k = m_keys[i];
        if (k.name.contains(key) || k.sku.contains(key) || k.barcode.contains(key)) {
            return i;
        }
    }
    return std::nullopt;
}

InvStats InventoryCount::stats() const {
    InvStats out;
    out.lines = static_cast<int>(m_lines.size());
    for (const InvLine& line : m_lines) {
        out.touched += line.touched ? 1 : 0;
        if (!line_differs(line)) {
            continue;
        }
        ++out.differing;
        const double difference = line.counted - line.book;
        if (difference > 0) {
            out.surplus += difference;
        } else {
            out.shortage -= difference;
        }
    }
    return out;
}

double InventoryCount::surplus_cost() const {
    double cost = 0;
    for (const InvLine& line : m_lines) {
        if (line.counted > line.book) {
            cost += (line.counted - line.book) * line.purchase_price;
        }
    }
    return cost;
}

nlohmann::json InventoryCount::apply_payload(std::optional<std::int64_t> account_id,
                                             const QString& note) const {
    nlohmann::json lines = nlohmann::json::array();
    for (const InvLine& line : m_lines) {
        if (line.touched || line_differs(line)) {
            lines.push_back({{"product_id", line.product_id}, {"counted_qty", line.counted}});
        }
    }
    nlohmann::json payload{{"lines", std::move(lines)}};
    if (account_id) {
        payload["account_id"] = *account_id;
    }
    const QString trimmed = note.trimmed();
    if (!trimmed.isEmpty()) {
        payload["note"] = trimmed.toStdString();
    }
    return payload;
}

}  // namespace vendello::app
