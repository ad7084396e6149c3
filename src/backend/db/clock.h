#pragma once

#include <ctime>
#include <mutex>
#include <optional>
#include <string>

namespace vendello::backend {

// The one source of "now" for the service. Tests fix it to a moment so that month ends,
// pay days and report periods are checked on known dates, never on today.
class ServiceClock {
public:
    // Fixes the clock to a local wall-clock moment "YYYY-MM-DD HH:MM:SS".
    void set_fixed_local(const std::string& local_timestamp);
    void set_fixed(std::time_t moment);
    void clear_fixed();

    std::time_t now() const;
    // "YYYY-MM-DD HH:MM:SS" in local time: the one clock of every stored moment.
    std::string local_now() const;
    // "YYYY-MM-DD" of the local calendar.
    std::string local_today() const;
    // "YYYY-MM-DDTHH:MM:SS", local time.
    std::string local_iso() const;

private:
    mutable std::mutex m_mutex;
    std::optional<std::time_t> m_fixed;
};

// Formats a moment as "YYYY-MM-DD HH:MM:SS" in local time.
std::string format_local(std::time_t moment, const char* pattern = "%Y-%m-%d %H:%M:%S");
// Reads "YYYY-MM-DD HH:MM:SS" (or "YYYY-MM-DD") as local time; nothing when malformed.
std::optional<std::time_t> parse_local(const std::string& text);

}  // namespace vendello::backend
