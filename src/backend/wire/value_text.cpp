#include "backend/wire/value_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace vendello::backend {

std::string money_plain(double amount) {
    return whole_grouped(amount) + " ₽";
}

std::string whole_grouped(double value) {
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    const double rounded = std::fabs(std::nearbyint(value));
    const std::string digits = std::to_string(static_cast<long long>(rounded));
    std::string grouped;
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) {
            grouped += ' ';
        }
        grouped += digits[i];
    }
    return grouped;
}

std::string number_short(double value) {
    if (value == 0) {
        return "0";
    }
    // The shortest text that reads back as the number, at most 15 significant digits so that
    // float noise (0.1 + 0.2) reads as the number the user typed.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", value);
    for (int precision = 1; precision <= 15; ++precision) {
        char candidate[64];
        std::snprintf(candidate, sizeof candidate, "%.*g", precision, value);
        if (std::strtod(candidate, nullptr) == std::strtod(buf, nullptr)) {
            std::snprintf(buf, sizeof buf, "%s", candidate);
            break;
        }
    }
    std::string text = buf;
    // Plain notation for the sizes that quantities and prices take.
    if (text.find('e') != std::string::npos && std::fabs(value) < 1e15 &&
        std::fabs(value) >= 1e-6) {
        std::snprintf(buf, sizeof buf, "%.6f", value);
        text = buf;
        while (!text.empty() && text.back() == '0') {
            text.pop_back();
        }
        if (!text.empty() && text.back() == '.') {
            text.pop_back();
        }
    }
    return text;
}

double round2(double value) {
    return std::round(value * 100.0) / 100.0;
}

std::string trim(std::string_view text) {
    return std::string(trim_view(text));
}

std::string_view trim_view(std::string_view text) {
    const auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string_view::npos) {
        return {};
    }
    const auto end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

std::size_t char_count(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text) {
        // Continuation bytes (10xxxxxx) belong to the character before them.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++count;
        }
    }
    return count;
}

}  // namespace vendello::backend
