#pragma once

// The customer displays on the main PC: a till publishes what its buyer sees, a display reads it.

#include <cstdint>

#include "app/api/api_client.h"
#include "backend/wire/display_records.h"

namespace vendello::app {

class DisplayApi {
public:
    explicit DisplayApi(ApiClient& client) : m_client(client) {}

    void publish(std::int64_t till, const backend::DisplayReceipt& receipt);
    backend::DisplayOut display(std::int64_t till);

private:
    ApiClient& m_client;
};

}  // namespace vendello::app
