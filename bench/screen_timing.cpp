#include "screen_timing.h"

#include <QCoreApplication>

#include "app/api/call_runner.h"

namespace vendello::bench {

void settle() {
    for (int quiet = 0; quiet < 3;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        quiet = app::call_runner().calls_out() == 0 ? quiet + 1 : 0;
    }
}

Row timed(UiWatchdog& watchdog, int phase, const std::function<void()>& step) {
    watchdog.enter(phase);
    const auto started = Clock::now();
    step();
    settle();
    Row row;
    row.ms = ms_between(started, Clock::now());
    watchdog.enter(kIdlePhase);
    row.stall = watchdog.longest(phase);
    return row;
}

std::string stall_text(const Row& row) {
    return format(", longest stall %.0f ms", row.stall);
}

}  // namespace vendello::bench
