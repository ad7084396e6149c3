#include "app/terminal/sales_history_text.h"

#include <QStringList>

#include "app/terminal/sale_texts.h"
#include "app/ui/count_text.h"
#include "app/ui/money_text.h"
#include "backend/wire/value_text.h"

namespace vendello::app {

namespace {

const QString kMomentFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
const QString kDottedDay = QStringLiteral("dd.MM.yyyy");

QString item_name(const backend::SaleLineOut& item) {
    const QString name = QString::fromStdString(item.name).trimmed();
    if (!name.isEmpty()) {
        return name;
    }
    return item.product_id ? QStringLiteral("Товар #%1").arg(*item.product_id)
                           : QStringLiteral("Товар");
}

bool is_credit(const backend::SaleOut& sale) {
    return sale.payment_type == "credit" || sale.status == "credit";
}

QString client_name(const backend::SaleOut& sale) {
    return sale.client_name ? QString::fromStdString(*sale.client_name).trimmed() : QString();
}

QString moment_text(const QDateTime& moment) {
    return moment.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
}

}  // namespace

QString sales_period_name(SalesPeriod period) {
    switch (period) {
        case SalesPeriod::day:
            return QStringLiteral("День");
        case SalesPeriod::week:
            return QStringLiteral("Неделя");
        case SalesPeriod::month:
            return QStringLiteral("Месяц");
        case SalesPeriod::year:
            return QStringLiteral("Год");
        case SalesPeriod::interval:
            break;
    }
    return QStringLiteral("Интервал");
}

QDateTime sale_moment(const std::string& created_at, const QDateTime& now) {
    QString text = QString::fromStdString(created_at).trimmed();
    text.replace(QLatin1Char('T'), QLatin1Char(' '));
    if (text.size() == 10) {
        const QDate day = QDate::fromString(text, Qt::ISODate);
        return day.isValid() ? QDateTime(day, QTime(0, 0)) : now;
    }
    // Fractions of a second are dropped: the screen shows minutes.
    const QDateTime moment = QDateTime::fromString(text.left(19), kMomentFormat);
    return moment.isValid() ? moment : now;
}

QString sale_title(const backend::SaleOut& sale) {
    if (sale.items.empty()) {
        return QStringLiteral("Продажа #%1").arg(sale.id);
    }
    const backend::SaleLineOut& first = sale.items.front();
    if (sale.items.size() == 1) {
        return QStringLiteral("%1 × %2").arg(
            item_name(first), QString::fromStdString(backend::number_short(first.qty)));
    }
    return QStringLiteral("%1 и ещё %2").arg(item_name(first)).arg(sale.items.size() - 1);
}

QString sale_line(const backend::SaleOut& sale, const QDateTime& moment) {
    const QString channel = QString::fromStdString(sale.channel).trimmed();
    QStringList parts{channel.isEmpty() ? QStringLiteral("Касса") : channel};
    const bool credit = is_credit(sale);
    if (credit && !parts.front().contains(QStringLiteral("долг"), Qt::CaseInsensitive)) {
        parts << QStringLiteral("В долг");
    }
    if (sale.status == "returned") {
        parts << QStringLiteral("Возврат");
    } else if (sale.returned_amount > backend::kMoneyTolerance) {
        parts << QStringLiteral("частичный возврат");
    }
    parts << moment.toString(QStringLiteral("HH:mm"));
    if (const QString client = client_name(sale); credit && !client.isEmpty()) {
        parts << client;
    }
    if (sale.discount > 0) {
        parts << QStringLiteral("скидка %1").arg(signed_money_text(sale.discount));
    }
    return sale_meta_text(parts);
}

std::vector<std::pair<QString, QString>> sale_detail_rows(const backend::SaleOut& sale,
                                                          const QDateTime& moment) {
    const QString channel = QString::fromStdString(sale.channel).trimmed();
    QString payment = is_credit(sale) ? QStringLiteral("В долг") : QStringLiteral("Наличные");
    if (sale.status == "returned") {
        payment += QStringLiteral(" · возврат");
    }
    std::vector<std::pair<QString, QString>> rows{
        {QStringLiteral("Дата"), moment_text(moment)},
        {QStringLiteral("Канал"), channel.isEmpty() ? QStringLiteral("Касса") : channel},
        {QStringLiteral("Оплата"), payment},
        {QStringLiteral("Клиент"), client_name(sale)},
        {QStringLiteral("Сумма"), money_text(sale.total)},
        {QStringLiteral("Скидка"), money_text(sale.discount)},
    };
    if (sale.returned_amount > backend::kMoneyTolerance) {
        rows.emplace_back(QStringLiteral("Возвращено"), money_text(sale.returned_amount));
    }
    rows.emplace_back(QStringLiteral("Прибыль"), signed_money_text(sale.profit));
    return rows;
}

QString sale_items_text(const backend::SaleOut& sale) {
    QStringList lines;
    for (const backend::SaleLineOut& item : sale.items) {
        lines << QStringLiteral("• %1 × %2 — %3")
                     .arg(item_name(item), QString::fromStdString(backend::number_short(item.qty)),
                          money_text(item.qty * item.price));
    }
    return lines.join(QLatin1Char('\n'));
}

QString sales_count_text(qsizetype count) {
    return count_text(count, QStringLiteral("продажа"), QStringLiteral("продажи"),
                      QStringLiteral("продаж"));
}

QString day_badge(const QDate& day, const QDate& today) {
    if (day == today) {
        return QStringLiteral("СЕГОДНЯ");
    }
    if (day == today.addDays(-1)) {
        return QStringLiteral("ВЧЕРА");
    }
    return day.toString(QStringLiteral("dd.MM"));
}

QString day_heading(const QDate& day) {
    static const QStringList kWeekdays{QStringLiteral("Понедельник"), QStringLiteral("Вторник"),
                                       QStringLiteral("Среда"),       QStringLiteral("Четверг"),
                                       QStringLiteral("Пятница"),     QStringLiteral("Суббота"),
                                       QStringLiteral("Воскресенье")};
    return QStringLiteral("%1  %2").arg(day.toString(kDottedDay), kWeekdays[day.dayOfWeek() - 1]);
}

SalesPeriodBounds sales_period_bounds(SalesPeriod period, const QDateTime& now, const QDate& first,
                                      const QDate& last) {
    const auto from = [](const QDateTime& moment) {
        return SalesPeriodBounds{moment.toString(kMomentFormat).toStdString(), {}};
    };
    switch (period) {
        case SalesPeriod::day:
            return from(QDateTime(now.date(), QTime(0, 0)).addSecs(-3 * 3600));
        case SalesPeriod::week:
            return from(now.addDays(-7));
        case SalesPeriod::month:
            return from(now.addDays(-31));
        case SalesPeriod::year:
            return from(now.addDays(-366));
        case SalesPeriod::interval:
            break;
    }
    return {first.toString(Qt::ISODate).toStdString(), last.toString(Qt::ISODate).toStdString()};
}

QString sales_period_hint(SalesPeriod period, const QDate& first, const QDate& last) {
    switch (period) {
        case SalesPeriod::day:
            return QStringLiteral("за день");
        case SalesPeriod::week:
            return QStringLiteral("за неделю");
        case SalesPeriod::month:
            return QStringLiteral("за месяц");
        case SalesPeriod::year:
            return QStringLiteral("за год");
        case SalesPeriod::interval:
            break;
    }
    return QStringLiteral("С %1 по %2").arg(first.toString(kDottedDay), last.toString(kDottedDay));
}

QString sales_list_heading(SalesPeriod period, const QDate& first, const QDate& last) {
    const QString caption = period == SalesPeriod::interval
                                ? QStringLiteral("с %1 по %2")
                                      .arg(first.toString(kDottedDay), last.toString(kDottedDay))
                                : sales_period_hint(period, first, last);
    return QStringLiteral("Продажи (%1)").arg(caption);
}

bool sale_matches(const backend::SaleOut& sale, const QDateTime& moment, const QString& query) {
    const QString needle = query.trimmed().toLower();
    if (needle.isEmpty()) {
        return true;
    }
    const QString haystacks[] = {sale_title(sale), QString::fromStdString(sale.channel),
                                 client_name(sale), moment_text(moment), QString::number(sale.id)};
    for (const QString& text : haystacks) {
        if (text.toLower().contains(needle)) {
            return true;
        }
    }
    return false;
}

}  // namespace vendello::app
