#pragma once

// Reads an answer into the record the server wrote it from. The records are the server's own
// (backend/*_records.h): the wire shape is declared once. Fields the client does not know are
// skipped and missing ones keep their defaults, so a newer or older main PC still reads.

#include <string>
#include <type_traits>

#include "app/api/api_client.h"
#include "app/api/error_text.h"
#include "backend/wire/records.h"

namespace vendello::app {

template <class T>
T read_answer(const Json& answer, const std::string& url) {
    backend::records_detail::Reader reader;
    T out{};
    backend::records_detail::read_value(reader, answer, Json::array(), out);
    if (!reader.ok()) {
        throw ApiError(unreadable_answer_text(url));
    }
    return out;
}

// One request read as T; T = void drops the answer.
template <class T>
T ask(ApiClient& client, const char* method, const std::string& path, const ApiClient::Query& query,
      const std::optional<Json>& body, ApiClient::ErrorStyle style) {
    Json answer = client.call(method, path, query, body, style);
    if constexpr (!std::is_void_v<T>) {
        return read_answer<T>(answer, client.base_url() + path);
    }
}

}  // namespace vendello::app
