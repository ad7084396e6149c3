/*
 * Small stateless helpers that turn values into the text of a request: path pieces, flags and
 * optional query parameters.
 */
#include "app/api/request_parts.h"

namespace vendello::app {

std::string path_segment(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Works byte by byte, so a UTF-8 letter becomes several escapes: "б" gives "%D0%B1", and "/"
    // gives "%2F". The byte must be unsigned, or `c >> 4` could index kHex with a negative number.
    for (const unsigned char c : text) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                                (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' ||
                                c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

std::string id_path(const char* prefix, std::int64_t id, const char* suffix) {
    return std::string(prefix) + std::to_string(id) + suffix;
}

const char* flag(bool value) {
    return value ? "true" : "false";
}

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n\f\v");
    if (first == std::string::npos) {
        return {};
    }
    // Cannot fail here, since a character outside the set was found above.
    const auto last = text.find_last_not_of(" \t\r\n\f\v");
    return text.substr(first, last - first + 1);
}

void add_when_set(ApiClient::Query& query, const char* name,
                  const std::optional<std::string>& value) {
    if (value && !value->empty()) {
        query.emplace_back(name, *value);
    }
}

}  // namespace vendello::app
