// Reports about the business as a whole: the key figures, clients, the warehouse, the
// marking-code journal.

#include "backend/db/service_helpers.h"
#include "backend/reports/report_builders.h"

namespace vendello::backend {

namespace {

constexpr std::size_t kMovementLimit = 500;

std::string_view warehouse_status(double stock) {
    if (stock <= 0) {
        return "нет";
    }
    if (stock <= kLowStockLimit) {
        return "мало";
    }
    return "в наличии";
}

// The newest movements: each source's newest first, then the two merged. Only the first
// rows of each are read (the sales walk their time index backwards); merging every line of
// a year before cutting it sorted a million rows.
ordered_json movement_rows(Operation& op, const ReportPeriod& period) {
    auto rows =
        op.db().query(R"sql(
SELECT ts, kind, name, qty, doc FROM (
    SELECT * FROM (
        SELECT s.created_at AS ts, 'Продажа' AS kind, si.name AS name, -si.qty AS qty,
               s.id AS doc, 0 AS source, si.id AS line
        FROM sale_items si JOIN sales s ON s.id = si.sale_id
        WHERE s.created_at >= ?1 AND s.created_at < ?2
        ORDER BY ts DESC, line DESC
        LIMIT ?3)
    UNION ALL
    SELECT * FROM (
        SELECT accepted_at, 'Поставка', product_name, qty, id, 1, id
        FROM supply_orders
        WHERE status = 'accepted' AND accepted_at >= ?1 AND accepted_at < ?2
        ORDER BY accepted_at DESC, id DESC
        LIMIT ?3))
ORDER BY ts DESC, source, line DESC
LIMIT ?3
)sql",
                      period.first, period.after_last, static_cast<std::int64_t>(kMovementLimit));
    ordered_json out = ordered_json::array();
    while (rows.step()) {
        out.push_back(ordered_json::array(
            {rows.text(0), rows.text(1), rows.text(2), round3(rows.real(3)), rows.int64(4)}));
    }
    return out;
}

}  // namespace

ReportOut company_report(Operation& op, const ReportPeriod& period) {
    // Revenue is what the returns left of the totals; a return has lowered the profit already.
    auto sales = op.db().query(R"sql(
SELECT COUNT(*), COALESCE(SUM(total - returned_amount), 0), COALESCE(SUM(profit), 0),
       COALESCE(SUM(status = 'credit'), 0)
FROM sales WHERE created_at >= ? AND created_at < ?
)sql",
                               period.first, period.after_last);
    sales.step();
    const std::int64_t sales_count = sales.int64(0);
    const double revenue = sales.real(1);
    const double profit = sales.real(2);
    const std::int64_t credit_count = sales.int64(3);

    auto operations = op.db().query(R"sql(
SELECT COALESCE(SUM(CASE WHEN kind = 'income' THEN amount ELSE 0 END), 0),
       COALESCE(SUM(CASE WHEN kind = 'expense' THEN amount ELSE 0 END), 0)
FROM operations WHERE created_at >= ? AND created_at < ?
)sql",
                                    period.first, period.after_last);
    operations.step();
    const double income = operations.real(0);
    const double expense = operations.real(1);

    const std::int64_t orders =
        op.db()
            .scalar_int(
                "SELECT COUNT(*) FROM kiosk_orders WHERE created_at >= ? AND created_at < ?",
                period.first, period.after_last)
            .value_or(0);
    const std::int64_t clients = op.db().scalar_int("SELECT COUNT(*) FROM clients").value_or(0);
    const WarehouseStats stock = read_warehouse_totals(op);

    ReportOut out;
    out.columns = {"Показатель", "Значение"};
    const std::initializer_list<std::pair<const char*, ReportCell>> indicators = {
        {"Выручка (продажи)", money_cell(revenue)},
        {"Прибыль (продажи)", money_cell(profit)},
        {"Количество продаж", sales_count},
        {"Продаж в долг", credit_count},
        {"Приходы по операциям", money_cell(income)},
        {"Расходы по операциям", money_cell(expense)},
        {"Заказы киоска", orders},
        {"Клиентов в базе", clients},
        {"Товаров на складе", stock.products_count},
        {"Стоимость склада", money_cell(stock.warehouse_value)},
        {"Ожидаемая прибыль склада", money_cell(stock.expected_profit)},
        {"Заканчивается (≤5)", stock.low_stock},
        {"Нет на складе", stock.out_of_stock},
    };
    for (const auto& [name, value] : indicators) {
        out.rows.add({name, value});
    }
    out.summary["revenue"] = revenue;
    out.summary["profit"] = profit;
    out.summary["sales_count"] = sales_count;
    out.summary["money_columns"] = money_columns({1});
    return out;
}

