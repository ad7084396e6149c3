#include "backend/db/calendar_periods.h"

#include <cstdio>

#include "backend/wire/errors.h"

namespace vendello::backend {

using namespace std::chrono;

namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

int digits(std::string_view text, std::size_t from, std::size_t count) {
    int value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

bool given(const std::optional<std::string>& value) {
    return value && !value->empty();
}

}  // namespace

std::optional<CalendarDay> parse_iso_day(std::string_view text) {
    if (text.size() < 10) {
        return std::nullopt;
    }
    text = text.substr(0, 10);
    for (std::size_t i = 0; i < 10; ++i) {
        const bool dash = i == 4 || i == 7;
        if (dash ? text[i] != '-' : !is_digit(text[i])) {
            return std::nullopt;
        }
    }
    const year_month_day ymd{year{digits(text, 0, 4)},
                             month{static_cast<unsigned>(digits(text, 5, 2))},
                             day{static_cast<unsigned>(digits(text, 8, 2))}};
    if (!ymd.ok() || ymd.year() < year{1}) {
        return std::nullopt;
    }
    return sys_days{ymd};
}

std::string iso_day(CalendarDay day) {
    const year_month_day ymd{day};
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
    return buf;
}

std::string dotted_day(CalendarDay day) {
    const year_month_day ymd{day};
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02u.%02u.%04d", static_cast<unsigned>(ymd.day()),
                  static_cast<unsigned>(ymd.month()), static_cast<int>(ymd.year()));
    return buf;
}

CalendarDay day_from_clock_text(std::string_view local_today) {
    const auto day = parse_iso_day(local_today);
    if (!day) {
        throw std::runtime_error("unreadable local date: " + std::string(local_today));
    }
    return *day;
}

ReportPeriod parse_report_period(const std::optional<std::string>& date_from,
                                 const std::optional<std::string>& date_to, CalendarDay today) {
    CalendarDay last = today;
    if (given(date_to)) {
        const auto parsed = parse_iso_day(*date_to);
        if (!parsed) {
            throw RuleError("Некорректная дата окончания");
        }
        last = *parsed;
    }
    const year_month_day last_ymd{last};
    CalendarDay first = sys_days{last_ymd.year() / last_ymd.month() / 1};
    if (given(date_from)) {
        const auto parsed = parse_iso_day(*date_from);
        if (!parsed) {
            throw RuleError("Некорректная дата начала");
        }
        first = *parsed;
    }
    if (first > last) {
        throw RuleError("Дата начала позже даты окончания");
    }
    return {iso_day(first), iso_day(last), iso_day(last + days{1}),
            dotted_day(first) + " — " + dotted_day(last)};
}

}  // namespace vendello::backend
