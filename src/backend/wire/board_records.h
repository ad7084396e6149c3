#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backend/wire/records.h"

namespace vendello::backend {

// GET /api/board: at most `limit` rows in each column.
struct BoardQuery {
    std::int64_t limit = 12;

    static constexpr auto fields() {
        return std::tuple{field("limit", &BoardQuery::limit).at_least(1).at_most(50)};
    }
};

// One kiosk order on the board. `changed_at` is the moment of its last status change, so a
// board can tell a change from an order that only came back into its column.
struct BoardOrderOut {
    std::int64_t number = 0;
    std::string status;
    std::string status_label;
    double total = 0;
    std::string items_summary;
    std::string changed_at;

    static constexpr auto fields() {
        return std::tuple{field("number", &BoardOrderOut::number),
                          field("status", &BoardOrderOut::status),
                          field("status_label", &BoardOrderOut::status_label),
                          field("total", &BoardOrderOut::total),
                          field("items_summary", &BoardOrderOut::items_summary),
                          field("changed_at", &BoardOrderOut::changed_at)};
    }
};

struct BoardTaskOut {
    std::int64_t number = 0;
    std::string title;
    std::string status;
    std::string status_label;
    std::optional<std::string> performer;
    std::optional<std::string> client_name;

    static constexpr auto fields() {
        return std::tuple{field("number", &BoardTaskOut::number),
                          field("title", &BoardTaskOut::title),
                          field("status", &BoardTaskOut::status),
                          field("status_label", &BoardTaskOut::status_label),
                          field("performer", &BoardTaskOut::performer),
                          field("client_name", &BoardTaskOut::client_name)};
    }
};

// What the board shows, in one answer: only the lists of its mode are filled; the totals count
// every row of a column, shown or not.
struct BoardOut {
    std::string mode;
    std::string brand;
    // The shop's local time, for boards whose own clock is not set (a smart TV).
    std::string now;
    std::vector<BoardOrderOut> ready;
    std::vector<BoardOrderOut> waiting;
    std::int64_t ready_total = 0;
    std::int64_t waiting_total = 0;
    std::vector<BoardTaskOut> tasks;
    std::int64_t tasks_total = 0;

    static constexpr auto fields() {
        return std::tuple{field("mode", &BoardOut::mode),
                          field("brand", &BoardOut::brand),
                          field("now", &BoardOut::now),
                          field("ready", &BoardOut::ready),
                          field("waiting", &BoardOut::waiting),
                          field("ready_total", &BoardOut::ready_total),
                          field("waiting_total", &BoardOut::waiting_total),
                          field("tasks", &BoardOut::tasks),
                          field("tasks_total", &BoardOut::tasks_total)};
    }
};

// The board's read-only token, for the web board's address.
struct BoardTokenOut {
    std::string token;

    static constexpr auto fields() { return std::tuple{field("token", &BoardTokenOut::token)}; }
};

}  // namespace vendello::backend
