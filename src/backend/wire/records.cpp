#include "backend/wire/records.h"

#include <charconv>

#include <cerrno>
#include <cstdlib>

namespace vendello::backend {

ValidationError::ValidationError(std::vector<ValidationIssue> issues)
    : std::runtime_error("request validation failed"), m_issues(std::move(issues)) {}

ordered_json ValidationError::detail() const {
    ordered_json list = ordered_json::array();
    for (const auto& issue : m_issues) {
        ordered_json entry;
        entry["type"] = issue.type;
        entry["loc"] = ordered_json::parse(issue.loc.dump());
        entry["msg"] = issue.msg;
        list.push_back(std::move(entry));
    }
    return list;
}

void check_money_figure(std::string_view what, double value) {
    if (!(std::fabs(value) <= kMoneyMax)) {
        throw LimitError(records_detail::figure_limit_message(what, false));
    }
}

void check_quantity_figure(std::string_view what, double value) {
    if (!(std::fabs(value) <= kQuantityMax)) {
        throw LimitError(records_detail::figure_limit_message(what, true));
    }
}

namespace records_detail {

namespace {

std::string trimmed(const std::string& s) {
    const auto begin = s.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) {
        return {};
    }
    const auto end = s.find_last_not_of(" \t\r\n");
    return s.substr(begin, end - begin + 1);
}

// A whole number written as text: optional sign and digits only.
std::optional<std::int64_t> parse_int_text(const std::string& raw) {
    const std::string s = trimmed(raw);
    if (s.empty()) {
        return std::nullopt;
    }
    std::size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
    if (i == s.size()) {
        return std::nullopt;
    }
    for (std::size_t j = i; j < s.size(); ++j) {
        if (s[j] < '0' || s[j] > '9') {
            return std::nullopt;
        }
    }
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(s.c_str(), &end, 10);
    if (errno == ERANGE) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(value);
}

// A decimal number written as text; infinities and NaN are not numbers here.
std::optional<double> parse_float_text(const std::string& raw) {
    const std::string s = trimmed(raw);
    if (s.empty()) {
        return std::nullopt;
    }
    for (char c : s) {
        const bool allowed =
            (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
        if (!allowed) {
            return std::nullopt;
        }
    }
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size() || errno == ERANGE || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

constexpr double kInt64Limit = 9223372036854775808.0;  // 2^63

}  // namespace

std::string text_limit_message(std::string_view name, std::size_t limit) {
    return std::string(name) + ": не длиннее " + std::to_string(limit) + " символов";
}

std::string figure_limit_message(std::string_view name, bool quantity) {
    return std::string(name) + ": не больше " +
           (quantity ? whole_grouped(kQuantityMax) : money_plain(kMoneyMax));
}

json append(const json& loc, const json& part) {
    json out = loc;
    out.push_back(part);
    return out;
}

bool read_scalar(Reader& r, const json& v, const json& loc, std::string& out) {
    if (!v.is_string()) {
        r.fail(loc, "Input should be a valid string", "string_type");
        return false;
    }
    out = v.get<std::string>();
    return true;
}

bool read_scalar(Reader& r, const json& v, const json& loc, std::int64_t& out) {
    if (v.is_number_integer()) {
        if (v.is_number_unsigned() &&
            v.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) {
            r.fail(loc, "Input should be a valid integer, value is too large", "int_parsing");
            return false;
        }
        out = v.get<std::int64_t>();
        return true;
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        if (!std::isfinite(d) || d >= kInt64Limit || d < -kInt64Limit) {
            r.fail(loc, "Input should be a valid integer, value is too large", "int_parsing");
            return false;
        }
        if (d != std::floor(d)) {
            r.fail(loc, "Input should be a valid integer, got a number with a fractional part",
                   "int_from_float");
            return false;
        }
        out = static_cast<std::int64_t>(d);
        return true;
    }
    if (v.is_string()) {
        if (const auto parsed = parse_int_text(v.get<std::string>())) {
            out = *parsed;
            return true;
        }
        r.fail(loc, "Input should be a valid integer, unable to parse string as an integer",
               "int_parsing");
        return false;
    }
    r.fail(loc, "Input should be a valid integer", "int_type");
    return false;
}

bool read_scalar(Reader& r, const json& v, const json& loc, int& out) {
    std::int64_t wide = 0;
    if (!read_scalar(r, v, loc, wide)) {
        return false;
    }
    if (wide > INT32_MAX || wide < INT32_MIN) {
        r.fail(loc, "Input should be a valid integer, value is too large", "int_parsing");
        return false;
    }
    out = static_cast<int>(wide);
    return true;
}

bool read_scalar(Reader& r, const json& v, const json& loc, double& out) {
    if (v.is_number()) {
        const double d = v.get<double>();
        if (!std::isfinite(d)) {
            r.fail(loc, "Input should be a finite number", "finite_number");
            return false;
        }
        out = d;
        return true;
    }
    if (v.is_string()) {
        if (const auto parsed = parse_float_text(v.get<std::string>())) {
            out = *parsed;
            return true;
        }
        r.fail(loc, "Input should be a valid number, unable to parse string as a number",
               "float_parsing");
        return false;
    }
    r.fail(loc, "Input should be a valid number", "float_type");
    return false;
}

bool read_scalar(Reader& r, const json& v, const json& loc, bool& out) {
    if (v.is_boolean()) {
        out = v.get<bool>();
        return true;
    }
    if (v.is_number_integer()) {
        const auto n = v.get<std::int64_t>();
        if (n == 0 || n == 1) {
            out = n == 1;
            return true;
        }
    }
    if (v.is_string()) {
        std::string s = trimmed(v.get<std::string>());
        for (char& c : s) {
            if (c >= 'A' && c <= 'Z') {
                c = static_cast<char>(c - 'A' + 'a');
            }
        }
        static const char* const kTrue[] = {"true", "1", "yes", "on", "t", "y"};
        static const char* const kFalse[] = {"false", "0", "no", "off", "f", "n"};
        for (const char* t : kTrue) {
            if (s == t) {
                out = true;
                return true;
            }
        }
        for (const char* f : kFalse) {
            if (s == f) {
                out = false;
                return true;
            }
        }
    }
    r.fail(loc, "Input should be a valid boolean", "bool_parsing");
    return false;
}

bool read_scalar(Reader&, const json& v, const json&, json& out) {
    out = v;
    return true;
}

void write_scalar(ordered_json& out, const std::string& v) {
    out = v;
}
void write_scalar(ordered_json& out, std::int64_t v) {
    out = v;
}
void write_scalar(ordered_json& out, int v) {
    out = v;
}
void write_scalar(ordered_json& out, double v) {
    if (std::isfinite(v)) {
        out = v;
    } else {
        out = nullptr;
    }
}
void write_scalar(ordered_json& out, bool v) {
    out = v;
}
void write_scalar(ordered_json& out, const json& v) {
    out = ordered_json::parse(v.dump());
}
void write_scalar(ordered_json& out, const ordered_json& v) {
    out = v;
}

namespace {

// The UTF-8 sequence at `i`: its length when it is valid; otherwise the bytes the tree's writer
// drops for one U+FFFD (the lead byte and the continuation bytes that fit it, at least one),
// so that both writers replace a broken sequence the same way.
struct Utf8Step {
    std::size_t length;
    bool valid;
};

Utf8Step utf8_sequence(std::string_view v, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(v[k]); };
    const unsigned char c = byte(i);
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        low = c == 0xE0 ? 0xA0 : 0x80;
        high = c == 0xED ? 0x9F : 0xBF;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        low = c == 0xF0 ? 0x90 : 0x80;
        high = c == 0xF4 ? 0x8F : 0xBF;
    } else {
        return {1, false};
    }
    std::size_t k = 1;
    for (; k < length && i + k < v.size(); ++k) {
        const unsigned char b = byte(i + k);
        if (b < (k == 1 ? low : 0x80) || b > (k == 1 ? high : 0xBF)) {
            return {k, false};
        }
    }
    return {k, k == length};
}

}  // namespace

void write_text_scalar(std::string& out, const std::string& v) {
    write_text_string(out, v);
}

void write_text_string(std::string& out, std::string_view v) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (std::size_t i = 0; i < v.size();) {
        // A run of characters that stand as they are, valid multi-byte ones (Cyrillic text)
        // included, goes out in one piece.
        std::size_t plain = i;
        while (plain < v.size()) {
            const auto p = static_cast<unsigned char>(v[plain]);
            if (p >= 0x80) {
                const Utf8Step step = utf8_sequence(v, plain);
                if (!step.valid) {
                    break;
                }
                plain += step.length;
                continue;
            }
            if (p < 0x20 || p == '"' || p == '\\') {
                break;
            }
            ++plain;
        }
        if (plain > i) {
            out.append(v, i, plain - i);
            i = plain;
            continue;
        }
        const auto c = static_cast<unsigned char>(v[i]);
        if (c >= 0x80) {
            // Only a bad sequence ends a run here.
            out += "\xEF\xBF\xBD";  // U+FFFD, as the tree's writer replaces a bad sequence
            i += utf8_sequence(v, i).length;
            continue;
        }
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += kHex[c >> 4];
                    out += kHex[c & 0xF];
                } else {
                    out += static_cast<char>(c);
                }
        }
        ++i;
    }
    out += '"';
}
void write_text_scalar(std::string& out, std::int64_t v) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    out.append(buffer, result.ptr);
}
void write_text_scalar(std::string& out, int v) {
    write_text_scalar(out, static_cast<std::int64_t>(v));
}
void write_text_scalar(std::string& out, double v) {
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    // Whole amounts, most prices and quantities, in the tree writer's form ("150.0") without
    // its shortest-digits search; below 1e15 it never switches to an exponent.
    if (v == std::trunc(v) && std::fabs(v) < 1e15 && !(v == 0 && std::signbit(v))) {
        write_text_scalar(out, static_cast<std::int64_t>(v));
        out += ".0";
        return;
    }
    // Everything else goes through the tree's writer, which keeps one number format.
    ordered_json::number_float_t number = v;
    out += ordered_json(number).dump();
}
void write_text_scalar(std::string& out, bool v) {
    out += v ? "true" : "false";
}
void write_text_scalar(std::string& out, const json& v) {
    out += v.dump(-1, ' ', false, json::error_handler_t::replace);
}
void write_text_scalar(std::string& out, const ordered_json& v) {
    out += v.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

}  // namespace records_detail

}  // namespace vendello::backend
