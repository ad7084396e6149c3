#pragma once

// The rules of the receipt panel's money fields: how a typed amount reads, how an amount is
// written back, and what one keypad key does to a field's text.

#include <QString>

namespace vendello::app {

// "," reads as "."; blanks around are ignored; an empty text or one that is not a number is 0.
double parse_amount(const QString& text);
// The received field's text for an amount: empty for 0 or less, the integer digits of a whole
// amount, two decimals otherwise (99.5 → "99.50").
QString received_text(double amount);
// "C" empties the text, "⌫" drops its last character, any other key is appended.
QString apply_keypad_key(const QString& text, const QString& key);

}  // namespace vendello::app
