#pragma once

#include <string_view>

#include "backend/db/sqlite_db.h"

namespace vendello::backend {

// Creates every base table that is missing, then the base indexes. Safe to run on any
// database of this program, old or new.
void create_schema(Database& db);

// Brings an older database up to the current schema. Every step looks at the columns that
// exist and does only the work that is still missing, so running it again changes nothing
// (the price back-fill of tasks and the stock repair look at the data on every run).
void migrate_schema(Database& db);

// True when the file keeps the product change numbers and the account totals up to date
// itself: every database after a start of this program; an imported file until the next start
// may not, and is then read without them.
bool keeps_derived_data(Database& db);

// Reads the free-text cost of a task ("5 000 ₽") as a number: digits, points and commas are
// kept, commas become points; an empty or unreadable result (such as two points) gives 0.
double parse_task_cost(std::string_view cost);

}  // namespace vendello::backend
