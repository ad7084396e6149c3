#include "backend/db/fair_mutex.h"

namespace vendello::backend {

void FairMutex::lock() {
    std::unique_lock lock(m_mutex);
    if (!m_held) {
        m_held = true;
        return;
    }
    Waiter waiter;
    m_waiters.push_back(&waiter);
    waiter.turn.wait(lock, [&] { return waiter.granted; });
}

void FairMutex::unlock() {
    std::lock_guard lock(m_mutex);
    if (m_waiters.empty()) {
        m_held = false;
        return;
    }
    // Handed straight to the first waiter: nobody arriving meanwhile can take it first.
    Waiter* next = m_waiters.front();
    m_waiters.pop_front();
    next->granted = true;
    next->turn.notify_one();
}

std::size_t FairMutex::waiting() {
    std::lock_guard lock(m_mutex);
    return m_waiters.size();
}

}  // namespace vendello::backend
