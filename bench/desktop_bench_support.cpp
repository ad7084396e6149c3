#include "desktop_bench_support.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "backend/config/storage.h"
#include "backend/data/database_file.h"
#include "backend/db/sqlite_db.h"

namespace vendello::bench {

namespace fs = std::filesystem;

DesktopOptions parse_desktop_options(int argc, char** argv, const char* program) {
    DesktopOptions options;
    // Options are read in pairs, so a final --work without a value is not read and the check below
    // reports it.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        if (key == "--db") {
            options.database = argv[i + 1];
        } else if (key == "--work") {
            options.work = argv[i + 1];
        } else {
            fail("unknown option " + key);
        }
    }
    if (options.database.empty() || options.work.empty()) {
        fail(std::string("usage: ") + program + " --db LARGE_SHOP.sqlite3 --work DIR");
    }
    return options;
}

fs::path prepare_shop_copy(const DesktopOptions& options) {
    // Everything under the work directory is deleted here, and copy_file would throw if the target
    // still existed.
    fs::remove_all(options.work);
    fs::create_directories(options.work / "Vendello");
    const fs::path copy = options.work / "Vendello" / "vendello.sqlite3";
    fs::copy_file(options.database, copy);
    // What is measured is an ordinary start: the copy is brought to the current schema first,
    // as the first start after an update does once.
    {
        auto db = backend::Database::open(copy);
        backend::init_db(db);
    }
    setenv("XDG_DATA_HOME", options.work.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return copy;
}

double ms_between(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

void progress(const char* step, double ms) {
    std::fprintf(stderr, "  %-40s %10.1f ms\n", step, ms);
}

double memory_mib(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0) {
            // stod skips the blanks and stops at the unit, so "VmRSS:   2048 kB" gives 2.0. The
            // field must include the colon, because stod throws on text starting with one.
            return std::stod(line.substr(std::strlen(field))) / 1024.0;
        }
    }
    return 0;
}

std::string format(const char* pattern, double value) {
    char text[256];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

void UiWatchdog::start() {
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { beat(); });
    m_last = Clock::now();
    m_timer.start(5);
}

void UiWatchdog::enter(int phase) {
    // Closes the running gap under the old phase before the switch.
    beat();
    m_phase = phase;
    m_last = Clock::now();
}

void UiWatchdog::beat() {
    const auto now = Clock::now();
    double& longest = m_longest.at(static_cast<std::size_t>(m_phase));
    longest = std::max(longest, ms_between(m_last, now));
    m_last = now;
}

void Targets::check(bool met, const std::string& text) {
    // One miss keeps the flag false for good.
    all_met = all_met && met;
    std::printf("%s%s\n", met ? "  met   " : "  MISSED ", text.c_str());
}

void Targets::note(const std::string& text) {
    std::printf("  (info) %s\n", text.c_str());
}

}  // namespace vendello::bench
