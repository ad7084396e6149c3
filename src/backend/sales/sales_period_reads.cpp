// The sales of a period: a page of them and their figures.

#include <algorithm>
#include <string>

#include "backend/db/service_core.h"
#include "backend/sales/sales_service.h"

namespace vendello::backend {

std::vector<SaleOut> SalesService::list_sales(std::int64_t limit, const SalePeriod& period,
                                              std::optional<std::int64_t> before_id) {
    Operation op(m_core, Operation::Kind::read);
    // Ordered by the stored text, not datetime(created_at): the index on created_at then gives
    // the newest sales at once instead of sorting every sale ever made. Every writer stores the
    // same "YYYY-MM-DD HH:MM:SS" form, so the order is the same.
    std::string sql = "SELECT id FROM sales WHERE 1" + period.sql_condition();
    std::optional<std::string> after_moment;
    if (before_id) {
        after_moment = op.db().scalar_text("SELECT created_at FROM sales WHERE id = ?", *before_id);
        sql += after_moment ? " AND created_at <= ? AND (created_at < ? OR id < ?)" : " AND id < ?";
    }
    sql += " ORDER BY created_at DESC, id DESC LIMIT ?";
    auto st = op.db().query(sql);
    int index = period.bind(st, 1);
    if (after_moment) {
        st.bind(index++, *after_moment);
        st.bind(index++, *after_moment);
    }
    if (before_id) {
        st.bind(index++, *before_id);
    }
    // A negative LIMIT would mean "all" to SQLite.
    st.bind(index, std::max<std::int64_t>(0, limit));
    std::vector<std::int64_t> ids;
    while (st.step()) {
        ids.push_back(st.int64(0));
    }
    return read_sales(op, ids);
}

SaleSummaryOut SalesService::summarize_sales(const SalePeriod& period) {
    Operation op(m_core, Operation::Kind::read);
    // The index on (created_at, total, profit) answers this alone, without the table's rows.
    auto st = op.db().query(
        "SELECT COUNT(*), COALESCE(SUM(total), 0), COALESCE(SUM(profit), 0) FROM sales WHERE 1" +
        period.sql_condition());
    period.bind(st, 1);
    st.step();
    SaleSummaryOut out;
    out.count = st.int64(0);
    out.revenue = st.real(1);
    out.profit = st.real(2);
    out.average = out.count > 0 ? out.revenue / static_cast<double>(out.count) : 0;
    return out;
}

}  // namespace vendello::backend
