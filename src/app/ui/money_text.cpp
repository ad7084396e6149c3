#include "app/ui/money_text.h"

#include <cmath>

#include "backend/wire/value_text.h"

namespace vendello::app {

QString money_text(double amount) {
    const long long kopecks = std::llround(std::fabs(amount) * 100);
    if (kopecks % 100 == 0) {
        return QString::fromStdString(backend::money_plain(amount));
    }
    QString text = QString::fromStdString(backend::money_plain(static_cast<double>(kopecks / 100)));
    const QString sign = QStringLiteral(" ₽");
    text.chop(sign.size());
    return QStringLiteral("%1,%2%3")
        .arg(text)
        .arg(kopecks % 100, 2, 10, QLatin1Char('0'))
        .arg(sign);
}

QString signed_money_text(double amount) {
    const QString text = money_text(amount);
    return std::llround(amount * 100) < 0 ? QLatin1Char('-') + text : text;
}

QString whole_money_text(double amount) {
    const QString text = QString::fromStdString(backend::money_plain(amount));
    return std::nearbyint(amount) < 0 ? QLatin1Char('-') + text : text;
}

}  // namespace vendello::app