// The period's and all-time sales of each client come from one pass over the sales: the
// all-time count reads every sale anyway, and a second pass over the period's cost as much.
ReportOut clients_report(Operation& op, const ReportPeriod& period) {
    auto rows = op.db().query(R"sql(
SELECT c.name, c.phone, c.email, c.note, c.created_at,
       COALESCE(s.period_sales, 0), COALESCE(s.period_revenue, 0), COALESCE(s.sales, 0)
FROM clients c
LEFT JOIN (SELECT client_id, COUNT(*) AS sales,
                  SUM(created_at >= ?1 AND created_at < ?2) AS period_sales,
                  SUM(CASE WHEN created_at >= ?1 AND created_at < ?2
                           THEN total - returned_amount END)
                      AS period_revenue
           FROM sales WHERE client_id IS NOT NULL GROUP BY client_id) s ON s.client_id = c.id
ORDER BY c.name COLLATE russian, c.id
)sql",
                              period.first, period.after_last);
    ReportOut out;
    out.columns = {"Имя",
                   "Телефон",
                   "Email",
                   "Комментарий",
                   "Создан",
                   "Продаж за период",
                   "Выручка за период",
                   "Продаж всего"};
    while (rows.step()) {
        out.rows.add({rows.text_view(0), rows.text_view(1), rows.text_view(2), rows.text_view(3),
                      rows.text_view(4), rows.int64(5), money_cell(rows.real(6)), rows.int64(7)});
    }
    out.summary["clients"] = out.rows.size();
    out.summary["money_columns"] = money_columns({6});
    return out;
}

ReportOut warehouse_report(Operation& op, const ReportPeriod& period) {
    auto rows = op.db().query(R"sql(
SELECT p.sku, p.name, c.name, p.stock, p.unit, p.purchase_price, p.sale_price
FROM products p LEFT JOIN categories c ON c.id = p.category_id
WHERE p.is_active = 1 AND p.is_service = 0
ORDER BY p.name COLLATE russian, p.id
)sql");
    ReportOut out;
    out.columns = {"Артикул", "Наименование", "Категория", "Остаток", "Ед.",
                   "Закупка", "Продажа",      "Стоимость", "Статус"};
    double value = 0;
    std::int64_t low = 0;
    std::int64_t out_of_stock = 0;
    while (rows.step()) {
        const double stock = rows.real(3);
        const double purchase = rows.real(5);
        const std::string_view status = warehouse_status(stock);
        low += status == "мало" ? 1 : 0;
        out_of_stock += status == "нет" ? 1 : 0;
        const double cost = round2(stock * purchase);
        value += cost;
        const std::string_view unit = rows.text_view(4);
        out.rows.add({rows.text_view(0), rows.text_view(1),
                      rows.is_null(2) ? std::string_view("Без категории") : rows.text_view(2),
                      quantity_cell(stock), unit.empty() ? "шт" : unit, money_cell(purchase),
                      money_cell(rows.real(6)), cost, status});
    }
    out.summary["products"] = out.rows.size();
    out.summary["warehouse_value"] = round2(value);
    out.summary["low_stock"] = low;
    out.summary["out_of_stock"] = out_of_stock;
    out.summary["movement_columns"] = {"Дата", "Тип", "Товар", "Кол-во", "Документ"};
    out.summary["movement_rows"] = movement_rows(op, period);
    out.summary["money_columns"] = money_columns({5, 6, 7});
    return out;
}

ReportOut kiz_report(Operation&, const ReportPeriod&) {
    // No marking codes are stored, so the journal cannot be built: the note says so, and an
    // empty table is not taken for a period in which nothing marked was sold.
    ReportOut out;
    out.columns = {"Дата продажи", "Код КИЗ", "Товар", "Артикул", "Статус проверки", "Ответ ЦРПТ"};
    out.summary["count"] = 0;
    out.summary["note"] =
        "Журнал КИЗ недоступен: коды маркировки не сохраняются, пока модуль Честного знака не "
        "подключён";
    out.summary["available"] = false;
    return out;
}

}  // namespace vendello::backend
