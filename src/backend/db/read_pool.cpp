#include "backend/db/read_pool.h"

#include <utility>

namespace vendello::backend {

ReadLease::ReadLease(ReadLease&& other) noexcept
    : m_pool(std::exchange(other.m_pool, nullptr)), m_db(std::move(other.m_db)) {}

ReadLease& ReadLease::operator=(ReadLease&& other) noexcept {
    if (this != &other) {
        give_back();
        m_pool = std::exchange(other.m_pool, nullptr);
        m_db = std::move(other.m_db);
    }
    return *this;
}

ReadLease::~ReadLease() {
    give_back();
}

void ReadLease::give_back() {
    if (m_pool) {
        std::exchange(m_pool, nullptr)->release(std::move(m_db));
    }
}

ReadPool::ReadPool(std::filesystem::path file, std::size_t limit)
    : m_file(std::move(file)), m_limit(limit == 0 ? 1 : limit) {}

ReadLease ReadPool::acquire() {
    std::unique_lock lock(m_mutex);
    m_returned.wait(lock, [this] { return !m_idle.empty() || m_open < m_limit; });
    if (!m_idle.empty()) {
        Database db = std::move(m_idle.back());
        m_idle.pop_back();
        return ReadLease(this, std::move(db));
    }
    ++m_open;
    lock.unlock();
    try {
        Database db = Database::open(m_file);
        // A read operation that tried to write would fail here instead of writing outside
        // the writer's lock.
        db.exec("PRAGMA query_only = 1");
        return ReadLease(this, std::move(db));
    } catch (...) {
        lock.lock();
        --m_open;
        m_returned.notify_one();
        throw;
    }
}

void ReadPool::release(Database db) {
    std::lock_guard lock(m_mutex);
    if (db.in_transaction()) {
        // A lease never comes back inside a transaction; if it does, it is not reused.
        --m_open;
    } else {
        m_idle.push_back(std::move(db));
    }
    m_returned.notify_one();
}

void ReadPool::clear() {
    std::vector<Database> closing;
    std::lock_guard lock(m_mutex);
    m_open -= m_idle.size();
    closing.swap(m_idle);
    m_returned.notify_all();
}

}  // namespace vendello::backend
