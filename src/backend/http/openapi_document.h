#pragma once

// The API's description as an OpenAPI 3.1 document, made from the route table and the records
// the routes declare (see route_description.h). It names the schemes of the access key and
// the board's token, never their values.

#include "backend/http/http_frame.h"

namespace vendello::backend {

ordered_json openapi_document(const ApiRouter& router);

// "METHOD pattern" of each route that declares no answer, so is missing from the description.
std::vector<std::string> undescribed_routes(const ApiRouter& router);

}  // namespace vendello::backend
