#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>

#include "backend/db/clock.h"
#include "backend/db/fair_mutex.h"
#include "backend/db/read_pool.h"
#include "backend/db/sqlite_db.h"
#include "backend/db/wal_checkpointer.h"
#include "backend/wire/errors.h"

struct sqlite3_context;
struct sqlite3_value;

namespace vendello::backend {

// The state every domain service shares: the one writing connection and its lock, the
// read connections beside it, the clock.
class ServiceCore {
public:
    ServiceCore(Database db, ServiceClock& clock);

    ServiceClock& clock() { return m_clock; }
    // Held by every write, from its first statement to its commit.
    FairMutex& mutex() { return m_mutex; }
    Database& db() { return m_db; }

    // Reads on a file database run on pooled connections; an in-memory database has only
    // the one connection, and its reads take the write lock.
    ReadPool* read_pool() { return m_read_pool.get(); }
    // Shared by every pooled read; taken alone (with the write lock) while the file's whole
    // content is replaced, so no read sees it half-copied.
    std::shared_mutex& content_mutex() { return m_content_mutex; }

    // Grows when a product's name, article or barcode is written through the writing
    // connection, again once that write is committed, and when the whole content is replaced.
    // Memory kept over those texts is current while this number is unchanged. Nothing when
    // the connection could not be watched.
    std::optional<std::uint64_t> catalog_version() const;
    // Also gives the content a new epoch.
    void catalog_replaced();

    // Names the file's content as this service has known it: new for every service and each
    // time the whole content is replaced, so that a version of the product list given out by an
    // earlier process, or over other content, is never taken for one of the present content.
    std::uint64_t content_epoch() const { return m_content_epoch.load(); }

private:
    static void on_catalog_text_written(sqlite3_context* ctx, int argc, sqlite3_value** argv);
    static int on_commit_written(void* core, sqlite3* db, const char* name, int pages);
    bool watch_catalog();

    Database m_db;
    ServiceClock& m_clock;
    FairMutex m_mutex;
    std::shared_mutex m_content_mutex;
    std::unique_ptr<ReadPool> m_read_pool;
    std::unique_ptr<WalCheckpointer> m_checkpointer;
    std::atomic<std::uint64_t> m_catalog_version{1};
    std::atomic<std::uint64_t> m_content_epoch;
    std::atomic<bool> m_catalog_pending{false};
    bool m_catalog_watched = false;
};

// One service operation inside one transaction that rolls back unless commit() is reached.
// A write holds the service lock from its first statement to its commit or rollback; a read
// takes a pooled connection and sees one consistent snapshot without taking that lock.
//
//     Foo FooService::create_foo(const FooCreate& in) {
//         Operation op(m_core);
//         auto out = create_foo_in(op, in);   // validate, then write
//         op.commit();
//         return out;
//     }
//
// Work that other domains reuse inside their own operation takes `Operation&` (the proof
// that the lock is held) and never commits: the outer operation commits once.
class Operation {
public:
    enum class Kind { write, read };

    explicit Operation(ServiceCore& core, Kind kind = Kind::write);
    Operation(const Operation&) = delete;
    Operation& operator=(const Operation&) = delete;

    Database& db() { return m_db; }
    ServiceClock& clock() { return m_core.clock(); }
    void commit() { m_tx.commit(); }

private:
    ServiceCore& m_core;
    bool m_pooled;
    std::shared_lock<std::shared_mutex> m_content;
    std::unique_lock<FairMutex> m_lock;
    ReadLease m_lease;
    Database& m_db;
    Transaction m_tx;
};

}  // namespace vendello::backend
