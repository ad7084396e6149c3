#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace vendello::backend {

// SQLite's own error, carrying its message ("UNIQUE constraint failed: categories.name").
class SqliteError : public std::runtime_error {
public:
    SqliteError(int code, const std::string& message) : std::runtime_error(message), m_code(code) {}
    int code() const { return m_code; }

private:
    int m_code;
};

class StatementCache;

// A value bound to or read from a statement.
using SqlValue = std::variant<std::nullptr_t, std::int64_t, double, std::string>;

// A prepared statement. One taken from a connection's cache goes back to it, reset, when
// it ends; the next use of the same SQL text skips the preparation.
class Statement {
public:
    // Without a cache the statement is finalized when it ends.
    Statement(sqlite3* db, std::string_view sql, std::shared_ptr<StatementCache> cache);
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    // Binding, 1-based like SQLite.
    void bind(int index, std::nullptr_t);
    void bind(int index, int value) { bind_integer(index, value); }
    void bind(int index, long value) { bind_integer(index, value); }
    void bind(int index, long long value) { bind_integer(index, value); }
    void bind(int index, bool value) { bind_integer(index, value ? 1 : 0); }
    void bind(int index, double value);
    void bind(int index, std::string_view value);
    void bind(int index, const std::string& value) { bind(index, std::string_view(value)); }
    void bind(int index, const char* value) { bind(index, std::string_view(value)); }
    void bind(int index, const SqlValue& value);
    template <class T>
    void bind(int index, const std::optional<T>& value) {
        if (value) {
            bind(index, *value);
        } else {
            bind(index, nullptr);
        }
    }
    template <class... Args>
    void bind_all(const Args&... args) {
        int index = 0;
        (bind(++index, args), ...);
    }

    // Advances to the next row; false when done.
    bool step();
    // Runs a statement that returns no rows of interest.
    void run() {
        while (step()) {
        }
    }
    void reset();

    int column_count() const;
    std::string column_name(int index) const;
    // Index of a result column by name; throws when absent.
    int column_index(std::string_view name) const;

    bool is_null(int index) const;
    std::int64_t int64(int index) const;
    double real(int index) const;
    std::string text(int index) const;
    // The column's text without a copy; valid until the next step, reset or column read.
    std::string_view text_view(int index) const;
    SqlValue value(int index) const;
    std::optional<std::int64_t> opt_int64(int index) const;
    std::optional<double> opt_real(int index) const;
    std::optional<std::string> opt_text(int index) const;

    bool is_null(std::string_view name) const { return is_null(column_index(name)); }
    std::int64_t int64(std::string_view name) const { return int64(column_index(name)); }
    double real(std::string_view name) const { return real(column_index(name)); }
    std::string text(std::string_view name) const { return text(column_index(name)); }
    std::optional<std::int64_t> opt_int64(std::string_view name) const {
        return opt_int64(column_index(name));
    }
    std::optional<double> opt_real(std::string_view name) const {
        return opt_real(column_index(name));
    }
    std::optional<std::string> opt_text(std::string_view name) const {
        return opt_text(column_index(name));
    }

    sqlite3_stmt* handle() const { return m_stmt; }

private:
    void bind_integer(int index, long long value);
    void check(int rc) const;
    void release();

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
    std::shared_ptr<StatementCache> m_cache;
};

class Database {
public:
    // Opens the file as every connection of the program is opened: foreign keys on, WAL
    // journal, busy timeout 10 s, the case-folding SQL functions. No per-call mutex inside
    // SQLite: a connection is used by one thread at a time (the service lock or a pool lease),
    // and the mutex cost a lock and unlock on every column read.
    static Database open(const std::filesystem::path& path);

    Database() = default;
    explicit Database(sqlite3* handle);
    Database(Database&& other) noexcept
        : m_db(std::exchange(other.m_db, nullptr)), m_cache(std::move(other.m_cache)) {}
    Database& operator=(Database&& other) noexcept;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database();

    bool is_open() const { return m_db != nullptr; }
    void close();

    // Runs a script of one or more statements without parameters.
    void exec(std::string_view sql);
    Statement prepare(std::string_view sql) { return Statement(m_db, sql, m_cache); }

    // Prepares and binds; step through the result.
    template <class... Args>
    Statement query(std::string_view sql, const Args&... args) {
        Statement st(m_db, sql, m_cache);
        st.bind_all(args...);
        return st;
    }
    // Prepares, binds and runs a statement without rows.
    template <class... Args>
    void run(std::string_view sql, const Args&... args) {
        query(sql, args...).run();
    }
    // First column of the first row, or nothing when there is no row or it is NULL.
    template <class... Args>
    std::optional<std::int64_t> scalar_int(std::string_view sql, const Args&... args) {
        auto st = query(sql, args...);
        if (!st.step()) {
            return std::nullopt;
        }
        return st.opt_int64(0);
    }
    template <class... Args>
    std::optional<double> scalar_real(std::string_view sql, const Args&... args) {
        auto st = query(sql, args...);
        if (!st.step()) {
            return std::nullopt;
        }
        return st.opt_real(0);
    }
    template <class... Args>
    std::optional<std::string> scalar_text(std::string_view sql, const Args&... args) {
        auto st = query(sql, args...);
        if (!st.step()) {
            return std::nullopt;
        }
        return st.opt_text(0);
    }

    std::int64_t last_insert_id() const;
    int changes() const;
    bool in_transaction() const;
    std::vector<std::string> table_columns(std::string_view table);
    std::vector<std::string> table_names();
    sqlite3* handle() const { return m_db; }

private:
    sqlite3* m_db = nullptr;
    std::shared_ptr<StatementCache> m_cache;
};

// Begins a transaction and rolls it back on destruction unless committed.
class Transaction {
public:
    enum class Mode { deferred, immediate };
    explicit Transaction(Database& db, Mode mode = Mode::immediate);
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction();
    void commit();

private:
    Database& m_db;
    bool m_done = false;
};

}  // namespace vendello::backend
