#pragma once

// What each till's customer display shows, as the till last published it. Kept in memory only:
// a receipt being rung up is nobody's record, and a restart simply shows the displays idle.

#include <cstdint>
#include <map>
#include <mutex>

#include "backend/db/service_core.h"
#include "backend/wire/display_records.h"

namespace vendello::backend {

// A receipt longer than this is shown by its last lines, the ones just scanned.
inline constexpr std::size_t kMaxDisplayLines = 60;

class TillDisplays {
public:
    // Refuses (RuleError) a till outside 1..kMaxTills or an unknown state; keeps only the last
    // kMaxDisplayLines lines.
    void publish(std::int64_t till, DisplayReceipt receipt);
    // An idle display for a till that published nothing yet.
    DisplayReceipt current(std::int64_t till) const;

private:
    mutable std::mutex m_mutex;
    std::map<std::int64_t, DisplayReceipt> m_displays;
};

// The till's display with the shop's name and local time.
DisplayOut read_display(ServiceCore& core, const TillDisplays& displays, std::int64_t till);

}  // namespace vendello::backend
