#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace vendello::backend {

inline constexpr const char* kDatabaseFileName = "vendello.sqlite3";
inline constexpr const char* kAppConfigFileName = "app_config.json";

// The per-user application directory ("Vendello" under XDG_DATA_HOME, or ~/.local/share).
// Not created here.
std::filesystem::path user_app_dir();
// The fallback "data" directory beside the program's own files.
std::filesystem::path fallback_data_dir();

// The data directory, resolved anew on every call and created if missing: the custom
// data_dir of app_config.json when it can be created and written, else the per-user
// directory, else the fallback.
std::filesystem::path data_dir();
// Path of app_config.json (its directory is created if missing).
std::filesystem::path app_config_path();
// Content of app_config.json; an empty object when missing, unreadable, malformed or not an
// object.
nlohmann::json load_app_config();
// Writes the whole object (UTF-8, two-space indent, non-ASCII as is) through a temporary file
// and a rename, so a concurrent reader never sees half a file. Errors propagate.
void save_app_config(const nlohmann::json& config);
// Writes the whole text to a new file beside `target` and renames it over the target, so a
// reader, or a start after a crash, sees either the old or the new file, never a part of one.
// Errors propagate.
void replace_file(const std::filesystem::path& target, const std::string& text);
// How many times this process has saved app_config.json: readers that keep what they read
// know when to read it again.
std::uint64_t app_config_saves();
// Stores a custom data directory (expanded, absolute, created) and returns it.
std::filesystem::path set_data_dir(const std::string& path);
// Leading "~" expanded to the home directory.
std::filesystem::path expand_user(const std::string& path);
std::filesystem::path db_path();

}  // namespace vendello::backend
