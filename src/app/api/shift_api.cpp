/*
 * Builds the requests that open, close, list and fetch shifts, and has ask map each answer to a
 * shift record. The methods keep no state, so which shift is open is the server's knowledge:
 * open_shift and close_shift send neither an id nor a body.
 */
#include "app/api/shift_api.h"

#include "app/api/api_answer.h"
#include "app/api/request_parts.h"

namespace vendello::app {

namespace {

constexpr auto kDetail = ApiClient::ErrorStyle::detail;
constexpr auto kStatus = ApiClient::ErrorStyle::status;

}  // namespace

backend::ShiftOut ShiftApi::open_shift() {
    return ask<backend::ShiftOut>(m_client, "POST", "/api/shifts/open", {}, std::nullopt, kStatus);
}

backend::ShiftOut ShiftApi::close_shift() {
    return ask<backend::ShiftOut>(m_client, "POST", "/api/shifts/close", {}, std::nullopt, kStatus);
}

// The optional return type lets the answer carry no shift, so callers must test it before use.
std::optional<backend::ShiftOut> ShiftApi::current_shift() {
    return ask<std::optional<backend::ShiftOut>>(m_client, "GET", "/api/shifts/current", {},
                                                 std::nullopt, kStatus);
}

std::vector<backend::ShiftOut> ShiftApi::shifts(int limit, const std::optional<std::string>& status,
                                                std::optional<std::int64_t> before_id) {
    // The limit is sent on each call, even when the caller leaves it at the default. For example,
    // shifts(50, std::nullopt, 120) puts limit=50 and before_id=120 in the query.
    ApiClient::Query query{{"limit", std::to_string(limit)}};
    add_when_set(query, "status", status);
    // Only an unset id is left out; an id of 0 would still be sent.
    if (before_id) {
        query.emplace_back("before_id", std::to_string(*before_id));
    }
    return ask<std::vector<backend::ShiftOut>>(m_client, "GET", "/api/shifts", query, std::nullopt,
                                               kStatus);
}

backend::ShiftDetailOut ShiftApi::get_shift(std::int64_t shift_id) {
    return ask<backend::ShiftDetailOut>(m_client, "GET", id_path("/api/shifts/", shift_id), {},
                                        std::nullopt, kStatus);
}

}  // namespace vendello::app
