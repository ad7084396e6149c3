#pragma once

// The database file of this installation: opening it and preparing its schema.

#include <filesystem>
#include <optional>

#include "backend/config/storage.h"
#include "backend/db/sqlite_db.h"

namespace vendello::backend {

// Opens a connection to the file (by default db_path()), creating its directory.
Database connect(const std::optional<std::filesystem::path>& path = std::nullopt);
// Brings the schema on the connection to the current version and commits. A file of a version
// this program does not know is refused, untouched, with a message for the user.
void init_db(Database& db);
// Opens a connection with connect(), prepares it and hands it over.
Database init_db();

}  // namespace vendello::backend
