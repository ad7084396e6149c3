#include "app/ui/money_text.h"

#include <cmath>

#include "backend/wire/value_text.h"

namespace vendello::app {

QString money_text(double amount) {
    return QString::fromStdString(backend::money_plain(amount));
}

QString signed_money_text(double amount) {
    const QString text = money_text(amount);
    return std::nearbyint(amount) < 0 ? QLatin1Char('-') + text : text;
}

}  // namespace vendello::app
