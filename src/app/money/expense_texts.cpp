#include "app/money/expense_texts.h"

#include <QDate>
#include <QDateTime>

#include "app/ui/money_text.h"

namespace vendello::app {

QString expense_moment_text(const std::string& stamp) {
    QString text = QString::fromStdString(stamp).trimmed();
    if (text.isEmpty()) {
        return QStringLiteral("—");
    }
    text.replace(QLatin1Char('T'), QLatin1Char(' '));
    if (text.size() == 10) {
        const QDate day = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
        return day.isValid() ? day.toString(QStringLiteral("dd.MM.yyyy")) : text;
    }
    const QDateTime moment =
        QDateTime::fromString(text.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return moment.isValid() ? moment.toString(QStringLiteral("dd.MM.yyyy, HH:mm")) : text;
}

QString expense_date_text(const std::string& stamp) {
    const QString text = QString::fromStdString(stamp).trimmed();
    if (text.isEmpty()) {
        return QStringLiteral("—");
    }
    const QDate day = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
    return day.isValid() ? day.toString(QStringLiteral("dd.MM.yyyy")) : text;
}

QString account_choice_text(const backend::AccountOut& account) {
    return QStringLiteral("%1 · %2 · %3")
        .arg(QString::fromStdString(account.name),
             account.kind == "cash" ? QStringLiteral("наличные") : QStringLiteral("безнал"),
             signed_money_text(account.balance));
}

}  // namespace vendello::app
