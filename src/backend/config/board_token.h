#pragma once

// The web board's token: a TV cannot send the access key header, so the board's page and its
// feed take this read-only token in their address instead. It opens nothing else. It is kept
// with the PIN's keys (app_auth_*), which the settings routes neither list nor write.

#include <string>

#include "backend/db/service_core.h"

namespace vendello::backend {

inline constexpr const char* kBoardTokenKey = "app_auth_board_token";

// The stored token; one is issued on the first call.
std::string board_token(ServiceCore& core);
// A new token in place of the old one, which stops opening the board at once.
std::string issue_board_token(ServiceCore& core);
// True when a token is stored and `presented` is it (compared in constant time).
bool board_token_matches(ServiceCore& core, const std::string& presented);

}  // namespace vendello::backend
