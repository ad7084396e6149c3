#pragma once

// The builders of the period reports and the cell helpers they share. A builder fills
// columns, rows and summary; ReportService sets key, title, description and period.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "backend/db/calendar_periods.h"
#include "backend/db/service_core.h"
#include "backend/db/service_helpers.h"
#include "backend/wire/report_records.h"

namespace vendello::backend {

using ReportBuilder = ReportOut (*)(Operation& op, const ReportPeriod& period);

ReportOut company_report(Operation& op, const ReportPeriod& period);
ReportOut finance_articles_report(Operation& op, const ReportPeriod& period);
ReportOut finance_order_profit_report(Operation& op, const ReportPeriod& period);
ReportOut finance_sales_profit_report(Operation& op, const ReportPeriod& period);
ReportOut finance_payments_report(Operation& op, const ReportPeriod& period);
ReportOut finance_returns_report(Operation& op, const ReportPeriod& period);
ReportOut goods_report(Operation& op, const ReportPeriod& period);
ReportOut services_report(Operation& op, const ReportPeriod& period);
ReportOut staff_report(Operation& op, const ReportPeriod& period);
ReportOut orders_report(Operation& op, const ReportPeriod& period);
ReportOut clients_report(Operation& op, const ReportPeriod& period);
ReportOut warehouse_report(Operation& op, const ReportPeriod& period);
ReportOut kiz_report(Operation& op, const ReportPeriod& period);

double round3(double value);
// Money cell: rounded to 2 decimals.
ReportCell money_cell(double value);
// Quantity cell: rounded to 3 decimals.
ReportCell quantity_cell(double value);
ordered_json money_columns(std::initializer_list<int> indexes);

// Quantity in a sale's item list: a whole number as such, else rounded to 3 decimals.
std::string sale_quantity_text(double qty);
// Quantity in a kiosk order's item list: the shortest decimal form with a point ("1.0").
std::string order_quantity_text(double qty);

// Trimmed product names, each read once when first asked for: a line with a blank name shows
// its product's, and looking up every line's product costs a random read a line.
class ProductNames {
public:
    explicit ProductNames(Database& db) : m_db(db) {}
    // Empty when no such product exists.
    const std::string& find(std::int64_t id);

private:
    Database& m_db;
    std::unordered_map<std::int64_t, std::string> m_names;
};

// Item list texts of sales ("{name} × {qty}", …), by sale id. `rows` yields sale id, item name,
// product id, qty, each sale's items together in their order; a blank item name is taken from
// `products`. The texts sit in one buffer: a year has half a million sales.
class SaleItemLabels {
public:
    SaleItemLabels(Statement& rows, ProductNames& products);
    // Nothing for a sale without lines.
    std::optional<std::string_view> find(std::int64_t sale_id) const;

private:
    struct Entry {
        std::int64_t sale_id;
        std::size_t offset;
        std::size_t length;
    };
    std::string m_text;
    std::vector<Entry> m_entries;  // by sale id
};
// Item list texts of kiosk orders: the first `shown` items as "{name} × {qty}" and "…" when
// there are more. `rows` yields order id, item name, qty, ordered by order id and item id.
std::unordered_map<std::int64_t, std::string> order_item_labels(Statement& rows, std::size_t shown);

// Shown names of the statuses; an unknown status is shown as it is (a view of `status`).
std::string_view sale_status_label(std::string_view status);
std::string_view order_status_label(std::string_view status);

// Tables whose lists run newest first by created_at.
enum class TimedTable { sales, operations };
// Whether a time of the period in the table is written with "T", as imported ISO text is.
// Without one, the table's time index walked backwards gives the order that
// "replace(created_at, 'T', ' ') DESC, id DESC" otherwise sorts the whole period for.
bool period_has_t_times(Operation& op, TimedTable table, const ReportPeriod& period);

}  // namespace vendello::backend
