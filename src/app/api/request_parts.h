#pragma once

// The pieces the domain calls build their requests from.

#include <cstdint>
#include <optional>
#include <string>

#include "app/api/api_client.h"

namespace vendello::app {

// Path parameters such as setting keys may hold any character; they travel percent-encoded.
std::string path_segment(const std::string& text);

// "/api/sales/" + 12 + "/return".
std::string id_path(const char* prefix, std::int64_t id, const char* suffix = "");

// Flags travel as "true" / "false".
const char* flag(bool value);

std::string trimmed(const std::string& text);

// Adds the parameter only when the value is given and not empty.
void add_when_set(ApiClient::Query& query, const char* name,
                  const std::optional<std::string>& value);

}  // namespace vendello::app
