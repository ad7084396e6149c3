#pragma once

#include <string_view>

#include "backend/db/sqlite_db.h"

namespace vendello::backend {

// The schema version of the files this program writes, kept in the file's user_version: the
// number of migration steps a file has been through.
inline constexpr int kSchemaVersion = 26;

// Brings the file to the current schema and version: a new file gets the whole schema at once,
// an older one the steps it lacks, a current one nothing. Runs inside the caller's transaction,
// so a start that fails midway leaves the file as it was. A file of a version this program does
// not know (a newer program wrote it) is refused before anything is written.
void prepare_schema(Database& db);

// Sums the per-day totals of the sold lines again from the lines as they stand, and puts back
// the triggers that keep them. Inside the caller's transaction.
void refill_sale_day_lines(Database& db);

// True when the file keeps the product change numbers and the account totals up to date
// itself: every database after a start of this program; an imported file until the next start
// may not, and is then read without them.
bool keeps_derived_data(Database& db);

// Reads the free-text cost of a task ("5 000 ₽") as a number: digits, points and commas are
// kept, commas become points; an empty or unreadable result (such as two points) gives 0.
double parse_task_cost(std::string_view cost);

}  // namespace vendello::backend
