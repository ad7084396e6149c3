// Reports over the money journal and the expenses: articles, payments, returns, salary.

#include <algorithm>
#include <cmath>
#include <map>
#include <string_view>
#include <tuple>

#include "backend/db/text_fold.h"
#include "backend/reports/report_builders.h"
#include "backend/wire/text_hash.h"

namespace vendello::backend {

namespace {

// Newest first: by the timestamp read with a "T" as a blank, ties by id.
constexpr const char* kPaymentsSql = R"sql(
SELECT o.created_at, o.kind, o.title, o.detail, a.name, o.amount
FROM operations o LEFT JOIN accounts a ON a.id = o.account_id
WHERE o.created_at >= ? AND o.created_at < ?
ORDER BY replace(o.created_at, 'T', ' ') DESC, o.id DESC
)sql";

// The same order when no time of the period has a "T" (see period_has_t_times): a year's
// million journal rows are not sorted.
constexpr const char* kPaymentsByTimeIndexSql = R"sql(
SELECT o.created_at, o.kind, o.title, o.detail, a.name, o.amount
FROM operations o LEFT JOIN accounts a ON a.id = o.account_id
WHERE o.created_at >= ? AND o.created_at < ?
ORDER BY o.created_at DESC, o.id DESC
)sql";

constexpr const char* kReturnOperationsSql = R"sql(
SELECT o.created_at, o.kind, o.title, o.detail, a.name, o.amount
FROM operations o LEFT JOIN accounts a ON a.id = o.account_id
WHERE o.created_at >= ?1 AND o.created_at < ?2
  AND (casefold(o.title) LIKE '%' || casefold(?3) || '%'
       OR casefold(o.detail) LIKE '%' || casefold(?3) || '%')
ORDER BY replace(o.created_at, 'T', ' ') DESC, o.id DESC
)sql";

constexpr const char* kReturnExpensesSql = R"sql(
SELECT created_at, name, category, amount
FROM expenses
WHERE created_at >= ?1 AND created_at < ?2
  AND (casefold(category) LIKE '%' || casefold(?3) || '%'
       OR casefold(name) LIKE '%' || casefold(?3) || '%')
ORDER BY replace(created_at, 'T', ' ') DESC, id DESC
)sql";

// Expenses with a salary word, and every salary payment under its employee's name. A payment
// is also an expense row ("Заработная плата", named after the employee), which is left to the
// payment so that it is listed once.
constexpr const char* kStaffSql = R"sql(
SELECT * FROM (
SELECT created_at, name, category, sku, qty, amount, id, 0 AS source
FROM expenses
WHERE created_at >= ?1 AND created_at < ?2
  AND (casefold(category) LIKE '%зарплат%' OR casefold(category) LIKE '%сотруд%'
       OR casefold(name) LIKE '%зарплат%')
  AND id NOT IN (SELECT expense_id FROM salary_payments WHERE expense_id IS NOT NULL)
UNION ALL
SELECT p.created_at, e.name, 'Заработная плата', '', 1, p.amount, p.id, 1
FROM salary_payments p JOIN employees e ON e.id = p.employee_id
WHERE p.created_at >= ?1 AND p.created_at < ?2)
ORDER BY replace(created_at, 'T', ' ') DESC, source, id DESC
)sql";

// The journal rows of the period, grouped by article in one pass here: grouping a year's
// million rows in SQL sorted them all by a computed name.
constexpr const char* kOperationRowsSql = R"sql(
SELECT title, detail, kind, amount FROM operations WHERE created_at >= ? AND created_at < ?
)sql";

// Expenses that no account paid, by category, else name: a paid one is in the journal already.
// An expense's amount is its total, whatever its quantity.
constexpr const char* kExpenseArticlesSql = R"sql(
SELECT COALESCE(NULLIF(trim(category, char(32, 9, 10, 13)), ''), NULLIF(name, ''),
                'Расходы') AS article,
       SUM(abs(amount))
FROM expenses WHERE created_at >= ? AND created_at < ? AND account_id IS NULL
GROUP BY article
)sql";

// Word that marks a return in a journal row or an expense.
constexpr const char* kReturnWord = "возврат";

const std::vector<std::string> kJournalColumns = {"Дата",   "Тип",  "Статья",
                                                  "Детали", "Счёт", "Сумма"};

struct PaymentTotals {
    double income = 0;
    double expense = 0;
};

// A journal row as the payment tables show it.
void add_journal_row(ReportRows& rows, const Statement& row, std::string_view default_title,
                     PaymentTotals& totals) {
    const bool income = row.text_view(1) == "income";
    const double amount = row.real(5);
    (income ? totals.income : totals.expense) += amount;
    const std::string_view title = row.text_view(2);
    rows.add({row.text_view(0), income ? "Приход" : "Расход", title.empty() ? default_title : title,
              row.text_view(3), row.is_null(4) ? std::string_view("—") : row.text_view(4),
              money_cell(amount)});
}

struct ArticleTotals {
    double income = 0;
    double expense = 0;
};

}  // namespace

