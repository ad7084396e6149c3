#pragma once

// The journal rows of a period. The bounds arrive as local wall-clock moments; rows are stamped
// in two forms (sales, returns, transfers and debt payments in local time; account openings,
// adjustments and everything debited through debit_account in UTC), so each bound is compared
// in the form of the row. This is the one place that knows which rows carry which form.

#include <optional>
#include <string>
#include <vector>

#include "backend/db/sqlite_db.h"

namespace vendello::backend {

struct JournalPeriod {
    // Local "YYYY-MM-DD HH:MM:SS", both inclusive; absent means open.
    std::optional<std::string> from;
    std::optional<std::string> upto;
};

// Each bound a local moment ("T" accepted for the blank) or a bare date; a bare date_to takes in
// its whole day. Throws ValidationError (a 422 answer) for any other text.
JournalPeriod parse_journal_period(const std::optional<std::string>& date_from,
                                   const std::optional<std::string>& date_to);

// " AND …" on o.created_at (and o.title, which tells the stamp's form) for the period; the
// values to bind are appended to `params` in order. The outer range lets the created_at index
// find the rows; the inner test keeps each row to its own form's bounds.
std::string journal_period_sql(const JournalPeriod& period, std::vector<SqlValue>& params);

// The stamp stored in `form_utc` form for a local moment.
std::string stored_moment(const std::string& local, bool form_utc);

}  // namespace vendello::backend
