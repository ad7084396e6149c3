#include "backend/reports/stats_buckets.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace vendello::backend {

using namespace std::chrono;

namespace {

constexpr std::array<const char*, 12> kMonthNames = {"Янв", "Фев", "Мар", "Апр", "Май", "Июн",
                                                     "Июл", "Авг", "Сен", "Окт", "Ноя", "Дек"};
// Monday first, as weekday::iso_encoding() counts.
constexpr std::array<const char*, 7> kWeekdayNames = {"Пн", "Вт", "Ср", "Чт", "Пт", "Сб", "Вс"};

// Longest interval: the last day and the 730 days before it.
constexpr int kMaxIntervalSpan = 730;
constexpr int kDailyIntervalLimit = 45;
constexpr int kWeeklyIntervalLimit = 180;

std::string midnight(CalendarDay day) {
    return iso_day(day) + " 00:00:00";
}

std::string two_digits(unsigned value) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02u", value);
    return buf;
}

std::string month_name(const year_month_day& ymd) {
    return kMonthNames[static_cast<unsigned>(ymd.month()) - 1];
}

CalendarDay first_of_month(CalendarDay day) {
    const year_month_day ymd{day};
    return sys_days{ymd.year() / ymd.month() / 1};
}

CalendarDay first_of_next_month(CalendarDay day) {
    const year_month_day ymd{day};
    return sys_days{(ymd.year() / ymd.month() / 1) + months{1}};
}

void add_four_hour_buckets(std::vector<StatsBucket>& out, CalendarDay day) {
    for (unsigned hour = 0; hour < 24; hour += 4) {
        const std::string from = iso_day(day) + " " + two_digits(hour) + ":00:00";
        const std::string to = hour + 4 < 24 ? iso_day(day) + " " + two_digits(hour + 4) + ":00:00"
                                             : midnight(day + days{1});
        out.push_back({two_digits(hour) + ":00", from, to});
    }
}

template <class Label>
void add_day_buckets(std::vector<StatsBucket>& out, CalendarDay first, CalendarDay end,
                     Label label) {
    for (CalendarDay day = first; day < end; day += days{1}) {
        out.push_back({label(day), midnight(day), midnight(day + days{1})});
    }
}

std::string day_month_label(CalendarDay day) {
    const year_month_day ymd{day};
    return two_digits(static_cast<unsigned>(ymd.day())) + "." +
           two_digits(static_cast<unsigned>(ymd.month()));
}

void add_interval_buckets(std::vector<StatsBucket>& out, CalendarDay first, CalendarDay end) {
    const int count = (end - first).count();
    if (count == 1) {
        add_four_hour_buckets(out, first);
    } else if (count <= kDailyIntervalLimit) {
        add_day_buckets(out, first, end, day_month_label);
    } else if (count <= kWeeklyIntervalLimit) {
        for (CalendarDay from = first; from < end; from += days{7}) {
            const CalendarDay to = std::min(from + days{7}, end);
            out.push_back({day_month_label(from), midnight(from), midnight(to)});
        }
    } else {
        for (CalendarDay month = first_of_month(first); month < end;
             month = first_of_next_month(month)) {
            const CalendarDay from = std::max(month, first);
            const CalendarDay to = std::min(first_of_next_month(month), end);
            const year_month_day ymd{month};
            out.push_back({month_name(ymd) + " " + std::to_string(static_cast<int>(ymd.year())),
                           midnight(from), midnight(to)});
        }
    }
}

std::string lower_ascii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

}  // namespace

StatsWindow stats_window(std::string_view period, const std::optional<std::string>& date_from,
                         const std::optional<std::string>& date_to, CalendarDay today) {
    StatsWindow window;
    window.code = lower_ascii(period);
    CalendarDay first = today;
    CalendarDay end = today + days{1};

    if (window.code == "week") {
        first = today - days{6};
        add_day_buckets(window.buckets, first, end, [](CalendarDay day) {
            return std::string(kWeekdayNames[weekday{day}.iso_encoding() - 1]);
        });
    } else if (window.code == "month") {
        first = first_of_month(today);
        end = first_of_next_month(today);
        add_day_buckets(window.buckets, first, end, [](CalendarDay day) {
            return std::to_string(static_cast<unsigned>(year_month_day{day}.day()));
        });
    } else if (window.code == "year") {
        const year_month_day ymd{today};
        first = sys_days{ymd.year() / January / 1};
        end = sys_days{(ymd.year() + years{1}) / January / 1};
        for (CalendarDay month = first; month < end; month = first_of_next_month(month)) {
            window.buckets.push_back({month_name(year_month_day{month}), midnight(month),
                                      midnight(first_of_next_month(month))});
        }
    } else if (window.code == "interval") {
        const auto from = date_from ? parse_iso_day(*date_from) : std::nullopt;
        const auto to = date_to ? parse_iso_day(*date_to) : std::nullopt;
        first = from.value_or(today - days{13});
        CalendarDay last = to.value_or(today);
        if (last < first) {
            std::swap(first, last);
        }
        if ((last - first).count() > kMaxIntervalSpan) {
            first = last - days{kMaxIntervalSpan};
        }
        end = last + days{1};
        add_interval_buckets(window.buckets, first, end);
    } else {
        window.code = "day";
        add_four_hour_buckets(window.buckets, today);
    }
    window.first_day = iso_day(first);
    window.end_day = iso_day(end);
    return window;
}

}  // namespace vendello::backend
