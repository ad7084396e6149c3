// Reports over the sales: profit per sale, goods and services sold.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "backend/reports/report_builders.h"
#include "backend/wire/text_hash.h"

namespace vendello::backend {

namespace {

// Revenue is what the returns left of the total; a return has lowered the profit already.
// Newest first, a time written with "T" (as imported ISO text) in its place among the others.
constexpr const char* kSalesSql = R"sql(
SELECT s.id, s.created_at, c.name, s.status, s.total - s.returned_amount, s.profit
FROM sales s LEFT JOIN clients c ON c.id = s.client_id
WHERE s.created_at >= ? AND s.created_at < ?
ORDER BY replace(s.created_at, 'T', ' ') DESC, s.id DESC
)sql";

// The same order when no time of the period has a "T" (see period_has_t_times): a year's half
// a million sales are not sorted.
constexpr const char* kSalesByTimeIndexSql = R"sql(
SELECT s.id, s.created_at, c.name, s.status, s.total - s.returned_amount, s.profit
FROM sales s LEFT JOIN clients c ON c.id = s.client_id
WHERE s.created_at >= ? AND s.created_at < ?
ORDER BY s.created_at DESC, s.id DESC
)sql";

// The lines of every sale of the period at once, for the item list texts: each sale's lines
// together and in their own order. Ordered as the indexes already walk them (sales by time,
// lines by sale), so a year's million lines are never sorted.
constexpr const char* kSaleLinesSql = R"sql(
SELECT si.sale_id, si.name, si.product_id, si.qty
FROM sale_items si
JOIN sales s ON s.id = si.sale_id
WHERE s.created_at >= ? AND s.created_at < ?
ORDER BY s.created_at, s.id, si.id
)sql";

// What each product sold under each name on each day of the period, net of returns.
constexpr const char* kPeriodDayLinesSql = R"sql(
SELECT product_id, name, qty, revenue, profit, sales
FROM sale_day_lines WHERE day >= ? AND day < ?
)sql";

enum class LineKind { goods, services };

// One row of the goods or services report: the lines of one product under one name.
struct ProductSalesGroup {
    std::optional<std::int64_t> product_id;
    std::string label;
    double qty = 0;
    std::int64_t sales = 0;
    double revenue = 0;
    double profit = 0;
};

// The groups of one product: the first inline, so that a line of a product sold under one
// name costs one lookup; a product's further names are chained in the overflow.
struct ProductSlot {
    ProductSalesGroup first;  // no sales while no line of the product came
    std::int32_t more = -1;
};

struct ChainedGroup {
    ProductSalesGroup group;
    std::int32_t next = -1;
};

// A line's product: its slot, null when no such product exists.
struct LineProduct {
    ProductSlot* slot = nullptr;
    bool service = false;
};

// The period's groups by product. Products are found in a table indexed by id when the ids
// are about as many as the products, as when the shop made them, and through a hash map
// when they are scattered. Whether a product is a service is kept apart from the slots, in a
// byte per product that stays in cache, so that finding a line's product does not wait for
// its slot. Lines without an existing product are grouped by product id and name in a map of
// their own.
class ProductSalesGroups {
public:
    explicit ProductSalesGroups(Database& db) {
        std::vector<std::pair<std::int64_t, bool>> products;
        auto rows = db.query("SELECT id, is_service FROM products");
        std::int64_t max_id = 0;
        bool positive = true;
        while (rows.step()) {
            products.emplace_back(rows.int64(0), rows.int64(1) != 0);
            max_id = std::max(max_id, products.back().first);
            positive = positive && products.back().first > 0;
        }
        const auto count = static_cast<std::int64_t>(products.size());
        m_dense = positive && max_id <= 2 * count + 1024;
        const std::size_t places = m_dense ? static_cast<std::size_t>(max_id) + 1 : products.size();
        m_slots.resize(places);
        m_kinds.assign(places, kNoProduct);
        for (std::size_t i = 0; i < products.size(); ++i) {
            const auto [id, service] = products[i];
            const std::size_t place = m_dense ? static_cast<std::size_t>(id) : i;
            if (!m_dense) {
                m_places.emplace(id, place);
            }
            m_kinds[place] = service ? kService : kGoods;
        }
    }

    // Reads nothing of the slot itself, so that it can be fetched ahead.
    LineProduct find(std::int64_t id) {
        std::size_t place = 0;
        if (m_dense) {
            if (id < 0 || static_cast<std::size_t>(id) >= m_slots.size()) {
                return {};
            }
            place = static_cast<std::size_t>(id);
        } else {
            const auto it = m_places.find(id);
            if (it == m_places.end()) {
                return {};
            }
            place = it->second;
        }
        if (m_kinds[place] == kNoProduct) {
            return {};
        }
        return {&m_slots[place], m_kinds[place] == kService};
    }

    // The group of the product's lines under the label, made when it is the first.
    ProductSalesGroup& in_slot(ProductSlot& slot, std::int64_t product_id, std::string_view label) {
        if (slot.first.sales == 0) {
            return start(slot.first, product_id, label);
        }
        if (slot.first.label == label) {
            return slot.first;
        }
        std::int32_t* link = &slot.more;
        while (*link >= 0) {
            ChainedGroup& chained = m_chained[static_cast<std::size_t>(*link)];
            if (chained.group.label == label) {
                return chained.group;
            }
            link = &chained.next;
        }
        *link = static_cast<std::int32_t>(m_chained.size());
        return start(m_chained.emplace_back().group, product_id, label);
    }

