#include "backend/db/sqlite_db.h"

#include <sqlite3.h>

#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "backend/db/text_fold.h"
#include "backend/wire/text_hash.h"

namespace vendello::backend {

// Idle prepared statements of one connection, by SQL text. A statement in use is out of the
// cache, so a query nested in a loop over the same text gets its own. Shared with the
// statements handed out, so that one ending after its connection closed finalizes itself.
class StatementCache {
public:
    // Statements beyond this many texts are finalized instead of kept: texts built with
    // varying filters must not grow the cache without bound.
    static constexpr std::size_t kMaxTexts = 256;

    sqlite3_stmt* take(std::string_view sql) {
        std::lock_guard lock(m_mutex);
        const auto it = m_idle.find(sql);
        if (it == m_idle.end() || it->second.empty()) {
            return nullptr;
        }
        sqlite3_stmt* stmt = it->second.back();
        it->second.pop_back();
        return stmt;
    }

    void give_back(sqlite3_stmt* stmt) {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        std::unique_lock lock(m_mutex);
        if (!m_closed) {
            const std::string_view text = sqlite3_sql(stmt);
            auto it = m_idle.find(text);
            if (it == m_idle.end() && m_idle.size() < kMaxTexts) {
                it = m_idle.emplace(std::string(text), std::vector<sqlite3_stmt*>{}).first;
            }
            if (it != m_idle.end()) {
                it->second.push_back(stmt);
                return;
            }
        }
        lock.unlock();
        sqlite3_finalize(stmt);
    }

    // Finalizes every idle statement; those still out finalize themselves when they end.
    void close() {
        std::lock_guard lock(m_mutex);
        for (auto& [text, statements] : m_idle) {
            for (sqlite3_stmt* stmt : statements) {
                sqlite3_finalize(stmt);
            }
        }
        m_idle.clear();
        m_closed = true;
    }

private:
    std::mutex m_mutex;
    TextMap<std::vector<sqlite3_stmt*>> m_idle;
    bool m_closed = false;
};

namespace {

[[noreturn]] void throw_error(sqlite3* db, int rc) {
    const char* message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    throw SqliteError(rc, message ? message : sqlite3_errstr(rc));
}

}  // namespace

// ---- Statement ----

Statement::Statement(sqlite3* db, std::string_view sql, std::shared_ptr<StatementCache> cache)
    : m_db(db), m_cache(std::move(cache)) {
    if (m_cache) {
        m_stmt = m_cache->take(sql);
        if (m_stmt) {
            return;
        }
    }
    const int rc = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()),
                                      m_cache ? SQLITE_PREPARE_PERSISTENT : 0, &m_stmt, nullptr);
    if (rc != SQLITE_OK) {
        throw_error(db, rc);
    }
}

Statement::Statement(Statement&& other) noexcept
    : m_db(other.m_db),
      m_stmt(std::exchange(other.m_stmt, nullptr)),
      m_cache(std::move(other.m_cache)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        release();
        m_db = other.m_db;
        m_stmt = std::exchange(other.m_stmt, nullptr);
        m_cache = std::move(other.m_cache);
    }
    return *this;
}

Statement::~Statement() {
    release();
}

void Statement::release() {
    if (!m_stmt) {
        return;
    }
    if (m_cache) {
        m_cache->give_back(std::exchange(m_stmt, nullptr));
    } else {
        sqlite3_finalize(std::exchange(m_stmt, nullptr));
    }
}

void Statement::check(int rc) const {
    if (rc != SQLITE_OK) {
        throw_error(m_db, rc);
    }
}

void Statement::bind(int index, std::nullptr_t) {
    check(sqlite3_bind_null(m_stmt, index));
}
void Statement::bind_integer(int index, long long value) {
    check(sqlite3_bind_int64(m_stmt, index, value));
}
void Statement::bind(int index, double value) {
    check(sqlite3_bind_double(m_stmt, index, value));
}
void Statement::bind(int index, std::string_view value) {
    check(sqlite3_bind_text64(m_stmt, index, value.data(), value.size(), SQLITE_TRANSIENT,
                              SQLITE_UTF8));
}
void Statement::bind(int index, const SqlValue& value) {
    std::visit([&](const auto& v) { bind(index, v); }, value);
}

bool Statement::step() {
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) {
        return true;
    }
    if (rc == SQLITE_DONE) {
        return false;
    }
    // Reset so that the statement does not hold the error state; the message stays on the db.
    std::string message = sqlite3_errmsg(m_db);
    sqlite3_reset(m_stmt);
    throw SqliteError(rc, message);
}

