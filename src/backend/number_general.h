#pragma once

#include <cstdio>
#include <string>

namespace vendello::backend {

// A number in the general form with up to six significant digits, no trailing zeros:
// 9 → "9", 8.995 → "8.995", 0.1 * 3 → "0.3". Unlike number_short it hides the binary
// noise of sums and products in the stock texts of kits and inventory counts.
inline std::string number_general(double value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", value);
    return buf;
}

}  // namespace vendello::backend
