#pragma once

// Records of the sales of a period: GET /api/sales's period and paging parameters and the
// answer of GET /api/sales/summary.

#include <cstdint>
#include <optional>
#include <string>

#include "backend/wire/records.h"

namespace vendello::backend {

// The bounds are local "YYYY-MM-DD HH:MM:SS" moments or bare dates (a bare date_to takes in its
// whole day); both ends inclusive, either may be left out.
struct SalePeriodQuery {
    std::optional<std::string> date_from;
    std::optional<std::string> date_to;

    static constexpr auto fields() {
        return std::tuple{
            field("date_from", &SalePeriodQuery::date_from).chars_at_most(kCodeMaxChars),
            field("date_to", &SalePeriodQuery::date_to).chars_at_most(kCodeMaxChars)};
    }
};

// The next page of GET /api/sales: the sales that follow sale `before_id` in the list's order.
struct SalePageQuery {
    std::optional<std::int64_t> before_id;

    static constexpr auto fields() {
        return std::tuple{field("before_id", &SalePageQuery::before_id)};
    }
};

// The figures of every sale of a period: how many, the sum of their totals, that sum per sale
// (0 without sales) and the sum of their profits.
struct SaleSummaryOut {
    std::int64_t count = 0;
    double revenue = 0;
    double average = 0;
    double profit = 0;

    static constexpr auto fields() {
        return std::tuple{
            field("count", &SaleSummaryOut::count), field("revenue", &SaleSummaryOut::revenue),
            field("average", &SaleSummaryOut::average), field("profit", &SaleSummaryOut::profit)};
    }
};

}  // namespace vendello::backend
