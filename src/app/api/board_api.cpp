#include "app/api/board_api.h"

#include <string>

#include "app/api/api_answer.h"

namespace vendello::app {

backend::BoardOut BoardApi::board(std::int64_t limit) {
    return ask<backend::BoardOut>(m_client, "GET", "/api/board", {{"limit", std::to_string(limit)}},
                                  std::nullopt, ApiClient::ErrorStyle::status);
}

std::string BoardApi::board_token() {
    return ask<backend::BoardTokenOut>(m_client, "GET", "/api/board/token", {}, std::nullopt,
                                       ApiClient::ErrorStyle::detail)
        .token;
}

std::string BoardApi::issue_board_token() {
    return ask<backend::BoardTokenOut>(m_client, "POST", "/api/board/token", {}, std::nullopt,
                                       ApiClient::ErrorStyle::detail)
        .token;
}

}  // namespace vendello::app
