#pragma once

// What the benches of the desktop share: their options, a fresh copy of the large shop, the
// watchdog of the UI event loop and the printed targets.

#include <QTimer>

#include <array>
#include <filesystem>
#include <string>

#include "bench_support.h"

namespace vendello::bench {

struct DesktopOptions {
    std::filesystem::path database;
    std::filesystem::path work;
};

// --db LARGE_SHOP.sqlite3 --work DIR; fails on anything else.
DesktopOptions parse_desktop_options(int argc, char** argv, const char* program);

// A fresh copy of the large shop as the database of a private data directory under `work`
// (XDG_DATA_HOME is set to it), brought to the current schema; the generated file is never
// changed. Returns the copy's path.
std::filesystem::path prepare_shop_copy(const DesktopOptions& options);

double ms_between(Clock::time_point from, Clock::time_point to);

// Steps print as they come, so a slow one shows where it is.
void progress(const char* step, double ms);

// VmHWM or VmRSS of this process, in MiB.
double memory_mib(const char* field);

std::string format(const char* pattern, double value);

// A timer on the UI thread beats every few milliseconds; the gap between two beats is how long
// the event loop was held. Each gap counts for the phase in which it ends; a phase begins with
// a fresh beat.
class UiWatchdog {
public:
    static constexpr int kPhases = 1024;

    void start();
    void enter(int phase);
    double longest(int phase) const { return m_longest.at(static_cast<std::size_t>(phase)); }

private:
    void beat();

    QTimer m_timer;
    int m_phase = 0;
    Clock::time_point m_last;
    std::array<double, kPhases> m_longest{};
};

struct Targets {
    bool all_met = true;
    void check(bool met, const std::string& text);
    void note(const std::string& text);
};

}  // namespace vendello::bench
