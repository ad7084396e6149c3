// Reports over the sales: profit per sale, goods and services sold.

#include "backend/report_builders.h"

namespace vendello::backend {

namespace {

constexpr const char* kSalesSql = R"sql(
SELECT s.id, s.created_at, c.name, s.status, s.total, s.profit
FROM sales s LEFT JOIN clients c ON c.id = s.client_id
WHERE s.created_at >= ? AND s.created_at < ?
ORDER BY replace(s.created_at, 'T', ' ') DESC, s.id DESC
)sql";

// The lines of every sale of the period at once, for the item list texts: each sale's lines
// together and in their own order. Ordered as the indexes already walk them (sales by time,
// lines by sale), so a year's million lines are never sorted.
constexpr const char* kSaleLinesSql = R"sql(
SELECT si.sale_id, si.name, p.name, si.product_id, si.qty
FROM sale_items si
JOIN sales s ON s.id = si.sale_id
LEFT JOIN products p ON p.id = si.product_id
WHERE s.created_at >= ? AND s.created_at < ?
ORDER BY s.created_at, s.id, si.id
)sql";

// Lines of goods: the product exists and is not a service. Every sale status counts and
// returns are not subtracted.
constexpr const char* kGoodsSql = R"sql(
SELECT COALESCE(NULLIF(trim(si.name, char(32, 9, 10, 13)), ''),
                NULLIF(trim(p.name, char(32, 9, 10, 13)), ''),
                'Товар #' || si.product_id) AS label,
       SUM(si.qty), COUNT(DISTINCT si.sale_id), SUM(si.qty * si.price) AS revenue,
       SUM(si.qty * (si.price - si.purchase_price))
FROM sale_items si
JOIN sales s ON s.id = si.sale_id
JOIN products p ON p.id = si.product_id
WHERE s.created_at >= ? AND s.created_at < ? AND p.is_service = 0
GROUP BY si.product_id, label
ORDER BY revenue DESC, label, si.product_id
)sql";

// Lines of services, and lines without an existing product (tasks, dishes, free lines).
constexpr const char* kServicesSql = R"sql(
SELECT COALESCE(NULLIF(trim(si.name, char(32, 9, 10, 13)), ''),
                NULLIF(trim(p.name, char(32, 9, 10, 13)), ''),
                'Услуга #' || COALESCE(CAST(si.product_id AS TEXT), '?')) AS label,
       SUM(si.qty), COUNT(DISTINCT si.sale_id), SUM(si.qty * si.price) AS revenue,
       SUM(si.qty * (si.price - si.purchase_price))
FROM sale_items si
JOIN sales s ON s.id = si.sale_id
LEFT JOIN products p ON p.id = si.product_id
WHERE s.created_at >= ? AND s.created_at < ? AND (p.id IS NULL OR p.is_service <> 0)
GROUP BY si.product_id, label
ORDER BY revenue DESC, label, si.product_id
)sql";

ReportOut product_sales_report(Operation& op, const ReportPeriod& period, const char* sql,
                               const char* first_column) {
    ReportOut out;
    out.columns = {first_column, "Кол-во", "Продаж", "Выручка", "Прибыль"};
    double revenue = 0;
    auto rows = op.db().query(sql, period.first, period.after_last);
    while (rows.step()) {
        revenue += rows.real(3);
        out.rows.push_back({rows.text(0), quantity_cell(rows.real(1)), rows.int64(2),
                            money_cell(rows.real(3)), money_cell(rows.real(4))});
    }
    out.summary["items"] = out.rows.size();
    out.summary["revenue"] = round2(revenue);
    out.summary["money_columns"] = money_columns({3, 4});
    return out;
}

}  // namespace

ReportOut finance_sales_profit_report(Operation& op, const ReportPeriod& period) {
    auto lines = op.db().query(kSaleLinesSql, period.first, period.after_last);
    const auto labels = sale_item_labels(lines);

    ReportOut out;
    out.columns = {"Наименование", "Дата", "Клиент", "Статус", "Выручка", "Прибыль"};
    double revenue = 0;
    double profit = 0;
    auto rows = op.db().query(kSalesSql, period.first, period.after_last);
    while (rows.step()) {
        const auto label = labels.find(rows.int64(0));
        revenue += rows.real(4);
        profit += rows.real(5);
        out.rows.push_back({label == labels.end() ? "—" : label->second, rows.text(1),
                            rows.opt_text(2).value_or("—"),
                            sale_status_label(rows.opt_text(3).value_or("")),
                            money_cell(rows.real(4)), money_cell(rows.real(5))});
    }
    out.summary["revenue"] = round2(revenue);
    out.summary["profit"] = round2(profit);
    out.summary["money_columns"] = money_columns({4, 5});
    return out;
}

ReportOut goods_report(Operation& op, const ReportPeriod& period) {
    return product_sales_report(op, period, kGoodsSql, "Товар");
}

ReportOut services_report(Operation& op, const ReportPeriod& period) {
    return product_sales_report(op, period, kServicesSql, "Услуга");
}

}  // namespace vendello::backend
