#include "backend/sales/sale_period.h"

#include <chrono>

#include "backend/db/calendar_periods.h"
#include "backend/db/sqlite_db.h"
#include "backend/wire/records.h"

namespace vendello::backend {

namespace {

bool two_digits_below(std::string_view text, std::size_t at, int limit) {
    const char hi = text[at];
    const char lo = text[at + 1];
    if (hi < '0' || hi > '9' || lo < '0' || lo > '9') {
        return false;
    }
    return (hi - '0') * 10 + (lo - '0') < limit;
}

// "HH:MM:SS" at `at`.
bool is_clock_time(std::string_view text, std::size_t at) {
    return text[at + 2] == ':' && text[at + 5] == ':' && two_digits_below(text, at, 24) &&
           two_digits_below(text, at + 3, 60) && two_digits_below(text, at + 6, 60);
}

struct Bound {
    std::string text;
    bool bare_date = false;
};

std::optional<Bound> read_bound(const std::optional<std::string>& value, const char* name) {
    if (!value || value->empty()) {
        return std::nullopt;
    }
    const std::string& text = *value;
    if (parse_iso_day(text)) {
        if (text.size() == 10) {
            return Bound{text, true};
        }
        if (text.size() == 19 && (text[10] == ' ' || text[10] == 'T') && is_clock_time(text, 11)) {
            std::string moment = text;
            moment[10] = ' ';
            return Bound{moment, false};
        }
    }
    throw ValidationError(
        {{json::array({"query", name}),
          "Input should be a date YYYY-MM-DD or a moment YYYY-MM-DD HH:MM:SS", "value_error"}});
}

}  // namespace

std::string SalePeriod::sql_condition() const {
    std::string sql;
    if (from) {
        sql += " AND created_at >= ?";
    }
    if (upto) {
        sql += upto_inclusive ? " AND created_at <= ?" : " AND created_at < ?";
    }
    return sql;
}

int SalePeriod::bind(Statement& st, int index) const {
    if (from) {
        st.bind(index++, *from);
    }
    if (upto) {
        st.bind(index++, *upto);
    }
    return index;
}

SalePeriod parse_sale_period(const std::optional<std::string>& date_from,
                             const std::optional<std::string>& date_to) {
    SalePeriod period;
    if (const auto from = read_bound(date_from, "date_from")) {
        period.from = from->text;
    }
    if (const auto to = read_bound(date_to, "date_to")) {
        if (to->bare_date) {
            // Every text of that day sorts below the next day's date alone.
            period.upto = iso_day(*parse_iso_day(to->text) + std::chrono::days{1});
            period.upto_inclusive = false;
        } else {
            period.upto = to->text;
        }
    }
    return period;
}

}  // namespace vendello::backend
