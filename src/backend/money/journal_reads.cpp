// The operations journal a page at a time, and the money figures of a period.

#include <algorithm>
#include <map>
#include <set>

#include "backend/db/service_helpers.h"
#include "backend/db/text_fold.h"
#include "backend/money/journal_period.h"
#include "backend/money/money_service.h"

namespace vendello::backend {

namespace {

constexpr std::string_view kTransferTitle = "Перевод между счетами";

// The number of the first "продажа #N" in a folded detail (blanks allowed before "#").
std::optional<std::int64_t> named_sale(const std::string& folded) {
    const std::string word = "продажа";
    for (std::size_t at = folded.find(word); at != std::string::npos;
         at = folded.find(word, at + 1)) {
        std::size_t i = at + word.size();
        while (i < folded.size() && folded[i] == ' ') {
            ++i;
        }
        if (i >= folded.size() || folded[i] != '#') {
            continue;
        }
        ++i;
        std::int64_t id = 0;
        std::size_t start = i;
        while (i < folded.size() && folded[i] >= '0' && folded[i] <= '9' && i - start < 18) {
            id = id * 10 + (folded[i] - '0');
            ++i;
        }
        if (i > start) {
            return id;
        }
    }
    return std::nullopt;
}

// A sale on credit is journalled with no account and "В долг · … · продажа #N".
std::optional<std::int64_t> open_debt_sale(const OperationOut& row) {
    if (row.account_id || !row.detail) {
        return std::nullopt;
    }
    const std::string folded = fold_case(*row.detail);
    if (folded.find("долг") == std::string::npos || folded.find("погашение") != std::string::npos) {
        return std::nullopt;
    }
    return named_sale(folded);
}

// Gives each open-debt row its sale as it now stands, in one query for the page.
void add_debt_state(Operation& op, std::vector<OperationOut>& rows) {
    std::vector<std::int64_t> ids;
    for (OperationOut& row : rows) {
        row.sale_id = open_debt_sale(row);
        if (row.sale_id) {
            ids.push_back(*row.sale_id);
        }
    }
    if (ids.empty()) {
        return;
    }
    std::string list;
    for (const std::int64_t id : ids) {
        list += (list.empty() ? "" : ",") + std::to_string(id);
    }
    auto st = op.db().query(
        "SELECT id, status, payment_type, total, paid_amount, returned_amount FROM sales "
        "WHERE id IN (" +
        list + ")");
    struct State {
        std::string status;
        double total = 0;
        double remaining = 0;
    };
    std::map<std::int64_t, State> states;
    while (st.step()) {
        const double total = st.real(3);
        states[st.int64(0)] = {
            st.text(1), total,
            sale_debt_remaining(st.text(1), st.text(2), total, st.opt_real(4).value_or(0),
                                st.opt_real(5).value_or(0))};
    }
    for (OperationOut& row : rows) {
        if (!row.sale_id) {
            continue;
        }
        if (const auto it = states.find(*row.sale_id); it != states.end()) {
            row.sale_status = it->second.status;
            row.sale_total = it->second.total;
            row.debt_remaining = it->second.remaining;
        }
    }
}

struct Filter {
    std::string sql;
    std::vector<SqlValue> params;
};

Filter journal_filter(Operation& op, const std::string& q, const OperationPageQuery& page) {
    Filter out;
    out.sql = journal_period_sql(parse_journal_period(page.date_from, page.date_to), out.params);
    if (page.account_id) {
        out.sql += " AND o.account_id = ?";
        out.params.emplace_back(*page.account_id);
    }
    if (!q.empty()) {
        out.sql +=
            " AND (casefold(o.title) LIKE '%' || casefold(?) || '%' "
            "OR casefold(o.detail) LIKE '%' || casefold(?) || '%')";
        out.params.emplace_back(q);
        out.params.emplace_back(q);
    }
    if (page.search && !page.search->empty()) {
        out.sql +=
            " AND (casefold(o.title) LIKE '%' || casefold(?) || '%' "
            "OR casefold(o.detail) LIKE '%' || casefold(?) || '%' "
            "OR casefold(a.name) LIKE '%' || casefold(?) || '%' "
            "OR o.created_at LIKE '%' || ? || '%')";
        for (int i = 0; i < 4; ++i) {
            out.params.emplace_back(*page.search);
        }
    }
    if (page.repayments.value_or(0) != 0 && page.client_id) {
        // A client's payments are a few among the whole journal, however old: they are read by
        // the titles the debt payment writes, as the literals of idx_operations_debt_payments.
        out.sql += " AND o.title IN ('Погашение долга', 'Частичное погашение долга')";
    } else if (page.repayments.value_or(0) != 0) {
        out.sql +=
            " AND (casefold(o.title) LIKE '%погашение долга%' "
            "OR casefold(o.detail) LIKE '%погашение долга%')";
    }
    if (page.before_id) {
        if (const auto stamp = op.db().scalar_text("SELECT created_at FROM operations WHERE id = ?",
                                                   *page.before_id)) {
            out.sql += " AND o.created_at <= ? AND (o.created_at < ? OR o.id < ?)";
            out.params.emplace_back(*stamp);
            out.params.emplace_back(*stamp);
        } else {
            out.sql += " AND o.id < ?";
        }
        out.params.emplace_back(*page.before_id);
    }
    return out;
}

std::set<std::int64_t> client_sales(Operation& op, std::int64_t client_id) {
    std::set<std::int64_t> out;
    auto st = op.db().query("SELECT id FROM sales WHERE client_id = ?", client_id);
    while (st.step()) {
        out.insert(st.int64(0));
    }
    return out;
}

}  // namespace

std::vector<OperationOut> MoneyService::list_operations(const std::string& q, std::int64_t limit,
                                                        const OperationPageQuery& page) {
    Operation op(m_core, Operation::Kind::read);
    // A negative LIMIT means "no limit" to SQLite; the cap must hold for it too.
    limit = std::clamp<std::int64_t>(limit, 0, 2000);
    Filter filter = journal_filter(op, q, page);
    // One client's debt payments are told by the sale their detail names, so those rows are
    // counted here instead of by LIMIT.
    std::optional<std::set<std::int64_t>> of_client;
    if (page.repayments.value_or(0) != 0 && page.client_id) {
        of_client = client_sales(op, *page.client_id);
    }
    std::string sql =
        "SELECT o.id, o.account_id, a.name AS account_name, o.kind, o.title, o.detail, o.amount, "
        "       o.created_at "
        "FROM operations o LEFT JOIN accounts a ON a.id = o.account_id WHERE 1" +
        filter.sql + " ORDER BY o.created_at DESC, o.id DESC";
    if (!of_client) {
        sql += " LIMIT ?";
        filter.params.emplace_back(limit);
    }
    auto st = op.db().query(sql);
    for (std::size_t i = 0; i < filter.params.size(); ++i) {
        st.bind(static_cast<int>(i + 1), filter.params[i]);
    }
    std::vector<OperationOut> out;
    while (static_cast<std::int64_t>(out.size()) < limit && st.step()) {
        OperationOut row;
        row.id = st.int64("id");
        row.account_id = st.opt_int64("account_id");
        row.account_name = st.opt_text("account_name");
        row.kind = st.text("kind");
        row.title = st.text("title");
        row.detail = st.opt_text("detail");
        row.amount = st.real("amount");
        row.created_at = st.text("created_at");
        if (of_client) {
            const auto sale = row.detail ? named_sale(fold_case(*row.detail)) : std::nullopt;
            if (!sale || !of_client->contains(*sale)) {
                continue;
            }
        }
        out.push_back(std::move(row));
    }
    add_debt_state(op, out);
    return out;
}

OperationSummaryOut MoneyService::summarize_operations(const OperationPageQuery& query) {
    Operation op(m_core, Operation::Kind::read);
    std::vector<SqlValue> params;
    std::string sql =
        "SELECT COALESCE(SUM(CASE WHEN o.kind = 'income' THEN o.amount END), 0), "
        "       COALESCE(SUM(CASE WHEN o.kind = 'expense' THEN o.amount END), 0) "
        "FROM operations o WHERE o.account_id IS NOT NULL" +
        journal_period_sql(parse_journal_period(query.date_from, query.date_to), params);
    if (query.account_id) {
        sql += " AND o.account_id = ?";
        params.emplace_back(*query.account_id);
    } else {
        // Between two of the shop's accounts no money came in or went out.
        sql += " AND o.title <> ?";
        params.emplace_back(std::string(kTransferTitle));
    }
    auto st = op.db().query(sql);
    for (std::size_t i = 0; i < params.size(); ++i) {
        st.bind(static_cast<int>(i + 1), params[i]);
    }
    st.step();
    OperationSummaryOut out;
    out.income = round2(st.real(0));
    out.expense = round2(st.real(1));
    out.total = round2(out.income - out.expense);
    return out;
}

}  // namespace vendello::backend
