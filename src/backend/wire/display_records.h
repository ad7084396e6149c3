#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "backend/wire/field_limits.h"
#include "backend/wire/records.h"

namespace vendello::backend {

// Tills are numbered from 1; the cap keeps a stray caller from growing the main PC's memory.
inline constexpr std::int64_t kMaxTills = 99;

// One line as the buyer sees it: nothing but what the printed receipt shows.
struct DisplayLine {
    std::string name;
    double qty = 0;
    double price = 0;
    double total = 0;

    static constexpr auto fields() {
        return std::tuple{field("name", &DisplayLine::name).required().chars_at_most(kNameMaxChars),
                          field("qty", &DisplayLine::qty).quantity(),
                          field("price", &DisplayLine::price), field("total", &DisplayLine::total)};
    }
};

// What a till's customer display shows: `state` is "idle", "receipt" or "thanks" (a sale of
// `to_pay` has just gone through).
struct DisplayReceipt {
    std::string state = "idle";
    std::vector<DisplayLine> lines;
    double goods_total = 0;
    double discount = 0;
    double to_pay = 0;
    double received = 0;
    double change = 0;

    static constexpr auto fields() {
        return std::tuple{field("state", &DisplayReceipt::state).chars_at_most(16),
                          field("lines", &DisplayReceipt::lines),
                          field("goods_total", &DisplayReceipt::goods_total),
                          field("discount", &DisplayReceipt::discount),
                          field("to_pay", &DisplayReceipt::to_pay),
                          field("received", &DisplayReceipt::received),
                          field("change", &DisplayReceipt::change)};
    }
};

// GET /api/display/{till}: the till's display with the shop's name and local time.
struct DisplayOut {
    std::int64_t till = 0;
    std::string brand;
    std::string now;
    DisplayReceipt display;

    static constexpr auto fields() {
        return std::tuple{field("till", &DisplayOut::till), field("brand", &DisplayOut::brand),
                          field("now", &DisplayOut::now), field("display", &DisplayOut::display)};
    }
};

}  // namespace vendello::backend
