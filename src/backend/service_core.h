#pragma once

#include <mutex>

#include "backend/clock.h"
#include "backend/errors.h"
#include "backend/sqlite_db.h"

namespace vendello::backend {

// The state every domain service shares: the one connection, the one lock, the clock.
class ServiceCore {
public:
    ServiceCore(Database db, ServiceClock& clock) : m_db(std::move(db)), m_clock(clock) {}

    ServiceClock& clock() { return m_clock; }
    std::mutex& mutex() { return m_mutex; }
    Database& db() { return m_db; }

private:
    Database m_db;
    ServiceClock& m_clock;
    std::mutex m_mutex;
};

// One service operation: holds the service lock from its first statement to its commit or
// rollback, inside one transaction that rolls back unless commit() is reached.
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

    explicit Operation(ServiceCore& core, Kind kind = Kind::write)
        : m_lock(core.mutex()),
          m_core(core),
          m_tx(core.db(),
               kind == Kind::write ? Transaction::Mode::immediate : Transaction::Mode::deferred) {}
    Operation(const Operation&) = delete;
    Operation& operator=(const Operation&) = delete;

    Database& db() { return m_core.db(); }
    ServiceClock& clock() { return m_core.clock(); }
    void commit() { m_tx.commit(); }

private:
    std::unique_lock<std::mutex> m_lock;
    ServiceCore& m_core;
    Transaction m_tx;
};

}  // namespace vendello::backend
