#include "backend/data/client_sqlite_import.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "backend/db/service_helpers.h"
#include "backend/db/sqlite_db.h"
#include "backend/db/text_fold.h"
#include "backend/wire/errors.h"

namespace vendello::backend {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const char* const kBadStatements = "Некорректный JSON-экспорт: statements";
const char* const kBadParams = "Некорректный JSON-экспорт: params";

std::string ascii_upper(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return out;
}

// Pragmas a dump may carry that act only on this connection or on this file's own header or
// only read the schema. Every other pragma is refused: some name files (temp_store_directory,
// data_store_directory), some weaken the file's integrity (writable_schema, journal_mode,
// synchronous, trusted_schema), and page_size would make the later copy into the working
// database fail.
constexpr std::array<std::string_view, 15> kAllowedPragmas = {
    "foreign_keys", "defer_foreign_keys", "user_version",      "application_id",  "encoding",
    "table_info",   "table_xinfo",        "table_list",        "index_list",      "index_info",
    "index_xinfo",  "foreign_key_list",   "foreign_key_check", "integrity_check", "quick_check",
};

// What the authorizer refused first; any refusal fails the whole import.
struct AuthorizerState {
    std::string refused;
};

int authorize(void* user, int action, const char* arg1, const char* arg2, const char* schema,
              const char* /*trigger_or_view*/) {
    auto& state = *static_cast<AuthorizerState*>(user);
    const auto refuse = [&state](std::string what) {
        if (state.refused.empty()) {
            state.refused = std::move(what);
        }
        return SQLITE_DENY;
    };
    if (schema) {
        const std::string_view name(schema);
        if (name != "main" && name != "temp") {
            return refuse("база " + std::string(name));
        }
    }
    switch (action) {
        case SQLITE_ATTACH:
            // VACUUM and VACUUM INTO attach their target as well, so they end here too.
            return refuse("ATTACH или VACUUM");
        case SQLITE_DETACH:
            return refuse("DETACH");
        case SQLITE_FUNCTION:
            if (arg2 && ascii_lower(arg2) == "load_extension") {
                return refuse("load_extension");
            }
            return SQLITE_OK;
        case SQLITE_PRAGMA: {
            const std::string name = ascii_lower(arg1 ? arg1 : "");
            if (std::find(kAllowedPragmas.begin(), kAllowedPragmas.end(), name) !=
                kAllowedPragmas.end()) {
                return SQLITE_OK;
            }
            return refuse("PRAGMA " + name);
        }
        default:
            return SQLITE_OK;
    }
}

// Opens the target with extensions, attaching and schema tampering switched off. The file is
// a throw-away copy, so journaling and syncing are not needed.
Database open_confined(const fs::path& target) {
    sqlite3* handle = nullptr;
    const int rc = sqlite3_open_v2(target.c_str(), &handle,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr);
    Database db(handle);
    if (rc != SQLITE_OK) {
        throw SqliteError(rc, handle ? sqlite3_errmsg(handle) : sqlite3_errstr(rc));
    }
    sqlite3_db_config(handle, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    sqlite3_enable_load_extension(handle, 0);
    sqlite3_db_config(handle, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(handle, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_limit(handle, SQLITE_LIMIT_ATTACHED, 0);
    db.exec("PRAGMA journal_mode = MEMORY; PRAGMA synchronous = OFF");
    return db;
}

std::vector<SqlValue> read_params(const json& statement) {
    const auto it = statement.find("params");
    if (it == statement.end() || it->is_null()) {
        return {};
    }
    if (!it->is_array()) {
        throw RuleError(kBadParams);
    }
    std::vector<SqlValue> values;
    values.reserve(it->size());
    for (const auto& v : *it) {
        if (v.is_null()) {
            values.emplace_back(nullptr);
        } else if (v.is_boolean()) {
            values.emplace_back(std::int64_t{v.get<bool>() ? 1 : 0});
        } else if (v.is_number_unsigned() &&
                   v.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) {
            values.emplace_back(v.get<double>());
        } else if (v.is_number_integer()) {
            values.emplace_back(v.get<std::int64_t>());
        } else if (v.is_number()) {
            values.emplace_back(v.get<double>());
        } else if (v.is_string()) {
            values.emplace_back(v.get<std::string>());
        } else {
            throw RuleError(kBadParams);
        }
    }
    return values;
}

// A statement with more than one ";" or a CREATE that holds further CREATE TABLEs is a
// script: it runs as a whole, without parameters.
bool is_script(std::string_view sql) {
    if (std::count(sql.begin(), sql.end(), ';') > 1) {
        return true;
    }
    const std::string upper = ascii_upper(sql);
    return upper.starts_with("CREATE") && upper.find("CREATE TABLE", 6) != std::string::npos;
}

struct StatementFinalizer {
    void operator()(sqlite3_stmt* st) const { sqlite3_finalize(st); }
};
using StatementHandle = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

void run_one(Database& db, const std::string& sql, const std::vector<SqlValue>& params) {
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    const int rc =
        sqlite3_prepare_v2(db.handle(), sql.c_str(), static_cast<int>(sql.size()), &raw, &tail);
    StatementHandle owned(raw);
    if (rc != SQLITE_OK) {
        throw SqliteError(rc, sqlite3_errmsg(db.handle()));
    }
    // Only one statement here; a second one would need the script form.
    const std::string_view rest(tail, sql.c_str() + sql.size() - tail);
    if (!trim(rest).empty()) {
        sqlite3_stmt* extra = nullptr;
        const int extra_rc = sqlite3_prepare_v2(db.handle(), rest.data(),
                                                static_cast<int>(rest.size()), &extra, nullptr);
        StatementHandle extra_owned(extra);
        if (extra_rc != SQLITE_OK || extra) {
            throw RuleError(kBadStatements);
        }
    }
    if (!raw) {
        return;  // only a comment
    }
    if (sqlite3_bind_parameter_count(raw) != static_cast<int>(params.size())) {
        throw RuleError(kBadParams);
    }
    for (std::size_t i = 0; i < params.size(); ++i) {
        const int index = static_cast<int>(i) + 1;
        int bind_rc = SQLITE_OK;
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::nullptr_t>) {
                    bind_rc = sqlite3_bind_null(raw, index);
                } else if constexpr (std::is_same_v<T, std::int64_t>) {
                    bind_rc = sqlite3_bind_int64(raw, index, v);
                } else if constexpr (std::is_same_v<T, double>) {
                    bind_rc = sqlite3_bind_double(raw, index, v);
                } else {
                    bind_rc = sqlite3_bind_text64(raw, index, v.data(), v.size(), SQLITE_TRANSIENT,
                                                  SQLITE_UTF8);
                }
            },
            params[i]);
        if (bind_rc != SQLITE_OK) {
            throw SqliteError(bind_rc, sqlite3_errmsg(db.handle()));
        }
    }
    int step_rc = SQLITE_ROW;
    while (step_rc == SQLITE_ROW) {
        step_rc = sqlite3_step(raw);
    }
    if (step_rc != SQLITE_DONE) {
        throw SqliteError(step_rc, sqlite3_errmsg(db.handle()));
    }
}

void run_statement(Database& db, const json& statement) {
    if (!statement.is_object()) {
        throw RuleError(kBadStatements);
    }
    const auto params = read_params(statement);
    const auto sql_it = statement.find("sql");
    if (sql_it == statement.end() || sql_it->is_null()) {
        return;
    }
    if (!sql_it->is_string()) {
        throw RuleError(kBadStatements);
    }
    const std::string sql = trim(sql_it->get<std::string>());
    if (sql.empty()) {
        return;
    }
    if (is_script(sql)) {
        db.exec(sql);
    } else {
        run_one(db, sql, params);
    }
}

}  // namespace