ReportOut finance_articles_report(Operation& op, const ReportPeriod& period) {
    constexpr std::string_view kNoArticle = "Без статьи";
    TextMap<ArticleTotals> articles;
    const auto bucket_of = [&articles](std::string_view article) -> ArticleTotals& {
        auto bucket = articles.find(article);
        if (bucket == articles.end()) {
            bucket = articles.emplace(std::string(article), ArticleTotals{}).first;
        }
        return bucket->second;
    };
    // A journal row's article: its trimmed title, else its trimmed detail, else "Прочее".
    auto operations = op.db().query(kOperationRowsSql, period.first, period.after_last);
    while (operations.step()) {
        std::string_view article = trim_view(operations.text_view(0));
        if (article.empty()) {
            article = trim_view(operations.text_view(1));
        }
        if (article.empty()) {
            article = "Прочее";
        }
        ArticleTotals& bucket = bucket_of(article);
        const double amount = std::fabs(operations.real(3));
        (operations.text_view(2) == "income" ? bucket.income : bucket.expense) += amount;
    }
    auto expenses = op.db().query(kExpenseArticlesSql, period.first, period.after_last);
    while (expenses.step()) {
        bucket_of(expenses.text_view(0)).expense += expenses.real(1);
    }

    // Blank articles are shown under "Без статьи" with that article itself, added up in name
    // order; every other article is a row of its own, ordered by its folded name.
    struct Row {
        std::string folded;
        std::string name;
        ArticleTotals totals;
    };
    std::vector<Row> rows;
    rows.reserve(articles.size());
    std::map<std::string, ArticleTotals> unnamed;
    for (auto& [name, totals] : articles) {
        if (trim_view(name).empty() || name == kNoArticle) {
            unnamed.emplace(name, totals);
        } else {
            rows.push_back({fold_case(name), name, totals});
        }
    }
    if (!unnamed.empty()) {
        ArticleTotals sum;
        for (const auto& [name, totals] : unnamed) {
            sum.income += totals.income;
            sum.expense += totals.expense;
        }
        rows.push_back({fold_case(kNoArticle), std::string(kNoArticle), sum});
    }
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        return std::tie(a.folded, a.name) < std::tie(b.folded, b.name);
    });

    ReportOut out;
    out.columns = {"Статья", "Приход", "Расход", "Сальдо"};
    double income = 0;
    double expense = 0;
    for (const Row& row : rows) {
        const ArticleTotals& totals = row.totals;
        income += totals.income;
        expense += totals.expense;
        out.rows.add({row.name, totals.income == 0 ? ReportCell() : money_cell(totals.income),
                      totals.expense == 0 ? ReportCell() : money_cell(totals.expense),
                      money_cell(totals.income - totals.expense)});
    }
    out.summary["income"] = round2(income);
    out.summary["expense"] = round2(expense);
    out.summary["balance"] = round2(income - expense);
    out.summary["money_columns"] = money_columns({1, 2, 3});
    return out;
}

ReportOut finance_payments_report(Operation& op, const ReportPeriod& period) {
    ReportOut out;
    out.columns = kJournalColumns;
    PaymentTotals totals;
    const bool any_t = period_has_t_times(op, TimedTable::operations, period);
    auto rows = op.db().query(any_t ? kPaymentsSql : kPaymentsByTimeIndexSql, period.first,
                              period.after_last);
    while (rows.step()) {
        add_journal_row(out.rows, rows, "", totals);
    }
    out.summary["income"] = round2(totals.income);
    out.summary["expense"] = round2(totals.expense);
    out.summary["balance"] = round2(totals.income - totals.expense);
    out.summary["money_columns"] = money_columns({5});
    return out;
}

ReportOut finance_returns_report(Operation& op, const ReportPeriod& period) {
    ReportOut out;
    out.columns = kJournalColumns;
    PaymentTotals totals;
    auto operations =
        op.db().query(kReturnOperationsSql, period.first, period.after_last, kReturnWord);
    while (operations.step()) {
        add_journal_row(out.rows, operations, "Возвраты", totals);
    }
    double total = totals.income + totals.expense;
    auto expenses = op.db().query(kReturnExpensesSql, period.first, period.after_last, kReturnWord);
    while (expenses.step()) {
        const std::string_view name = expenses.text_view(1);
        const double sum = expenses.real(3);
        total += sum;
        out.rows.add({expenses.text_view(0), "Расход", name.empty() ? "Возвраты" : name,
                      expenses.text_view(2), "—", money_cell(sum)});
    }
    out.summary["count"] = out.rows.size();
    out.summary["total"] = round2(total);
    out.summary["money_columns"] = money_columns({5});
    return out;
}

ReportOut staff_report(Operation& op, const ReportPeriod& period) {
    ReportOut out;
    out.columns = {"Дата", "Название", "Категория", "Артикул", "Кол-во", "Сумма", "Итого"};
    double total = 0;
    auto rows = op.db().query(kStaffSql, period.first, period.after_last);
    while (rows.step()) {
        // The amount is the expense's total; the quantity only says how many it bought.
        const double amount = rows.real(5);
        total += amount;
        out.rows.add({rows.text_view(0), rows.text_view(1), rows.text_view(2), rows.text_view(3),
                      money_cell(rows.opt_real(4).value_or(1.0)), money_cell(amount),
                      money_cell(amount)});
    }
    out.summary["total"] = round2(total);
    out.summary["rows"] = out.rows.size();
    out.summary["money_columns"] = money_columns({5, 6});
    return out;
}

}  // namespace vendello::backend
