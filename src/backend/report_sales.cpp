// Reports over the sales: profit per sale, goods and services sold.

#include <algorithm>
#include <iterator>
#include <optional>
#include <unordered_map>
#include <vector>

#include "backend/report_builders.h"

namespace vendello::backend {

namespace {

// Newest first, a time written with "T" (as imported ISO text) in its place among the others.
constexpr const char* kSalesSql = R"sql(
SELECT s.id, s.created_at, c.name, s.status, s.total, s.profit
FROM sales s LEFT JOIN clients c ON c.id = s.client_id
WHERE s.created_at >= ? AND s.created_at < ?
ORDER BY replace(s.created_at, 'T', ' ') DESC, s.id DESC
)sql";

// The same order when no time of the period has a "T" (see period_has_t_times): a year's half
// a million sales are not sorted.
constexpr const char* kSalesByTimeIndexSql = R"sql(
SELECT s.id, s.created_at, c.name, s.status, s.total, s.profit
FROM sales s LEFT JOIN clients c ON c.id = s.client_id
WHERE s.created_at >= ? AND s.created_at < ?
ORDER BY s.created_at DESC, s.id DESC
)sql";

// The lines of every sale of the period at once, for the item list texts: each sale's lines
// together and in their own order. Ordered as the indexes already walk them (sales by time,
// lines by sale), so a year's million lines are never sorted.
constexpr const char* kSaleLinesSql = R"sql(
SELECT si.sale_id, si.name, CASE WHEN trim(si.name, char(32, 9, 10, 13)) = ''
       THEN (SELECT p.name FROM products p WHERE p.id = si.product_id) END,
       si.product_id, si.qty
FROM sale_items si
JOIN sales s ON s.id = si.sale_id
WHERE s.created_at >= ? AND s.created_at < ?
ORDER BY s.created_at, s.id, si.id
)sql";

// Every line of the period with its sale, in sale order: each sale's lines come together,
// which is what counting a group's distinct sales in one pass relies on. The indexes walk
// them in this order, so nothing is sorted.
constexpr const char* kPeriodLinesSql = R"sql(
SELECT si.sale_id, si.product_id, si.name, si.qty, si.price, si.purchase_price
FROM sale_items si
JOIN sales s ON s.id = si.sale_id
WHERE s.created_at >= ? AND s.created_at < ?
ORDER BY s.created_at, s.id, si.id
)sql";

enum class LineKind { goods, services };

// One row of the goods or services report: the lines of one product under one name.
struct ProductSalesGroup {
    std::optional<std::int64_t> product_id;
    std::string label;
    double qty = 0;
    std::int64_t sales = 0;
    std::int64_t last_sale = 0;
    double revenue = 0;
    double profit = 0;
};

// Product ids to places 0..n-1 in the order given. A plain table when the ids are about as
// many as the products, as when the shop made them; a hash map when they are scattered. A
// year's million lines each look their product up, and the table is one read where the map
// costs a few cache misses.
class ProductPlaces {
public:
    explicit ProductPlaces(const std::vector<std::int64_t>& ids) {
        std::int64_t max_id = 0;
        bool positive = true;
        for (const std::int64_t id : ids) {
            max_id = std::max(max_id, id);
            positive = positive && id > 0;
        }
        const auto count = static_cast<std::int64_t>(ids.size());
        if (positive && max_id <= 2 * count + 1024) {
            m_table.assign(static_cast<std::size_t>(max_id) + 1, -1);
            for (std::size_t i = 0; i < ids.size(); ++i) {
                m_table[static_cast<std::size_t>(ids[i])] = static_cast<std::int32_t>(i);
            }
        } else {
            for (std::size_t i = 0; i < ids.size(); ++i) {
                m_map.emplace(ids[i], i);
            }
        }
    }

    std::optional<std::size_t> find(std::int64_t id) const {
        if (m_map.empty()) {
            if (id < 0 || static_cast<std::size_t>(id) >= m_table.size() ||
                m_table[static_cast<std::size_t>(id)] < 0) {
                return std::nullopt;
            }
            return static_cast<std::size_t>(m_table[static_cast<std::size_t>(id)]);
        }
        const auto it = m_map.find(id);
        return it == m_map.end() ? std::nullopt : std::optional<std::size_t>(it->second);
    }

private:
    std::vector<std::int32_t> m_table;
    std::unordered_map<std::int64_t, std::size_t> m_map;
};