std::optional<json> read_client_sqlite_export(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        return std::nullopt;
    }
    const auto format = doc.find("format");
    const auto payload = doc.find("payload");
    if (format == doc.end() || !format->is_string() || *format != "client_sqlite" ||
        payload == doc.end() || !payload->is_object()) {
        return std::nullopt;
    }
    const auto schema = payload->find("schema");
    const auto statements = payload->find("statements");
    if (schema == payload->end() || !schema->is_string() || statements == payload->end() ||
        !statements->is_array()) {
        return std::nullopt;
    }
    return std::move(*statements);
}

void build_database_from_statements(const json& statements, const fs::path& target) {
    Database db = open_confined(target);
    AuthorizerState state;
    sqlite3_set_authorizer(db.handle(), authorize, &state);
    try {
        for (const auto& statement : statements) {
            run_statement(db, statement);
        }
        if (db.in_transaction()) {
            db.exec("COMMIT");
        }
    } catch (const std::exception&) {
        sqlite3_set_authorizer(db.handle(), nullptr, nullptr);
        if (!state.refused.empty()) {
            throw RuleError("Некорректный JSON-экспорт: недопустимая инструкция (" + state.refused +
                            ")");
        }
        throw;
    }
    sqlite3_set_authorizer(db.handle(), nullptr, nullptr);
}

}  // namespace vendello::backend
