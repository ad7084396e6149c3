#pragma once

// The cash desk's shifts. Each call sends exactly its request and returns the record the
// server answers with.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/api/api_client.h"
#include "backend/wire/shift_records.h"

namespace vendello::app {

class ShiftApi {
public:
    explicit ShiftApi(ApiClient& client) : m_client(client) {}

    backend::ShiftOut open_shift();
    backend::ShiftOut close_shift();
    std::optional<backend::ShiftOut> current_shift();
    // `before_id` asks for the shifts older than that one (the next page of a journal).
    std::vector<backend::ShiftOut> shifts(int limit = 100,
                                          const std::optional<std::string>& status = std::nullopt,
                                          std::optional<std::int64_t> before_id = std::nullopt);
    backend::ShiftDetailOut get_shift(std::int64_t shift_id);

private:
    ApiClient& m_client;
};

}  // namespace vendello::app
