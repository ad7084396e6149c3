#pragma once

// Value texts and tolerances that the service, its messages and the desktop share: money and
// number texts, rounding and trimming. No database here, so the desktop may include it.

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace vendello::backend {

// Money and stock compare with this tolerance.
inline constexpr double kMoneyTolerance = 0.009;
// A quantity change smaller than this counts as none.
inline constexpr double kQtyThreshold = 0.0001;

// Whole roubles for messages and journal texts: halves to even, sign dropped, thousands
// grouped by a space, " ₽" appended. 1234567.4 → "1 234 567 ₽".
std::string money_plain(double amount);
// The same number without the rouble sign: 1234567.4 → "1 234 567".
std::string whole_grouped(double value);
// The shortest general form of a number: 3 → "3", 2.5 → "2.5", 2.995 → "2.995".
std::string number_short(double value);
// Rounds to 2 decimals (money amounts that are stored).
double round2(double value);
// Trims blanks (space, tab, CR, LF) at both ends.
std::string trim(std::string_view text);
// The same, as a view of `text`.
std::string_view trim_view(std::string_view text);

// The number of characters (code points) of UTF-8 text, which is what a length limit counts:
// "Ёлка" is 4, not 8.
std::size_t char_count(std::string_view text);

// A number in the general form with up to six significant digits, no trailing zeros:
// 9 → "9", 8.995 → "8.995", 0.1 * 3 → "0.3". Unlike number_short it hides the binary
// noise of sums and products in the stock texts of kits and inventory counts.
inline std::string number_general(double value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", value);
    return buf;
}

}  // namespace vendello::backend
