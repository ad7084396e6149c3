#include "app/money/balance_texts.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>

#include "app/terminal/receipt.h"
#include "app/ui/count_text.h"
#include "app/ui/money_text.h"
#include "backend/wire/value_text.h"

namespace vendello::app {

QString flow_text(double signed_amount) {
    return (signed_amount < 0 ? QStringLiteral("- ") : QStringLiteral("+ ")) +
           money_text(signed_amount);
}

QString operations_count_text(std::int64_t count) {
    return count_text(count, QStringLiteral("операция"), QStringLiteral("операции"),
                      QStringLiteral("операций"));
}

QString day_badge(QDate day, QDate today) {
    if (day == today) {
        return QStringLiteral("СЕГОДНЯ");
    }
    if (day == today.addDays(-1)) {
        return QStringLiteral("ВЧЕРА");
    }
    return day.toString(QStringLiteral("dd.MM"));
}

QString weekday_name(QDate day) {
    static const QStringList names{QStringLiteral("Понедельник"), QStringLiteral("Вторник"),
                                   QStringLiteral("Среда"),       QStringLiteral("Четверг"),
                                   QStringLiteral("Пятница"),     QStringLiteral("Суббота"),
                                   QStringLiteral("Воскресенье")};
    return names.value(day.dayOfWeek() - 1);
}

QDateTime stamp_moment(const std::string& stamp) {
    // Older files kept some stamps in UTC with a zone ("Z", "+03:00"): those are shown as the
    // local moment they were.
    static const QRegularExpression zoned(QStringLiteral("(Z|[+-]\\d\\d:?\\d\\d)$"));
    const QString raw = QString::fromStdString(stamp).trimmed();
    if (raw.length() > 10 && zoned.match(raw).hasMatch()) {
        QString iso = raw;
        iso.replace(QLatin1Char(' '), QLatin1Char('T'));
        if (const QDateTime at = QDateTime::fromString(iso, Qt::ISODateWithMs); at.isValid()) {
            return at.toLocalTime();
        }
    }
    QString text = QString(raw).replace(QLatin1Char('T'), QLatin1Char(' '));
    if (const int dot = text.indexOf(QLatin1Char('.')); dot > 0) {
        text.truncate(dot);
    }
    QDateTime at = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!at.isValid()) {
        const QDate day = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
        at = day.isValid() ? day.startOfDay() : QDateTime::currentDateTime();
    }
    return at;
}

bool is_open_debt(const backend::OperationOut& op) {
    if (op.account_id || !op.detail) {
        return false;
    }
    const QString detail = QString::fromStdString(*op.detail).toLower();
    return detail.contains(QStringLiteral("долг")) && named_sale_id(detail) &&
           !detail.contains(QStringLiteral("погашение"));
}

bool is_repayment(const backend::OperationOut& op) {
    const QString key = QStringLiteral("погашение долга");
    return QString::fromStdString(op.title).toLower().contains(key) ||
           QString::fromStdString(op.detail.value_or("")).toLower().contains(key);
}

std::optional<std::int64_t> named_sale_id(const QString& detail) {
    static const QRegularExpression pattern(QStringLiteral("продажа\\s*#(\\d+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    const auto match = pattern.match(detail);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    bool ok = false;
    const qlonglong id = match.captured(1).toLongLong(&ok);
    return ok ? std::optional<std::int64_t>(id) : std::nullopt;
}

std::optional<JournalRow> journal_row(const backend::OperationOut& op) {
    JournalRow row;
    row.title = op.title.empty() ? QStringLiteral("Операция") : QString::fromStdString(op.title);
    row.detail = QString::fromStdString(op.detail.value_or(""));
    row.amount = op.amount;
    row.income = op.kind == "income";
    const QDateTime at = stamp_moment(op.created_at);
    row.day = at.date();
    row.time = at.toString(QStringLiteral("HH:mm"));
    const bool debt = is_open_debt(op);
    if (debt && op.sale_status) {
        const double rest = op.debt_remaining.value_or(0);
        if (*op.sale_status != "credit" || rest <= backend::kMoneyTolerance) {
            return std::nullopt;
        }
        const double total = op.sale_total.value_or(op.amount);
        row.amount = rest;
        if (total - rest > backend::kMoneyTolerance) {
            row.detail +=
                QStringLiteral(" · остаток %1 из %2").arg(money_text(rest), money_text(total));
        }
    }
    row.kind_label = debt ? QStringLiteral("ДОЛГ")
                          : (row.income ? QStringLiteral("ПРИХОД") : QStringLiteral("РАСХОД"));
    if (op.account_name) {
        row.account = QString::fromStdString(*op.account_name);
    } else {
        row.account = row.detail.toLower().contains(QStringLiteral("долг"))
                          ? QStringLiteral("В долг")
                          : QStringLiteral("Без счёта");
    }
    return row;
}

namespace {

QString item_name(const std::string& name) {
    const QString text = QString::fromStdString(name).trimmed();
    return text.isEmpty() ? QStringLiteral("товар") : text;
}

}  // namespace

QString short_items(const backend::SaleOut& sale) {
    QStringList parts;
    for (std::size_t i = 0; i < sale.items.size() && i < 4; ++i) {
        const auto& item = sale.items[i];
        QString part = item_name(item.name);
        if (std::abs(item.qty - 1) > 1e-9) {
            part += QStringLiteral(" × ") + quantity_text(item.qty);
        }
        parts << part;
    }
    QString text = parts.join(QStringLiteral(", "));
    if (sale.items.size() > 4) {
        text += QStringLiteral(" и ещё %1").arg(sale.items.size() - 4);
    }
    return text;
}

QString long_items(const backend::SaleOut& sale) {
    QStringList lines;
    for (const auto& item : sale.items) {
        lines << QStringLiteral("• %1 × %2 — %3")
                     .arg(item_name(item.name), quantity_text(item.qty),
                          money_text(item.qty * item.price));
    }
    return lines.join(QLatin1Char('\n'));
}

}  // namespace vendello::app
