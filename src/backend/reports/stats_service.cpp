#include "backend/reports/stats_service.h"

#include <algorithm>
#include <compare>
#include <cstdio>
#include <map>
#include <string_view>

#include "backend/db/service_helpers.h"
#include "backend/reports/stats_buckets.h"

namespace vendello::backend {

namespace {

// Sales that the dashboard counts: paid and on credit; wholly returned ones are left out, and
// a partly returned one counts what the return left of its total. A credit sale adds what is
// still owed on it, less payments and returns. The window
// is a range of days, so comparing the stored text with bare dates takes every timestamp form
// ("YYYY-MM-DD HH:MM:SS", with a "T", with fractions, a bare date) and uses idx_sales_created.
// Rows come in the index's order and are grouped here: grouping a year's sales in SQL by a
// computed day and block sorted them all again.
constexpr const char* kSalesSql = R"sql(
SELECT created_at, total - returned_amount, profit, status = 'credit',
       CASE WHEN status = 'credit' THEN MAX(total - paid_amount - returned_amount, 0) ELSE 0 END
FROM sales
WHERE created_at >= ? AND created_at < ? AND status IN ('completed', 'credit')
)sql";

// A finished task counts on the day it was finished, not the day it was made.
constexpr const char* kTasksDoneSql = R"sql(
SELECT COUNT(*) FROM tasks
WHERE completed_at >= ? AND completed_at < ? AND (is_active = 0 OR status = 'done')
)sql";

std::string block_start(const std::string& day, std::int64_t block) {
    char buf[32];
    std::snprintf(buf, sizeof buf, " %02d:00:00", static_cast<int>(block * 4));
    return day + buf;
}

// The day ("YYYY-MM-DD") and four-hour block of a stored moment, in any of its forms; a bare
// date falls in the first block.
struct DayBlock {
    std::string day;
    std::int64_t block = 0;
    auto operator<=>(const DayBlock&) const = default;
};

std::string_view day_of(std::string_view moment) {
    return moment.substr(0, 10);
}

std::int64_t block_of(std::string_view moment) {
    std::int64_t hour = 0;
    for (std::size_t i = 11; i < std::min<std::size_t>(moment.size(), 13); ++i) {
        if (moment[i] < '0' || moment[i] > '9') {
            break;
        }
        hour = hour * 10 + (moment[i] - '0');
    }
    return hour / 4;
}

struct BlockSums {
    double turnover = 0;
    std::int64_t count = 0;
    double profit = 0;
    std::int64_t credit_count = 0;
    double credit_total = 0;
};

// One pass over the window's sales: the totals and the turnover per day and four-hour block,
// which the buckets gather (every bucket edge falls on such a block's edge).
void read_sales(Operation& op, const StatsWindow& window, StatsDashboard& out) {
    out.series.clear();
    out.series.reserve(window.buckets.size());
    for (const auto& bucket : window.buckets) {
        out.series.push_back({bucket.label, 0.0});
    }
    std::map<DayBlock, BlockSums> blocks;
    auto rows = op.db().query(kSalesSql, window.first_day, window.end_day);
    BlockSums* current = nullptr;
    DayBlock current_key;
    while (rows.step()) {
        // Sales come by time, so nearly every row falls in the block of the one before: the
        // moment is only copied when the block changes.
        const std::string_view moment = rows.text_view(0);
        const std::int64_t block = block_of(moment);
        if (!current || block != current_key.block || day_of(moment) != current_key.day) {
            current_key = {std::string(day_of(moment)), block};
            current = &blocks[current_key];
        }
        current->turnover += rows.real(1);
        current->count += 1;
        current->profit += rows.real(2);
        current->credit_count += rows.int64(3);
        current->credit_total += rows.real(4);
    }
    for (const auto& [key, sums] : blocks) {
        out.turnover += sums.turnover;
        out.sales_count += sums.count;
        out.profit += sums.profit;
        out.credit_count += sums.credit_count;
        out.credit_total += sums.credit_total;
        const std::string moment = block_start(key.day, key.block);
        // Buckets are ordered and adjacent: the last one starting at or before the moment.
        const auto it =
            std::upper_bound(window.buckets.begin(), window.buckets.end(), moment,
                             [](const std::string& m, const StatsBucket& b) { return m < b.from; });
        if (it == window.buckets.begin()) {
            continue;
        }
        const auto index = static_cast<std::size_t>(std::prev(it) - window.buckets.begin());
        if (moment < window.buckets[index].to) {
            out.series[index].value += sums.turnover;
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
