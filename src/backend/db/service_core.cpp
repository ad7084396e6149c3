#include "backend/db/service_core.h"

#include <sqlite3.h>

#include <random>

namespace vendello::backend {

namespace {

// Two cores serve every reader; more connections would only hold more page cache.
constexpr std::size_t kReadConnections = 4;

// Random, so that two processes over the same file never share one.
std::uint64_t new_epoch(std::uint64_t previous = 0) {
    std::random_device source;
    std::uint64_t epoch = previous;
    while (epoch == previous) {
        epoch = (std::uint64_t{source()} << 32) ^ source();
    }
    return epoch;
}

// The connection's file; empty for a database in memory.
std::filesystem::path file_of(Database& db) {
    const char* file = db.is_open() ? sqlite3_db_filename(db.handle(), "main") : nullptr;
    return file ? file : "";
}

std::unique_ptr<ReadPool> pool_for(Database& db) {
    const std::filesystem::path file = file_of(db);
    return file.empty() ? nullptr : std::make_unique<ReadPool>(file, kReadConnections);
}

std::unique_ptr<WalCheckpointer> checkpointer_for(Database& db, FairMutex& lock) {
    const std::filesystem::path file = file_of(db);
    return file.empty() ? nullptr : std::make_unique<WalCheckpointer>(file, lock);
}

}  // namespace

ServiceCore::ServiceCore(Database db, ServiceClock& clock)
    : m_db(std::move(db)),
      m_clock(clock),
      m_read_pool(pool_for(m_db)),
      m_checkpointer(checkpointer_for(m_db, m_mutex)),
      m_content_epoch(new_epoch()) {
    m_catalog_watched = watch_catalog();
}

void ServiceCore::catalog_replaced() {
    ++m_catalog_version;
    m_content_epoch = new_epoch(m_content_epoch);
}

std::optional<std::uint64_t> ServiceCore::catalog_version() const {
    if (!m_catalog_watched) {
        return std::nullopt;
    }
    return m_catalog_version.load();
}

void ServiceCore::on_catalog_text_written(sqlite3_context* ctx, int, sqlite3_value**) {
    auto* core = static_cast<ServiceCore*>(sqlite3_user_data(ctx));
    core->m_catalog_pending = true;
    ++core->m_catalog_version;
    sqlite3_result_null(ctx);
}

int ServiceCore::on_commit_written(void* data, sqlite3* db, const char* name, int pages) {
    auto* core = static_cast<ServiceCore*>(data);
    // A reader that took the version between the write and its commit may have kept the
    // old texts under it; the second step makes that copy out of date.
    if (core->m_catalog_pending.exchange(false)) {
        ++core->m_catalog_version;
    }
    // This hook takes the place of SQLite's automatic checkpoint, so it does the same, off
    // the committing writer's path where there is a file to open beside it.
    if (pages >= 1000) {
        if (core->m_checkpointer) {
            core->m_checkpointer->request();
        } else {
            sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        }
    }
    return SQLITE_OK;
}

bool ServiceCore::watch_catalog() {
    if (!m_db.is_open()) {
        return false;
    }
    sqlite3* handle = m_db.handle();
    if (sqlite3_create_function_v2(handle, "vendello_catalog_text_written", 0, SQLITE_UTF8, this,
                                   &ServiceCore::on_catalog_text_written, nullptr, nullptr,
                                   nullptr) != SQLITE_OK) {
        return false;
    }
    // Temporary triggers live in this connection only: the file's schema stays as it is.
    try {
        m_db.exec(
            "CREATE TEMP TRIGGER IF NOT EXISTS watch_product_insert AFTER INSERT ON main.products "
            "BEGIN SELECT vendello_catalog_text_written(); END;"
            "CREATE TEMP TRIGGER IF NOT EXISTS watch_product_update "
            "AFTER UPDATE OF name, sku, barcode ON main.products "
            "BEGIN SELECT vendello_catalog_text_written(); END;"
            "CREATE TEMP TRIGGER IF NOT EXISTS watch_product_delete AFTER DELETE ON main.products "
            "BEGIN SELECT vendello_catalog_text_written(); END;");
    } catch (const SqliteError&) {
        return false;
    }
    sqlite3_wal_hook(handle, &ServiceCore::on_commit_written, this);
    return true;
}

Operation::Operation(ServiceCore& core, Kind kind)
    : m_core(core),
      m_pooled(kind == Kind::read && core.read_pool() != nullptr),
      m_content(m_pooled ? std::shared_lock(core.content_mutex())
                         : std::shared_lock<std::shared_mutex>()),
      m_lock(m_pooled ? std::unique_lock<FairMutex>() : std::unique_lock(core.mutex())),
      m_lease(m_pooled ? core.read_pool()->acquire() : ReadLease()),
      m_db(m_pooled ? m_lease.db() : core.db()),
      m_tx(m_db, kind == Kind::write ? Transaction::Mode::immediate : Transaction::Mode::deferred) {
}

}  // namespace vendello::backend
