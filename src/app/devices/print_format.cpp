#include "app/devices/print_format.h"
#include "app/ui/money_text.h"

#include <QDateTime>
#include <QFont>
#include <QFontInfo>

#include <cmath>

#include "backend/wire/value_text.h"

namespace vendello::app {

namespace {

const QString kShownFormat = QStringLiteral("dd.MM.yyyy HH:mm");

}  // namespace

QString print_money(double amount) {
    return money_text(amount);
}

QString monospace_font_css() {
    QFont probe(QStringLiteral("monospace"));
    probe.setStyleHint(QFont::Monospace);
    return QStringLiteral("'Menlo','Courier New','%1',monospace").arg(QFontInfo(probe).family());
}

QString print_qty(double qty) {
    const double whole = std::round(qty);
    // 2.9996 is close enough and prints as 3, while 1.5 goes on to number_general.
    if (std::fabs(qty - whole) < 0.0005) {
        return QString::number(static_cast<long long>(whole));
    }
    return QString::fromStdString(backend::number_general(qty));
}

QString print_datetime(const QString& stamp) {
    // 19 characters cover the layout parsed below, so a fraction or zone after the seconds is cut
    // off, not converted.
    QString head = stamp.left(19);
    head.replace(QLatin1Char('T'), QLatin1Char(' '));
    const QDateTime parsed = QDateTime::fromString(head, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return parsed.isValid() ? parsed.toString(kShownFormat) : stamp;
}

QString print_now() {
    return QDateTime::currentDateTime().toString(kShownFormat);
}

QString html_text(const QString& value) {
    return value.trimmed().toHtmlEscaped();
}

}  // namespace vendello::app
