#pragma once

// Calendar dates of the local calendar (no time zone: the service's clock gives today's date
// as text) and the period of the reports.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace vendello::backend {

using CalendarDay = std::chrono::sys_days;

// The first ten characters read strictly as YYYY-MM-DD of a real calendar day.
std::optional<CalendarDay> parse_iso_day(std::string_view text);
// "YYYY-MM-DD".
std::string iso_day(CalendarDay day);
// "DD.MM.YYYY".
std::string dotted_day(CalendarDay day);
// Today of the local calendar from "YYYY-MM-DD…" text (the clock's local_today()).
CalendarDay day_from_clock_text(std::string_view local_today);

// A report period: both days inclusive. Stored timestamps fall in it when their text is in
// [first, after_last), which holds exactly the texts whose date part lies in the period and
// lets the created_at indexes do the work.
struct ReportPeriod {
    std::string first;       // YYYY-MM-DD
    std::string last;        // YYYY-MM-DD
    std::string after_last;  // YYYY-MM-DD of the day after the last one
    std::string text;        // "DD.MM.YYYY — DD.MM.YYYY"
};

// End = date_to (else today), start = date_from (else the 1st of the end's month). Empty
// values count as not given. Throws RuleError with the user's message on a bad date or a
// start after the end.
ReportPeriod parse_report_period(const std::optional<std::string>& date_from,
                                 const std::optional<std::string>& date_to, CalendarDay today);

}  // namespace vendello::backend
