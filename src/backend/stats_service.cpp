#include "backend/stats_service.h"

#include <algorithm>
#include <cstdio>

#include "backend/stats_buckets.h"

namespace vendello::backend {

namespace {

// Sales that the dashboard counts: paid and on credit; returned ones are left out. The window
// is a range of days, so comparing the stored text with bare dates takes every timestamp form
// ("YYYY-MM-DD HH:MM:SS", with a "T", with fractions, a bare date) and uses idx_sales_created.
constexpr const char* kSalesSql = R"sql(
SELECT substr(ts, 1, 10) AS day, CAST(substr(ts, 12, 2) AS INTEGER) / 4 AS block,
       SUM(total), COUNT(*), SUM(profit), SUM(status = 'credit'),
       SUM(CASE WHEN status = 'credit' THEN MAX(total - COALESCE(paid_amount, 0), 0) ELSE 0 END)
FROM (SELECT replace(created_at, 'T', ' ') AS ts, total, profit, status, paid_amount FROM sales
      WHERE created_at >= ? AND created_at < ? AND status IN ('completed', 'credit'))
GROUP BY day, block
)sql";

// Tasks keep the database's UTC time; it is compared with the local window as it is.
constexpr const char* kTasksDoneSql = R"sql(
SELECT COUNT(*) FROM tasks
WHERE created_at >= ? AND created_at < ? AND (is_active = 0 OR status = 'done')
)sql";

std::string block_start(const std::string& day, std::int64_t block) {
    char buf[32];
    std::snprintf(buf, sizeof buf, " %02d:00:00", static_cast<int>(block * 4));
    return day + buf;
}

// One pass over the window's sales: the totals and the turnover per day and four-hour block,
// which the buckets gather (every bucket edge falls on such a block's edge).
void read_sales(Operation& op, const StatsWindow& window, StatsDashboard& out) {
    out.series.clear();
    out.series.reserve(window.buckets.size());
    for (const auto& bucket : window.buckets) {
        out.series.push_back({bucket.label, 0.0});
    }
    auto rows = op.db().query(kSalesSql, window.first_day, window.end_day);
    while (rows.step()) {
        out.turnover += rows.real(2);
        out.sales_count += rows.int64(3);
        out.profit += rows.real(4);
        out.credit_count += rows.int64(5);
        out.credit_total += rows.real(6);
        const std::string moment = block_start(rows.text(0), rows.int64(1));
        // Buckets are ordered and adjacent: the last one starting at or before the moment.
        const auto it =
            std::upper_bound(window.buckets.begin(), window.buckets.end(), moment,
                             [](const std::string& m, const StatsBucket& b) { return m < b.from; });
        if (it == window.buckets.begin()) {
            continue;
        }
        const auto index = static_cast<std::size_t>(std::prev(it) - window.buckets.begin());
        if (moment < window.buckets[index].to) {
            out.series[index].value += rows.real(2);
        }
    }
}

double goal_line(const std::vector<StatsSeriesPoint>& series) {
    double peak = 0;
    double sum = 0;
    for (const auto& point : series) {
        peak = std::max(peak, point.value);
        sum += point.value;
    }
    const double mean = series.empty() ? 0.0 : sum / static_cast<double>(series.size());
    return std::max({peak * 1.15, mean * 1.5, 1.0});
}

}  // namespace

WarehouseStats read_warehouse_totals(Operation& op) {
    auto row = op.db().query(R"sql(
SELECT COUNT(*),
       COALESCE(SUM(purchase_price * stock), 0),
       COALESCE(SUM((sale_price - purchase_price) * stock), 0),
       COALESCE(SUM(stock > 0 AND stock < 5), 0),
       COALESCE(SUM(is_service = 0 AND stock <= 0), 0)
FROM products WHERE is_active = 1
)sql");
    row.step();
    WarehouseStats out;
    out.products_count = row.int64(0);
    out.warehouse_value = row.real(1);
    out.expected_profit = row.real(2);
    out.low_stock = row.int64(3);
    out.out_of_stock = row.int64(4);
    return out;
}

StatsService::StatsService(ServiceCore& core) : m_core(core) {}

StatsDashboard StatsService::stats_dashboard(const std::string& period,
                                             const std::optional<std::string>& date_from,
                                             const std::optional<std::string>& date_to) {
    Operation op(m_core, Operation::Kind::read);
    const auto today = day_from_clock_text(op.clock().local_today());
    const StatsWindow window = stats_window(period, date_from, date_to, today);

    StatsDashboard out;
    out.period = window.code;
    read_sales(op, window, out);
    out.avg_check = out.sales_count > 0 ? out.turnover / static_cast<double>(out.sales_count) : 0;
    out.tasks_done =
        op.db().scalar_int(kTasksDoneSql, window.first_day, window.end_day).value_or(0);
    out.warehouse_value = read_warehouse_totals(op).warehouse_value;
    out.goal = goal_line(out.series);
    return out;
}

StatsOverview StatsService::stats_overview() {
    const StatsDashboard month = stats_dashboard("month");
    return {month.sales_count, month.turnover,   month.profit,
            month.avg_check,   month.tasks_done, month.warehouse_value};
}

}  // namespace vendello::backend