void Statement::reset() {
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

int Statement::column_count() const {
    return sqlite3_column_count(m_stmt);
}

std::string Statement::column_name(int index) const {
    const char* name = sqlite3_column_name(m_stmt, index);
    return name ? name : "";
}

int Statement::column_index(std::string_view name) const {
    const int n = column_count();
    for (int i = 0; i < n; ++i) {
        const char* col = sqlite3_column_name(m_stmt, i);
        if (col && name == col) {
            return i;
        }
    }
    throw std::out_of_range("no column " + std::string(name));
}

bool Statement::is_null(int index) const {
    return sqlite3_column_type(m_stmt, index) == SQLITE_NULL;
}
std::int64_t Statement::int64(int index) const {
    return sqlite3_column_int64(m_stmt, index);
}
double Statement::real(int index) const {
    return sqlite3_column_double(m_stmt, index);
}
std::string Statement::text(int index) const {
    return std::string(text_view(index));
}

std::string_view Statement::text_view(int index) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, index));
    const int n = sqlite3_column_bytes(m_stmt, index);
    return p ? std::string_view(p, static_cast<size_t>(n)) : std::string_view();
}

SqlValue Statement::value(int index) const {
    switch (sqlite3_column_type(m_stmt, index)) {
        case SQLITE_INTEGER:
            return int64(index);
        case SQLITE_FLOAT:
            return real(index);
        case SQLITE_NULL:
            return nullptr;
        default:
            return text(index);
    }
}

std::optional<std::int64_t> Statement::opt_int64(int index) const {
    if (is_null(index)) {
        return std::nullopt;
    }
    return int64(index);
}
std::optional<double> Statement::opt_real(int index) const {
    if (is_null(index)) {
        return std::nullopt;
    }
    return real(index);
}
std::optional<std::string> Statement::opt_text(int index) const {
    if (is_null(index)) {
        return std::nullopt;
    }
    return text(index);
}

// ---- Database ----

Database Database::open(const std::filesystem::path& path) {
    sqlite3* handle = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(path.string().c_str(), &handle, flags, nullptr);
    Database db(handle);
    if (rc != SQLITE_OK) {
        throw_error(handle, rc);
    }
    sqlite3_extended_result_codes(handle, 0);
    // Before the first statement: already switching to WAL (or seeing the file is in WAL)
    // reads the file, and a connection opened while another one rebuilds the WAL index, as
    // after an import, would otherwise fail at once with "database is locked".
    sqlite3_busy_timeout(handle, 10000);
    register_text_functions(handle);
    db.exec("PRAGMA foreign_keys = ON");
    db.exec("PRAGMA journal_mode = WAL");
    return db;
}

Database::Database(sqlite3* handle)
    : m_db(handle), m_cache(handle ? std::make_shared<StatementCache>() : nullptr) {}

Database& Database::operator=(Database&& other) noexcept {
    if (this != &other) {
        close();
        m_db = std::exchange(other.m_db, nullptr);
        m_cache = std::move(other.m_cache);
    }
    return *this;
}

Database::~Database() {
    close();
}

void Database::close() {
    if (m_cache) {
        m_cache->close();
        m_cache.reset();
    }
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

void Database::exec(std::string_view sql) {
    std::string script(sql);
    char* error = nullptr;
    const int rc = sqlite3_exec(m_db, script.c_str(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        std::string message = error ? error : sqlite3_errstr(rc);
        sqlite3_free(error);
        throw SqliteError(rc, message);
    }
}

std::int64_t Database::last_insert_id() const {
    return sqlite3_last_insert_rowid(m_db);
}
int Database::changes() const {
    return sqlite3_changes(m_db);
}
bool Database::in_transaction() const {
    return sqlite3_get_autocommit(m_db) == 0;
}

std::vector<std::string> Database::table_columns(std::string_view table) {
    std::vector<std::string> names;
    auto st = query("SELECT name FROM pragma_table_info(?)", table);
    while (st.step()) {
        names.push_back(st.text(0));
    }
    return names;
}

std::vector<std::string> Database::table_names() {
    std::vector<std::string> names;
    auto st = prepare(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' "
        "ESCAPE '\\' ORDER BY name");
    while (st.step()) {
        names.push_back(st.text(0));
    }
    return names;
}

// ---- Transaction ----

Transaction::Transaction(Database& db, Mode mode) : m_db(db) {
    m_db.run(mode == Mode::immediate ? "BEGIN IMMEDIATE" : "BEGIN");
}

Transaction::~Transaction() {
    if (!m_done && m_db.in_transaction()) {
        try {
            m_db.run("ROLLBACK");
        } catch (...) {
            // A failed rollback leaves nothing more to undo from here.
        }
    }
}

void Transaction::commit() {
    m_db.run("COMMIT");
    m_done = true;
}

}  // namespace vendello::backend
