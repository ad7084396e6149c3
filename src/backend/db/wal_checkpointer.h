#pragma once

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <stop_token>
#include <thread>

#include "backend/db/fair_mutex.h"

namespace vendello::backend {

// Copies the write-ahead log back into the file on a thread of its own, with a connection of
// its own. A commit that finds the log long only asks for it: after a long report has held
// its snapshot the copy can take half a second, which no sale should wait for.
class WalCheckpointer {
public:
    // `writer_lock` is the lock every write holds; the last short copy is made under it.
    WalCheckpointer(std::filesystem::path file, FairMutex& writer_lock);
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    // Returns at once; requests made while one copy runs are served by one more copy.
    void request();

private:
    void run(const std::stop_token& stop);

    std::filesystem::path m_file;
    FairMutex& m_writer_lock;
    std::mutex m_mutex;
    std::condition_variable_any m_wanted;
    bool m_pending = false;
    std::jthread m_thread;  // last: it stops and joins before the rest goes
};

}  // namespace vendello::backend
