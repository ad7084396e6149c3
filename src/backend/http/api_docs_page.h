#pragma once

// The API's description as one HTML page for a person: its routes and records, with nothing
// fetched from elsewhere, so it opens in any browser on the shop's network.

#include <string>

#include "backend/wire/records.h"

namespace vendello::backend {

std::string api_docs_html(const ordered_json& document);

}  // namespace vendello::backend
