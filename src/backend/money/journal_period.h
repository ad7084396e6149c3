#pragma once

// The journal rows of a period. The bounds arrive as local wall-clock moments, the form every
// journal row is stamped in, so they compare with the stamps as they are.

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

// " AND …" on o.created_at for the period, which the created_at index serves; the values to
// bind are appended to `params` in order.
std::string journal_period_sql(const JournalPeriod& period, std::vector<SqlValue>& params);

}  // namespace vendello::backend