// Lines of goods: the product exists and is not a service. Lines of services: a service, or
// no existing product (tasks, dishes, free lines). Every sale status counts and returns are
// not subtracted. Grouped by product and the name shown, in one pass over the period's
// lines: grouping a year's million lines in SQL sorts them all by a computed name.
ReportOut product_sales_report(Operation& op, const ReportPeriod& period, LineKind kind) {
    Database& db = op.db();
    std::vector<std::int64_t> ids;
    std::vector<bool> is_service;
    {
        auto products = db.query("SELECT id, is_service FROM products");
        while (products.step()) {
            ids.push_back(products.int64(0));
            is_service.push_back(products.int64(1) != 0);
        }
    }
    const ProductPlaces places(ids);
    std::unordered_map<std::int64_t, std::string> product_names;
    const auto product_name = [&](std::int64_t id) -> const std::string& {
        auto it = product_names.find(id);
        if (it == product_names.end()) {
            auto row = db.query("SELECT name FROM products WHERE id = ?", id);
            it = product_names.emplace(id, row.step() ? trim(row.text(0)) : std::string()).first;
        }
        return it->second;
    };

    // Groups by the product's place, then by product id and name; lines without an existing
    // product share the last place.
    std::vector<std::vector<ProductSalesGroup>> groups(ids.size() + 1);
    auto lines = db.query(kPeriodLinesSql, period.first, period.after_last);
    while (lines.step()) {
        const auto product_id = lines.opt_int64(1);
        const auto place = product_id ? places.find(*product_id) : std::nullopt;
        const bool exists = place.has_value();
        const bool service_line = !exists || is_service[*place];
        if (service_line != (kind == LineKind::services)) {
            continue;
        }
        // A view of the line's own name, so that a line of a known group copies nothing.
        std::string_view label = trim_view(lines.text_view(2));
        std::string made_label;
        if (label.empty() && exists) {
            label = product_name(*product_id);
        }
        if (label.empty()) {
            made_label = kind == LineKind::goods
                             ? "Товар #" + std::to_string(*product_id)
                             : "Услуга #" + (product_id ? std::to_string(*product_id) : "?");
            label = made_label;
        }
        auto& named = groups[place.value_or(ids.size())];
        auto group = std::find_if(named.begin(), named.end(), [&](const auto& g) {
            return g.product_id == product_id && g.label == label;
        });
        if (group == named.end()) {
            ProductSalesGroup added;
            added.product_id = product_id;
            added.label = std::string(label);
            named.push_back(std::move(added));
            group = named.end() - 1;
        }
        const std::int64_t sale_id = lines.int64(0);
        const double qty = lines.real(3);
        const double price = lines.real(4);
        group->qty += qty;
        group->revenue += qty * price;
        group->profit += qty * (price - lines.real(5));
        if (group->sales == 0 || group->last_sale != sale_id) {
            ++group->sales;
            group->last_sale = sale_id;
        }
    }

    std::vector<ProductSalesGroup> sorted;
    for (auto& named : groups) {
        std::move(named.begin(), named.end(), std::back_inserter(sorted));
    }
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        if (a.revenue != b.revenue) {
            return a.revenue > b.revenue;
        }
        if (a.label != b.label) {
            return a.label < b.label;
        }
        return a.product_id < b.product_id;
    });

    ReportOut out;
    out.columns = {kind == LineKind::goods ? "Товар" : "Услуга", "Кол-во", "Продаж", "Выручка",
                   "Прибыль"};
    double revenue = 0;
    for (auto& g : sorted) {
        revenue += g.revenue;
        out.rows.add(
            {g.label, quantity_cell(g.qty), g.sales, money_cell(g.revenue), money_cell(g.profit)});
    }
    out.summary["items"] = out.rows.size();
    out.summary["revenue"] = round2(revenue);
    out.summary["money_columns"] = money_columns({3, 4});
    return out;
}

}  // namespace

ReportOut finance_sales_profit_report(Operation& op, const ReportPeriod& period) {
    auto lines = op.db().query(kSaleLinesSql, period.first, period.after_last);
    const SaleItemLabels labels(lines);

    ReportOut out;
    out.columns = {"Наименование", "Дата", "Клиент", "Статус", "Выручка", "Прибыль"};
    double revenue = 0;
    double profit = 0;
    const bool any_t = period_has_t_times(op, TimedTable::sales, period);
    auto rows =
        op.db().query(any_t ? kSalesSql : kSalesByTimeIndexSql, period.first, period.after_last);
    while (rows.step()) {
        const auto label = labels.find(rows.int64(0));
        revenue += rows.real(4);
        profit += rows.real(5);
        out.rows.add({label.value_or("—"), rows.text_view(1),
                      rows.is_null(2) ? std::string_view("—") : rows.text_view(2),
                      sale_status_label(rows.text_view(3)), money_cell(rows.real(4)),
                      money_cell(rows.real(5))});
    }
    out.summary["revenue"] = round2(revenue);
    out.summary["profit"] = round2(profit);
    out.summary["money_columns"] = money_columns({4, 5});
    return out;
}

ReportOut goods_report(Operation& op, const ReportPeriod& period) {
    return product_sales_report(op, period, LineKind::goods);
}

ReportOut services_report(Operation& op, const ReportPeriod& period) {
    return product_sales_report(op, period, LineKind::services);
}

}  // namespace vendello::backend