    // The group of lines without an existing product under the id and the label.
    ProductSalesGroup& loose(std::optional<std::int64_t> product_id, std::string_view label) {
        m_key = product_id ? std::to_string(*product_id) : "?";
        m_key += '\n';
        m_key += label;
        auto it = m_loose_places.find(std::string_view(m_key));
        if (it == m_loose_places.end()) {
            it = m_loose_places.emplace(m_key, m_loose.size()).first;
            ProductSalesGroup& added = m_loose.emplace_back();
            added.product_id = product_id;
            added.label = std::string(label);
        }
        return m_loose[it->second];
    }

    // Every group, in no particular order.
    std::vector<ProductSalesGroup> take_all() {
        std::vector<ProductSalesGroup> all = std::move(m_loose);
        for (ProductSlot& slot : m_slots) {
            if (slot.first.sales > 0) {
                all.push_back(std::move(slot.first));
            }
        }
        for (ChainedGroup& chained : m_chained) {
            all.push_back(std::move(chained.group));
        }
        return all;
    }

private:
    static constexpr std::uint8_t kNoProduct = 0;
    static constexpr std::uint8_t kGoods = 1;
    static constexpr std::uint8_t kService = 2;

    static ProductSalesGroup& start(ProductSalesGroup& group, std::int64_t product_id,
                                    std::string_view label) {
        group.product_id = product_id;
        group.label = std::string(label);
        return group;
    }

    bool m_dense = false;
    std::vector<ProductSlot> m_slots;
    std::vector<std::uint8_t> m_kinds;
    std::unordered_map<std::int64_t, std::size_t> m_places;
    std::vector<ChainedGroup> m_chained;
    std::vector<ProductSalesGroup> m_loose;
    TextMap<std::size_t> m_loose_places;
    std::string m_key;
};

// A day's row read ahead of its grouping, its name kept in the batch's text.
struct PendingLine {
    std::optional<std::int64_t> product_id;
    ProductSlot* slot = nullptr;
    double qty = 0;
    double revenue = 0;
    double profit = 0;
    std::int64_t sales = 0;
    std::size_t label_at = 0;
    std::size_t label_size = 0;
};

// Rows are grouped a batch at a time: each row's slot is fetched while the batch is read,
// and each slot's first name before the batch is grouped, so that a year's million rows
// wait for memory a batch at a time instead of twice per row.
constexpr std::size_t kLineBatch = 128;

// Lines of goods: the product exists and is not a service. Lines of services: a service, or
// no existing product (tasks, dishes, free lines). Every sale status counts; what was given
// back is not sold (sale_day_lines holds the lines less their returns). Grouped by product and
// the name shown, in one pass over the period's days: grouping them in SQL sorts them all by a
// computed name.
ReportOut product_sales_report(Operation& op, const ReportPeriod& period, LineKind kind) {
    Database& db = op.db();
    ProductSalesGroups groups(db);
    ProductNames product_names(db);

    std::vector<PendingLine> batch;
    batch.reserve(kLineBatch);
    std::string batch_text;
    const auto group_batch = [&] {
        for (const PendingLine& line : batch) {
            if (line.slot != nullptr) {
                __builtin_prefetch(line.slot->first.label.data());
            }
        }
        for (const PendingLine& line : batch) {
            std::string_view label =
                std::string_view(batch_text).substr(line.label_at, line.label_size);
            std::string made_label;
            if (label.empty() && line.slot != nullptr) {
                label = product_names.find(*line.product_id);
            }
            if (label.empty()) {
                made_label =
                    kind == LineKind::goods
                        ? "Товар #" + std::to_string(*line.product_id)
                        : "Услуга #" + (line.product_id ? std::to_string(*line.product_id) : "?");
                label = made_label;
            }
            ProductSalesGroup& group = line.slot != nullptr
                                           ? groups.in_slot(*line.slot, *line.product_id, label)
                                           : groups.loose(line.product_id, label);
            group.qty += line.qty;
            group.revenue += line.revenue;
            group.profit += line.profit;
            group.sales += line.sales;
        }
        batch.clear();
        batch_text.clear();
    };

    auto lines = db.query(kPeriodDayLinesSql, period.first, period.after_last);
    while (lines.step()) {
        const std::int64_t stored_product = lines.int64(0);
        const auto product_id =
            stored_product != 0 ? std::optional<std::int64_t>(stored_product) : std::nullopt;
        const LineProduct product = product_id ? groups.find(*product_id) : LineProduct{};
        const bool service_line = product.slot == nullptr || product.service;
        if (service_line != (kind == LineKind::services)) {
            continue;
        }
        if (product.slot != nullptr) {
            __builtin_prefetch(product.slot);
        }
        const std::string_view label = lines.text_view(1);
        batch.push_back({product_id, product.slot, lines.real(2), lines.real(3), lines.real(4),
                         lines.int64(5), batch_text.size(), label.size()});
        batch_text += label;
        if (batch.size() == kLineBatch) {
            group_batch();
        }
    }
    group_batch();

    std::vector<ProductSalesGroup> sorted = groups.take_all();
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
    ProductNames products(op.db());
    auto lines = op.db().query(kSaleLinesSql, period.first, period.after_last);
    const SaleItemLabels labels(lines, products);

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
