#include "app/terminal/cash_input.h"

#include <cmath>

#include "app/ui/number_text.h"

namespace vendello::app {

double parse_amount(const QString& text) {
    return parse_number(text).value_or(0);
}

QString received_text(double amount) {
    // Written as a negation so that NaN, too, gives an empty text.
    if (!(amount > 0)) {
        return {};
    }
    if (amount == std::trunc(amount)) {
        return QString::number(static_cast<long long>(amount));
    }
    return QString::number(amount, 'f', 2);
}

QString apply_keypad_key(const QString& text, const QString& key) {
    if (key == QLatin1String("C")) {
        return {};
    }
    if (key == QStringLiteral("⌫")) {
        return text.left(text.size() - 1);
    }
    return text + key;
}

}  // namespace vendello::app
