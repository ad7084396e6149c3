#include "backend/config/request_guard.h"

#include "backend/db/service_helpers.h"
#include "backend/db/text_fold.h"

namespace vendello::backend {

namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// A host name or IPv4 address as it stands in an origin: letters, digits, '-', '.', '_'.
bool is_name(std::string_view host) {
    if (host.empty()) {
        return false;
    }
    for (const char c : host) {
        if (!(c >= 'a' && c <= 'z') && !is_digit(c) && c != '-' && c != '.' && c != '_') {
            return false;
        }
    }
    return true;
}

// "[…]" holding an IPv6 address's characters.
bool is_bracketed_ipv6(std::string_view host) {
    if (host.size() < 4 || host.front() != '[' || host.back() != ']') {
        return false;
    }
    for (const char c : host.substr(1, host.size() - 2)) {
        if (!(c >= 'a' && c <= 'f') && !is_digit(c) && c != ':' && c != '.') {
            return false;
        }
    }
    return true;
}

bool is_port(std::string_view text) {
    if (text.empty() || text.size() > 5) {
        return false;
    }
    int port = 0;
    for (const char c : text) {
        if (!is_digit(c)) {
            return false;
        }
        port = port * 10 + (c - '0');
    }
    return port >= 1 && port <= 65535;
}

// Splits "host[:port]" (the host may be "[ipv6]"); the port part keeps no colon.
std::pair<std::string_view, std::optional<std::string_view>> split_authority(
    std::string_view authority) {
    const std::size_t bracket = authority.starts_with('[') ? authority.find(']') : 0;
    if (bracket == std::string_view::npos) {
        return {authority, std::nullopt};
    }
    const std::size_t colon = authority.find(':', bracket);
    if (colon == std::string_view::npos) {
        return {authority, std::nullopt};
    }
    return {authority.substr(0, colon), authority.substr(colon + 1)};
}

}  // namespace

std::optional<std::string> canonical_origin(std::string_view text) {
    const std::string lower = ascii_lower(text);
    const std::string_view origin = lower;
    const std::size_t scheme_end = origin.find("://");
    if (scheme_end == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view scheme = origin.substr(0, scheme_end);
    if (scheme != "http" && scheme != "https") {
        return std::nullopt;
    }
    const auto [host, port] = split_authority(origin.substr(scheme_end + 3));
    if (!is_name(host) && !is_bracketed_ipv6(host)) {
        return std::nullopt;
    }
    if (port && !is_port(*port)) {
        return std::nullopt;
    }
    return lower;
}

bool is_loopback_host(std::string_view host_header) {
    const std::string lower = ascii_lower(trim_view(host_header));
    const auto [host, port] = split_authority(lower);
    if (port) {
        for (const char c : *port) {
            if (!is_digit(c)) {
                return false;
            }
        }
    }
    return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}

std::string own_origin(std::string_view host_header) {
    return "http://" + ascii_lower(trim_view(host_header));
}

bool is_json_content_type(std::string_view content_type) {
    const std::string_view media = trim_view(content_type.substr(0, content_type.find(';')));
    return ascii_lower(media) == "application/json";
}

}  // namespace vendello::backend
