#include "backend/db/wal_checkpointer.h"

#include <sqlite3.h>

#include "backend/db/sqlite_db.h"

namespace vendello::backend {

WalCheckpointer::WalCheckpointer(std::filesystem::path file, FairMutex& writer_lock)
    : m_file(std::move(file)),
      m_writer_lock(writer_lock),
      m_thread([this](std::stop_token stop) { run(stop); }) {}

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
            int logged = 0;
            int copied = 0;
            sqlite3_wal_checkpoint_v2(db.handle(), nullptr, SQLITE_CHECKPOINT_PASSIVE, &logged,
                                      &copied);
            // The log starts over from its beginning only when a write begins with all of it
            // copied; under a steady stream of sales one more has always been committed by
            // then, and the log grows without end. The few pages committed meanwhile are
            // copied between two writes, so the next write starts the log over. The connection
            // is opened again once the lock is held: one kept open while waiting would hold up
            // a replacement of the file's content, which holds that lock.
            db.close();
            if (logged > 0 && copied == logged) {
                std::lock_guard lock(m_writer_lock);
                db = Database::open(m_file);
                sqlite3_wal_checkpoint_v2(db.handle(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr,
                                          nullptr);
            }
        } catch (const SqliteError&) {
            // The next request tries again; the log only grows meanwhile.
        }
    }
}

}  // namespace vendello::backend
