#include "app/api/display_api.h"

#include <string>

#include "app/api/api_answer.h"

namespace vendello::app {

namespace {

std::string display_path(std::int64_t till) {
    return "/api/display/" + std::to_string(till);
}

}  // namespace

void DisplayApi::publish(std::int64_t till, const backend::DisplayReceipt& receipt) {
    ask<void>(m_client, "PUT", display_path(till), {}, Json(backend::write_record(receipt)),
              ApiClient::ErrorStyle::detail);
}

backend::DisplayOut DisplayApi::display(std::int64_t till) {
    return ask<backend::DisplayOut>(m_client, "GET", display_path(till), {}, std::nullopt,
                                    ApiClient::ErrorStyle::status);
}

}  // namespace vendello::app
