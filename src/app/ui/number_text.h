#pragma once

// How the window reads a number a person typed.

#include <QString>

#include <optional>

namespace vendello::app {

// "99,90" and "99.90" both read 99.9: the Russian keypad types a comma. Blanks around are
// ignored. Nothing when the text is not one plain decimal number ("1,2,3", "12 5", "1e3",
// "abc", ""), so no field ever guesses at what was meant.
std::optional<double> parse_number(const QString& text);

}  // namespace vendello::app
