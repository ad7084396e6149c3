#pragma once

// How the screen rows are timed: a step is run, the event loop is turned until every call is
// answered and painted, and the watchdog's longest stall in the step's phase is read. Each group
// of screens numbers its phases from its own base, so the groups never share a phase.

#include <QWidget>

#include <functional>
#include <string>

#include "desktop_bench_support.h"

namespace vendello::bench {

// Phase 0 is the idle time between rows.
constexpr int kIdlePhase = 0;

// Runs the event loop until every call is answered and what it changed is painted.
void settle();

struct Row {
    double ms = 0;
    double stall = 0;
};

// Times `step` until settled; the stall is the longest held turn meanwhile.
Row timed(UiWatchdog& watchdog, int phase, const std::function<void()>& step);

std::string stall_text(const Row& row);

template <class W>
W* find_named(QWidget& root, const QString& accessible_name) {
    for (W* widget : root.findChildren<W*>()) {
        if (widget->accessibleName() == accessible_name && widget->isVisible()) {
            return widget;
        }
    }
    fail("no visible widget named " + accessible_name.toStdString());
}

}  // namespace vendello::bench
