#pragma once

// The "client_sqlite" JSON export: a list of SQL statements that, run in order on an empty
// database, rebuild a shop database. Import turns it into a temporary SQLite file.

#include <filesystem>
#include <optional>

#include <nlohmann/json.hpp>

namespace vendello::backend {

// The statements of the file when it is a "client_sqlite" JSON export with every field as it
// must be (format, payload object, schema text, statements list); nothing otherwise.
std::optional<nlohmann::json> read_client_sqlite_export(const std::filesystem::path& file);

// Runs the statements on the database file `target` (an existing, empty file) and commits.
// Outside SQL is confined to that file: attaching databases, VACUUM, extensions and pragmas
// beyond a harmless few are refused while the statements run. Throws RuleError with
// "Некорректный JSON-экспорт: …" for a malformed or refused statement, SqliteError for
// SQLite's own failures.
void build_database_from_statements(const nlohmann::json& statements,
                                    const std::filesystem::path& target);

}  // namespace vendello::backend
