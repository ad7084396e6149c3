#include "backend/db/wal_checkpointer.h"

#include <sqlite3.h>

#include "backend/db/sqlite_db.h"

namespace vendello::backend {

WalCheckpointer::WalCheckpointer(std::filesystem::path file)
    : m_file(std::move(file)), m_thread([this](std::stop_token stop) { run(stop); }) {}

void WalCheckpointer::request() {
    {
        std::lock_guard lock(m_mutex);
        m_pending = true;
    }
    m_wanted.notify_one();
}

void WalCheckpointer::run(const std::stop_token& stop) {
    while (true) {
        {
            std::unique_lock lock(m_mutex);
            if (!m_wanted.wait(lock, stop, [this] { return m_pending; })) {
                return;
            }
            m_pending = false;
        }
        try {
            // Opened for each copy and closed after: a connection kept open would stop the
            // file's journal mode from being changed while its content is replaced.
            Database db = Database::open(m_file);
            // Passive: it copies what no reader still needs and never waits for anyone.
            sqlite3_wal_checkpoint_v2(db.handle(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr,
                                      nullptr);
        } catch (const SqliteError&) {
            // The next request tries again; the log only grows meanwhile.
        }
    }
}

}  // namespace vendello::backend
