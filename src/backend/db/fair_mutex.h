#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>

namespace vendello::backend {

// A lock handed to its waiters in the order they came. Twelve tills asking for the writer at
// once would, under a plain mutex, let the ones that happen to be running take it again and
// again while one that was put to sleep waits for a second or more.
class FairMutex {
public:
    FairMutex() = default;
    FairMutex(const FairMutex&) = delete;
    FairMutex& operator=(const FairMutex&) = delete;

    void lock();
    void unlock();
    // How many are waiting for it now.
    std::size_t waiting();

private:
    struct Waiter {
        std::condition_variable turn;
        bool granted = false;
    };

    std::mutex m_mutex;
    bool m_held = false;
    std::deque<Waiter*> m_waiters;
};

}  // namespace vendello::backend
