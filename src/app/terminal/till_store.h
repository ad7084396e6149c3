#pragma once

// The current receipt and the receipts put aside, kept in a small file in the per-user
// application directory so that neither is lost to a restart or a crash.

#include <QDateTime>

#include <filesystem>
#include <vector>

#include "app/terminal/receipt.h"

namespace vendello::app {

struct PausedReceipt {
    Receipt receipt;
    QDateTime paused_at;
};

struct TillState {
    Receipt current;
    std::vector<PausedReceipt> paused;
};

// till.json beside app_config.json.
std::filesystem::path till_state_path();

// Written whole through a temporary file and a rename; errors propagate.
void save_till_state(const TillState& state, const std::filesystem::path& path = till_state_path());
// An empty state when the file is missing or unreadable; lines that cannot be read are skipped.
TillState load_till_state(const std::filesystem::path& path = till_state_path());

// Marks the goods lines whose product is no longer in `catalogue`; jobs and dishes are not
// in the product list and are left as they are.
void mark_unavailable(TillState& state, const std::vector<Product>& catalogue);

}  // namespace vendello::app
