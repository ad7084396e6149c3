#include "backend/db/clock.h"

#include <cstdio>
#include <stdexcept>

namespace vendello::backend {

std::string format_local(std::time_t moment, const char* pattern) {
    std::tm tm{};
    localtime_r(&moment, &tm);
    char buf[64];
    const std::size_t n = std::strftime(buf, sizeof buf, pattern, &tm);
    return std::string(buf, n);
}

std::optional<std::time_t> parse_local(const std::string& text) {
    std::tm tm{};
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    char tail = 0;
    const int n = std::sscanf(text.c_str(), "%4d-%2d-%2d%*[ T]%2d:%2d:%2d%c", &year, &month, &day,
                              &hour, &minute, &second, &tail);
    if (n == 3 && text.size() == 10) {
        hour = minute = second = 0;
    } else if (n != 6) {
        return std::nullopt;
    }
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60) {
        return std::nullopt;
    }
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

void ServiceClock::set_fixed_local(const std::string& local_timestamp) {
    const auto moment = parse_local(local_timestamp);
    if (!moment) {
        throw std::invalid_argument("bad timestamp: " + local_timestamp);
    }
    set_fixed(*moment);
}

void ServiceClock::set_fixed(std::time_t moment) {
    std::lock_guard lock(m_mutex);
    m_fixed = moment;
}

void ServiceClock::clear_fixed() {
    std::lock_guard lock(m_mutex);
    m_fixed.reset();
}

std::time_t ServiceClock::now() const {
    std::lock_guard lock(m_mutex);
    return m_fixed ? *m_fixed : std::time(nullptr);
}

std::string ServiceClock::local_now() const {
    return format_local(now());
}
std::string ServiceClock::local_today() const {
    return format_local(now(), "%Y-%m-%d");
}
std::string ServiceClock::local_iso() const {
    return format_local(now(), "%Y-%m-%dT%H:%M:%S");
}

}  // namespace vendello::backend
