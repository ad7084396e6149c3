#pragma once

#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <mutex>
#include <vector>

#include "backend/db/sqlite_db.h"

namespace vendello::backend {

class ReadPool;

// A read connection borrowed from the pool; it goes back when the lease ends.
class ReadLease {
public:
    ReadLease() = default;
    ReadLease(ReadPool* pool, Database db) : m_pool(pool), m_db(std::move(db)) {}
    ReadLease(ReadLease&& other) noexcept;
    ReadLease& operator=(ReadLease&& other) noexcept;
    ReadLease(const ReadLease&) = delete;
    ReadLease& operator=(const ReadLease&) = delete;
    ~ReadLease();

    Database& db() { return m_db; }

private:
    void give_back();

    ReadPool* m_pool = nullptr;
    Database m_db;
};

// Query-only connections to the working file. In WAL mode each read runs on its own
// snapshot beside the one writer, so a long report or search never holds up a sale.
// At most `limit` connections are open; a reader beyond that waits for one to come back.
class ReadPool {
public:
    ReadPool(std::filesystem::path file, std::size_t limit);
    ReadPool(const ReadPool&) = delete;
    ReadPool& operator=(const ReadPool&) = delete;

    ReadLease acquire();
    // Closes the idle connections, so the next reads open the file afresh (after its content
    // was replaced underneath them).
    void clear();

private:
    friend class ReadLease;
    void release(Database db);

    std::filesystem::path m_file;
    std::size_t m_limit;
    std::mutex m_mutex;
    std::condition_variable m_returned;
    std::vector<Database> m_idle;
    std::size_t m_open = 0;
};

}  // namespace vendello::backend
