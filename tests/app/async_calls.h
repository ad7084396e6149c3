#pragma once

// For the tests that need API calls on the worker threads (the rest of the desktop tests run
// them on the calling thread): the runner switched over for one test, answers that the test
// holds back until it lets them go, and waiting on the UI thread's events.

#include <QCoreApplication>
#include <QElapsedTimer>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

#include "app/api/call_runner.h"
#include "app/app_test_support.h"

namespace vendello::test {

// Handles events until `done` holds or the time is up; returns `done()`.
inline bool wait_until(const std::function<bool()>& done, int timeout_ms = 5000) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < timeout_ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return done();
}

// Server handlers wait here until the test opens it (or ten seconds pass, so a failing test
// cannot hang the server's shutdown).
class HeldAnswers {
public:
    void wait() {
        std::unique_lock lock(m_mutex);
        ++m_waiting;
        m_changed.notify_all();
        m_changed.wait_for(lock, std::chrono::seconds(10), [this] { return m_open; });
    }
    void open() {
        std::lock_guard lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }
    // True once `count` handlers are waiting.
    bool waiting(int count) {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(5),
                                  [&] { return m_waiting >= count; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_waiting = 0;
    bool m_open = false;
};

// Calls go to the worker threads for the length of the test; every call is answered or dropped
// before the next test begins.
class AsyncCallTest : public AppTest {
protected:
    AsyncCallTest() { app::call_runner().set_synchronous(false); }
    ~AsyncCallTest() override {
        app::call_runner().wait_for_calls();
        app::call_runner().set_synchronous(true);
    }
};

}  // namespace vendello::test
