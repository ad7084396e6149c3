#pragma once

// The database file of this installation: opening it and preparing its schema.

#include <filesystem>
#include <optional>

#include "backend/config/storage.h"
#include "backend/db/sqlite_db.h"

namespace vendello::backend {

// Opens a connection to the file (by default db_path()), creating its directory.
Database connect(const std::optional<std::filesystem::path>& path = std::nullopt);
// Creates and migrates the schema on the connection and commits.
void init_db(Database& db);
// Opens a connection with connect(), prepares it and hands it over.
Database init_db();

}  // namespace vendello::backend
