// The write lock goes to its waiters in the order they came, and to one at a time.
#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

#include "backend/db/fair_mutex.h"

using vendello::backend::FairMutex;

TEST(FairMutexTest, WaitersTakeTheLockInTheOrderTheyCame) {
    FairMutex lock;
    std::vector<int> order;
    std::vector<std::thread> waiters;
    lock.lock();
    for (int i = 0; i < 6; ++i) {
        waiters.emplace_back([&, i] {
            std::lock_guard turn(lock);
            order.push_back(i);
        });
        while (lock.waiting() < static_cast<std::size_t>(i + 1)) {
            std::this_thread::yield();
        }
    }
    lock.unlock();
    // The releasing thread asks again at once: it queues behind every waiter.
    lock.lock();
    order.push_back(-1);
    lock.unlock();
    for (std::thread& waiter : waiters) {
        waiter.join();
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5, -1}));
}

TEST(FairMutexTest, HoldersNeverOverlap) {
    FairMutex lock;
    int inside = 0;
    int overlaps = 0;
    long total = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 5000; ++i) {
                std::lock_guard turn(lock);
                overlaps += inside++ != 0;
                ++total;
                --inside;
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(overlaps, 0);
    EXPECT_EQ(total, 8 * 5000);
}
