#include "app/api/sale_outbox.h"

#include <sqlite3.h>

#include <memory>
#include <stdexcept>

#include "backend/config/storage.h"

namespace vendello::app {

namespace {

using Json = nlohmann::json;

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS outbox_sales (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    request_id TEXT NOT NULL UNIQUE,
    made_at TEXT NOT NULL,
    payload TEXT NOT NULL,
    title TEXT NOT NULL DEFAULT '',
    total REAL NOT NULL DEFAULT 0,
    refusal TEXT
);
CREATE INDEX IF NOT EXISTS outbox_sales_queue ON outbox_sales (refusal, made_at, id);
)sql";

// One prepared statement, finalized on every way out.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) : m_db(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr) != SQLITE_OK) {
            throw std::runtime_error(std::string("Очередь продаж: ") + sqlite3_errmsg(db));
        }
    }
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void bind(int index, const std::string& text) {
        sqlite3_bind_text(m_statement, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
    }
    void bind(int index, std::int64_t value) { sqlite3_bind_int64(m_statement, index, value); }
    void bind(int index, double value) { sqlite3_bind_double(m_statement, index, value); }
    bool step() {
        const int rc = sqlite3_step(m_statement);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            throw std::runtime_error(std::string("Очередь продаж: ") + sqlite3_errmsg(m_db));
        }
        return rc == SQLITE_ROW;
    }
    std::int64_t integer(int column) const { return sqlite3_column_int64(m_statement, column); }
    double real(int column) const { return sqlite3_column_double(m_statement, column); }
    std::string text(int column) const {
        const auto* value = sqlite3_column_text(m_statement, column);
        return value ? reinterpret_cast<const char*>(value) : std::string();
    }

private:
    sqlite3* m_db;
    sqlite3_stmt* m_statement = nullptr;
};

}  // namespace

SaleOutbox::SaleOutbox(std::filesystem::path path) : m_path(std::move(path)) {
    std::filesystem::create_directories(m_path.parent_path());
    if (sqlite3_open_v2(m_path.string().c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        const std::string error = m_db ? sqlite3_errmsg(m_db) : "нет памяти";
        sqlite3_close(m_db);
        throw std::runtime_error("Очередь продаж не открывается: " + error);
    }
    sqlite3_busy_timeout(m_db, 5000);
    // A sale the cashier was told about must be on the disk: full sync on every commit.
    exec("PRAGMA journal_mode=WAL");
    exec("PRAGMA synchronous=FULL");
    exec(kSchema);
}

SaleOutbox::~SaleOutbox() {
    sqlite3_close(m_db);
}

void SaleOutbox::exec(const char* sql) const {
    char* error = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string text = error ? error : "ошибка";
        sqlite3_free(error);
        throw std::runtime_error("Очередь продаж: " + text);
    }
}

void SaleOutbox::put(const OutboxSale& sale) {
    const std::lock_guard lock(m_mutex);
    Statement st(m_db,
                 "INSERT OR IGNORE INTO outbox_sales (request_id, made_at, payload, title, total) "
                 "VALUES (?, ?, ?, ?, ?)");
    st.bind(1, sale.request_id);
    st.bind(2, sale.made_at);
    st.bind(3, sale.payload.dump());
    st.bind(4, sale.title);
    st.bind(5, sale.total);
    st.step();
}

std::vector<OutboxSale> SaleOutbox::select(const char* sql, std::optional<int> limit) const {
    const std::lock_guard lock(m_mutex);
    Statement st(m_db, sql);
    if (limit) {
        st.bind(1, static_cast<std::int64_t>(*limit));
    }
    std::vector<OutboxSale> sales;
    while (st.step()) {
        OutboxSale sale;
        sale.id = st.integer(0);
        sale.request_id = st.text(1);
        sale.made_at = st.text(2);
        sale.payload = Json::parse(st.text(3), nullptr, false);
        sale.title = st.text(4);
        sale.total = st.real(5);
        sale.refusal = st.text(6);
        sales.push_back(std::move(sale));
    }
    return sales;
}

std::vector<OutboxSale> SaleOutbox::queued(int limit) const {
    return select(
        "SELECT id, request_id, made_at, payload, title, total, refusal FROM outbox_sales "
        "WHERE refusal IS NULL ORDER BY made_at, id LIMIT ?",
        limit);
}

std::vector<OutboxSale> SaleOutbox::refused() const {
    return select(
        "SELECT id, request_id, made_at, payload, title, total, refusal FROM outbox_sales "
        "WHERE refusal IS NOT NULL ORDER BY made_at, id",
        std::nullopt);
}

int SaleOutbox::count(const char* sql) const {
    const std::lock_guard lock(m_mutex);
    Statement st(m_db, sql);
    st.step();
    return static_cast<int>(st.integer(0));
}

int SaleOutbox::queued_count() const {
    return count("SELECT COUNT(*) FROM outbox_sales WHERE refusal IS NULL");
}

int SaleOutbox::refused_count() const {
    return count("SELECT COUNT(*) FROM outbox_sales WHERE refusal IS NOT NULL");
}

void SaleOutbox::refuse(std::int64_t id, const std::string& message) {
    const std::lock_guard lock(m_mutex);
    Statement st(m_db, "UPDATE outbox_sales SET refusal = ? WHERE id = ?");
    st.bind(1, message.empty() ? std::string("Не передано") : message);
    st.bind(2, id);
    st.step();
}

void SaleOutbox::retry(std::int64_t id) {
    const std::lock_guard lock(m_mutex);
    Statement st(m_db, "UPDATE outbox_sales SET refusal = NULL WHERE id = ?");
    st.bind(1, id);
    st.step();
}

void SaleOutbox::remove(std::int64_t id) {
    const std::lock_guard lock(m_mutex);
    Statement st(m_db, "DELETE FROM outbox_sales WHERE id = ?");
    st.bind(1, id);
    st.step();
}

std::filesystem::path sale_outbox_path() {
    return backend::app_config_path().parent_path() / "sale_outbox.sqlite3";
}

SaleOutbox& sale_outbox() {
    static std::mutex mutex;
    static std::unique_ptr<SaleOutbox> outbox;
    const std::lock_guard lock(mutex);
    const std::filesystem::path path = sale_outbox_path();
    if (!outbox || outbox->path() != path) {
        outbox = std::make_unique<SaleOutbox>(path);
    }
    return *outbox;
}

}  // namespace vendello::app
