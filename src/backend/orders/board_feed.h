#pragma once

#include <cstdint>

#include "backend/db/service_core.h"
#include "backend/wire/board_records.h"

namespace vendello::backend {

// The board's mode as stored in tv_screen_mode: "orders", or "tasks" for anything else.
std::string board_mode(const std::string& stored);

// What the order board shows, read in one operation: in orders mode the ready and the waiting
// (accepted) orders, each column capped at `limit` on its own, newest number first; in tasks
// mode the active tasks, newest first, capped the same.
BoardOut read_board(ServiceCore& core, std::int64_t limit);

struct BoardBrand {
    std::string brand;
    std::string now;
};
// The board's brand line and the shop's local time, for the other screens facing customers.
BoardBrand read_board_brand(ServiceCore& core);

}  // namespace vendello::backend
