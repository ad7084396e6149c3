#pragma once

#include "backend/data/database_file.h"
#include "backend/db/sqlite_db.h"

namespace vendello::backend {

// Fills each empty table with the demo shop, writes the default settings and keeps the keys
// that older databases lack; each group looks only at its own table, so nothing is duplicated.
// Runs init_db first and commits once.
void seed_if_empty(Database& db);

}  // namespace vendello::backend
