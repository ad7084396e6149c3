// Reports over the kiosk orders.

#include "backend/reports/report_builders.h"

namespace vendello::backend {

namespace {

// finance_order_profit lists six items of an order, orders lists five.
constexpr std::size_t kProfitItemsShown = 6;
constexpr std::size_t kOrderItemsShown = 5;

constexpr const char* kOrdersSql = R"sql(
SELECT o.id, o.created_at, o.status, o.total, s.id, s.profit
FROM kiosk_orders o LEFT JOIN sales s ON s.id = o.sale_id
WHERE o.created_at >= ? AND o.created_at < ?
ORDER BY replace(o.created_at, 'T', ' ') DESC, o.id DESC
)sql";

// The items of every order of the period at once.
constexpr const char* kOrderItemsSql = R"sql(
SELECT i.order_id, i.name, i.qty
FROM kiosk_order_items i JOIN kiosk_orders o ON o.id = i.order_id
WHERE o.created_at >= ? AND o.created_at < ?
ORDER BY i.order_id, i.id
)sql";

// The lines of the sales of the period's orders, for orders that have no items of their own.
constexpr const char* kOrderSaleLinesSql = R"sql(
SELECT si.sale_id, si.name, si.product_id, si.qty
FROM sale_items si
JOIN kiosk_orders o ON o.sale_id = si.sale_id
WHERE o.created_at >= ? AND o.created_at < ?
  AND NOT EXISTS (SELECT 1 FROM kiosk_order_items i WHERE i.order_id = o.id)
ORDER BY si.sale_id, si.id
)sql";

std::unordered_map<std::int64_t, std::string> order_labels(Operation& op,
                                                           const ReportPeriod& period,
                                                           std::size_t shown) {
    auto items = op.db().query(kOrderItemsSql, period.first, period.after_last);
    return order_item_labels(items, shown);
}

}  // namespace

ReportOut finance_order_profit_report(Operation& op, const ReportPeriod& period) {
    const auto labels = order_labels(op, period, kProfitItemsShown);
    auto sale_lines = op.db().query(kOrderSaleLinesSql, period.first, period.after_last);
    ProductNames products(op.db());
    const SaleItemLabels sale_labels(sale_lines, products);

    ReportOut out;
    out.columns = {"Наименование", "Дата", "Статус", "Сумма", "Прибыль"};
    double total = 0;
    double profit = 0;
    auto rows = op.db().query(kOrdersSql, period.first, period.after_last);
    while (rows.step()) {
        std::string name = "—";
        if (const auto label = labels.find(rows.int64(0)); label != labels.end()) {
            name = label->second;
        } else if (const auto sale_id = rows.opt_int64(4)) {
            name = sale_labels.find(*sale_id).value_or("—");
        }
        const double order_total = round2(rows.real(3));
        const double order_profit = round2(rows.opt_real(5).value_or(0.0));
        total += order_total;
        profit += order_profit;
        out.rows.add({name, rows.text_view(1), order_status_label(rows.text_view(2)), order_total,
                      order_profit});
    }
    out.summary["total"] = round2(total);
    out.summary["profit"] = round2(profit);
    out.summary["money_columns"] = money_columns({3, 4});
    return out;
}

ReportOut orders_report(Operation& op, const ReportPeriod& period) {
    const auto labels = order_labels(op, period, kOrderItemsShown);

    ReportOut out;
    out.columns = {"Наименование", "Дата", "Статус", "Сумма"};
    double total = 0;
    auto rows = op.db().query(kOrdersSql, period.first, period.after_last);
    while (rows.step()) {
        const auto label = labels.find(rows.int64(0));
        total += rows.real(3);
        out.rows.add({label == labels.end() ? std::string_view("—") : label->second,
                      rows.text_view(1), order_status_label(rows.text_view(2)),
                      money_cell(rows.real(3))});
    }
    out.summary["count"] = out.rows.size();
    out.summary["total"] = round2(total);
    out.summary["money_columns"] = money_columns({3});
    return out;
}

}  // namespace vendello::backend
