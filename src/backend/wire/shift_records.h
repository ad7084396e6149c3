#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backend/wire/records.h"
#include "backend/wire/sales_records.h"

namespace vendello::backend {

struct ShiftOut {
    std::int64_t id = 0;
    std::string opened_at;
    std::optional<std::string> closed_at;
    std::string opened_by;
    std::string status;
    std::int64_t sales_count = 0;
    double sales_total = 0;
    double cash_total = 0;
    double credit_total = 0;
    std::int64_t returns_count = 0;
    double returns_total = 0;
    double profit = 0;
    std::int64_t duration_sec = 0;

    static constexpr auto fields() {
        return std::tuple{field("id", &ShiftOut::id),
                          field("opened_at", &ShiftOut::opened_at),
                          field("closed_at", &ShiftOut::closed_at),
                          field("opened_by", &ShiftOut::opened_by),
                          field("status", &ShiftOut::status),
                          field("sales_count", &ShiftOut::sales_count),
                          field("sales_total", &ShiftOut::sales_total),
                          field("cash_total", &ShiftOut::cash_total),
                          field("credit_total", &ShiftOut::credit_total),
                          field("returns_count", &ShiftOut::returns_count),
                          field("returns_total", &ShiftOut::returns_total),
                          field("profit", &ShiftOut::profit),
                          field("duration_sec", &ShiftOut::duration_sec)};
    }
};

struct ShiftDetailOut {
    std::int64_t id = 0;
    std::string opened_at;
    std::optional<std::string> closed_at;
    std::string opened_by;
    std::string status;
    std::int64_t sales_count = 0;
    double sales_total = 0;
    double cash_total = 0;
    double credit_total = 0;
    std::int64_t returns_count = 0;
    double returns_total = 0;
    double profit = 0;
    std::int64_t duration_sec = 0;
    std::vector<SaleOut> sales;

    ShiftDetailOut() = default;
    explicit ShiftDetailOut(const ShiftOut& s)
        : id(s.id),
          opened_at(s.opened_at),
          closed_at(s.closed_at),
          opened_by(s.opened_by),
          status(s.status),
          sales_count(s.sales_count),
          sales_total(s.sales_total),
          cash_total(s.cash_total),
          credit_total(s.credit_total),
          returns_count(s.returns_count),
          returns_total(s.returns_total),
          profit(s.profit),
          duration_sec(s.duration_sec) {}

    static constexpr auto fields() {
        return std::tuple{field("id", &ShiftDetailOut::id),
                          field("opened_at", &ShiftDetailOut::opened_at),
                          field("closed_at", &ShiftDetailOut::closed_at),
                          field("opened_by", &ShiftDetailOut::opened_by),
                          field("status", &ShiftDetailOut::status),
                          field("sales_count", &ShiftDetailOut::sales_count),
                          field("sales_total", &ShiftDetailOut::sales_total),
                          field("cash_total", &ShiftDetailOut::cash_total),
                          field("credit_total", &ShiftDetailOut::credit_total),
                          field("returns_count", &ShiftDetailOut::returns_count),
                          field("returns_total", &ShiftDetailOut::returns_total),
                          field("profit", &ShiftDetailOut::profit),
                          field("duration_sec", &ShiftDetailOut::duration_sec),
                          field("sales", &ShiftDetailOut::sales)};
    }
};

// Query of GET /api/shifts; the route refuses a limit outside 1..500. `before_id` pages back
// through older shifts: only ids below it.
struct ShiftListQuery {
    std::int64_t limit = 100;
    std::optional<std::string> status;
    std::optional<std::int64_t> before_id;

    static constexpr auto fields() {
        return std::tuple{field("limit", &ShiftListQuery::limit).at_least(1).at_most(500),
                          field("status", &ShiftListQuery::status).chars_at_most(kCodeMaxChars),
                          field("before_id", &ShiftListQuery::before_id)};
    }
};

}  // namespace vendello::backend
