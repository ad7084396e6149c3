#include "app/terminal/sale_texts.h"

#include <QRegularExpression>

#include "app/devices/print_format.h"

namespace vendello::app {

namespace {

QString line_name(const backend::SaleLineOut& line) {
    const QString name = QString::fromStdString(line.name).trimmed();
    return name.isEmpty() ? QStringLiteral("Товар") : name;
}

}  // namespace

QString sale_title(const backend::SaleOut& sale, const QString& when_empty) {
    if (sale.items.empty()) {
        return when_empty;
    }
    const backend::SaleLineOut& first = sale.items.front();
    if (sale.items.size() == 1) {
        return QStringLiteral("%1 × %2").arg(line_name(first), print_qty(first.qty));
    }
    // The rest is counted in lines, not pieces: three lines give the first name and "и ещё 2".
    return QStringLiteral("%1 и ещё %2").arg(line_name(first)).arg(sale.items.size() - 1);
}

QString sale_meta_text(const QStringList& parts) {
    QStringList said;
    for (const QString& part : parts) {
        for (const QString& piece : part.split(QStringLiteral(" · "))) {
            const QString trimmed = piece.trimmed();
            if (!trimmed.isEmpty() && !said.contains(trimmed, Qt::CaseInsensitive)) {
                said << trimmed;
            }
        }
    }
    return said.join(QStringLiteral(" · "));
}

std::optional<QDateTime> read_stored_time(const QString& text) {
    // Built once and reused. Fractional seconds may be present but sit outside the captured
    // groups, so they are dropped.
    static const QRegularExpression kForm(
        QStringLiteral(R"(^(\d{4}-\d{2}-\d{2})(?:[ T](\d{2}:\d{2}:\d{2})(?:\.\d{1,6})?)?$)"));
    const QRegularExpressionMatch match = kForm.match(text.trimmed());
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    const QString time = match.captured(2);
    QDateTime parsed = QDateTime::fromString(
        match.captured(1) + QLatin1Char(' ') + (time.isEmpty() ? QStringLiteral("00:00:00") : time),
        QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // The pattern checks only digits: "2024-02-30" matches it and is turned away here.
    if (!parsed.isValid()) {
        return std::nullopt;
    }
    return parsed;
}

QString shown_time(const std::string& stored, const QString& fallback) {
    const auto parsed = read_stored_time(QString::fromStdString(stored));
    return parsed ? parsed->toString(QStringLiteral("dd.MM.yyyy HH:mm")) : fallback;
}

}  // namespace vendello::app
