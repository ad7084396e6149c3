#pragma once

// What the API reads from a request's Host, Origin and Content-Type before anything else runs:
// a web page the shop's computer visits must neither reach the API under a name of its own
// (a domain re-bound to 127.0.0.1) nor write to it from its own origin.

#include <optional>
#include <string>
#include <string_view>

namespace vendello::backend {

// An origin as browsers write it, "scheme://host[:port]" with scheme http or https, in lower
// case; nullopt for anything else (a path, a user, a bad port, an empty host, "null").
std::optional<std::string> canonical_origin(std::string_view text);

// A Host header that names this computer's loopback: 127.0.0.1, localhost or [::1], any port,
// any case.
bool is_loopback_host(std::string_view host_header);

// The API's own origin as the request names it: "http://" and its Host, in lower case.
std::string own_origin(std::string_view host_header);

// A Content-Type of application/json, parameters such as charset allowed.
bool is_json_content_type(std::string_view content_type);

}  // namespace vendello::backend
