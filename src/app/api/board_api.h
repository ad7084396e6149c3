#pragma once

// The order board's feed and the web board's token.

#include <cstdint>

#include "app/api/api_client.h"
#include "backend/wire/board_records.h"

namespace vendello::app {

class BoardApi {
public:
    explicit BoardApi(ApiClient& client) : m_client(client) {}

    backend::BoardOut board(std::int64_t limit);
    std::string board_token();
    std::string issue_board_token();

private:
    ApiClient& m_client;
};

}  // namespace vendello::app
