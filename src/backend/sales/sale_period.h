#pragma once

// The period a list or a summary of sales covers. Sales keep their moment as local
// "YYYY-MM-DD HH:MM:SS" text, so the bounds are texts of the same form and the created_at
// indexes find the period's rows directly.

#include <optional>
#include <string>

namespace vendello::backend {

class Statement;

struct SalePeriod {
    // created_at >= from.
    std::optional<std::string> from;
    // created_at <= upto when upto_inclusive, else created_at < upto.
    std::optional<std::string> upto;
    bool upto_inclusive = true;

    // " AND created_at >= ? AND created_at <= ?" for the bounds given.
    std::string sql_condition() const;
    // Binds the bounds of sql_condition() from parameter `index` on; returns the next index.
    int bind(Statement& st, int index) const;
};

// Each bound is a local moment "YYYY-MM-DD HH:MM:SS" ("T" accepted for the blank) or a bare
// date; empty or absent means open. A bare date_from starts at its midnight; a bare date_to
// takes in its whole day. Throws ValidationError (a 422 answer) for any other text.
SalePeriod parse_sale_period(const std::optional<std::string>& date_from,
                             const std::optional<std::string>& date_to);

}  // namespace vendello::backend
