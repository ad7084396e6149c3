#include "backend/money/journal_period.h"

#include <algorithm>

#include "backend/db/calendar_periods.h"
#include "backend/db/clock.h"
#include "backend/wire/records.h"

namespace vendello::backend {

namespace {

bool digits(std::string_view text, std::size_t at, std::size_t count) {
    return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(at),
                       text.begin() + static_cast<std::ptrdiff_t>(at + count),
                       [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<std::string> read_bound(const std::optional<std::string>& value, const char* name,
                                      const char* bare_time) {
    if (!value || value->empty()) {
        return std::nullopt;
    }
    std::string text = *value;
    if (parse_iso_day(text)) {
        if (text.size() == 10) {
            return text + " " + bare_time;
        }
        if (text.size() == 19 && (text[10] == ' ' || text[10] == 'T') && digits(text, 11, 2) &&
            text[13] == ':' && digits(text, 14, 2) && text[16] == ':' && digits(text, 17, 2) &&
            parse_local(text.substr(0, 10) + " " + text.substr(11))) {
            text[10] = ' ';
            return text;
        }
    }
    throw ValidationError(
        {{json::array({"query", name}),
          "Input should be a date YYYY-MM-DD or a moment YYYY-MM-DD HH:MM:SS", "value_error"}});
}

}  // namespace

JournalPeriod parse_journal_period(const std::optional<std::string>& date_from,
                                   const std::optional<std::string>& date_to) {
    return {read_bound(date_from, "date_from", "00:00:00"),
            read_bound(date_to, "date_to", "23:59:59")};
}

std::string journal_period_sql(const JournalPeriod& period, std::vector<SqlValue>& params) {
    std::string sql;
    if (period.from) {
        sql += " AND o.created_at >= ?";
        params.emplace_back(*period.from);
    }
    if (period.upto) {
        sql += " AND o.created_at <= ?";
        params.emplace_back(*period.upto);
    }
    return sql;
}

}  // namespace vendello::backend
