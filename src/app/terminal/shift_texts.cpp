#include "app/terminal/shift_texts.h"

#include "app/api/catalog_snapshot.h"

#include <QStringList>

#include <algorithm>

#include "app/terminal/sale_texts.h"
#include "app/terminal/sales_history_text.h"
#include "app/ui/money_text.h"

namespace vendello::app {

namespace {

const QString kNone = QStringLiteral("—");

// Pads with a leading zero to two places: 5 gives "05", while 12 stays as it is.
QString two_digits(std::int64_t value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

}  // namespace

// Shows the two largest units and drops the rest without rounding: 3725 seconds are 1 hour, 125 /
// 60 = 2 minutes and 5 seconds, and read "1 ч 02 мин". With 125 seconds the hours are zero, so the
// text is "2 мин 05 сек".
QString duration_text(std::int64_t seconds) {
    // Without the clamp a span of -5 would reach the last branch and read "-5 сек".
    seconds = std::max<std::int64_t>(0, seconds);
    const std::int64_t hours = seconds / 3600;
    const std::int64_t minutes = seconds % 3600 / 60;
    const std::int64_t rest = seconds % 60;
    if (hours > 0) {
        return QStringLiteral("%1 ч %2 мин").arg(hours).arg(two_digits(minutes));
    }
    if (minutes > 0) {
        return QStringLiteral("%1 мин %2 сек").arg(minutes).arg(two_digits(rest));
    }
    return QStringLiteral("%1 сек").arg(rest);
}

QString shift_time_text(const std::string& stored) {
    return shown_time(stored, kNone);
}

QString shift_time_text(const std::optional<std::string>& stored) {
    return stored ? shift_time_text(*stored) : kNone;
}

QString shift_status_text(const std::string& status) {
    return status == "open" ? QStringLiteral("Открыта") : QStringLiteral("Закрыта");
}

// Absence is tested here rather than left to the optional overload of shift_time_text, which would
// give a dash instead of "сейчас".
QString shift_range_text(const backend::ShiftOut& shift) {
    return QStringLiteral("%1 → %2").arg(
        shift_time_text(shift.opened_at),
        shift.closed_at ? shift_time_text(*shift.closed_at) : QStringLiteral("сейчас"));
}

QString shift_summary_text(const backend::ShiftOut& shift) {
    return QStringLiteral("%1 · %2 · %3")
        .arg(sales_count_text(shift.sales_count), money_text(shift.sales_total),
             duration_text(shift.duration_sec));
}

std::vector<std::pair<QString, QString>> shift_detail_rows(const backend::ShiftDetailOut& shift) {
    return {
        {QStringLiteral("Статус"), shift_status_text(shift.status)},
        {QStringLiteral("Открыта"), shift_time_text(shift.opened_at)},
        {QStringLiteral("Закрыта"), shift_time_text(shift.closed_at)},
        {QStringLiteral("Длительность"), duration_text(shift.duration_sec)},
        {QStringLiteral("Открыл"),
         shift.opened_by.empty() ? kNone : QString::fromStdString(shift.opened_by)},
        {QStringLiteral("Продаж"), QString::number(shift.sales_count)},
        {QStringLiteral("Оборот"), money_text(shift.sales_total)},
        {QStringLiteral("Наличные"), money_text(shift.cash_total)},
        {QStringLiteral("В долг"), money_text(shift.credit_total)},
        {QStringLiteral("Возвратов"),
         QStringLiteral("%1 · %2").arg(shift.returns_count).arg(money_text(shift.returns_total))},
        {QStringLiteral("Прибыль"), money_text(shift.profit)},
    };
}

QString shift_sale_title(const backend::SaleOut& sale) {
    return sale_title(sale, QStringLiteral("Продажа #%1").arg(sale.id));
}

// The return is tested first, so a credit sale that was returned reads "Возврат". After that
// either field saying "credit" is enough, and whatever remains counts as cash.
QString shift_sale_payment(const backend::SaleOut& sale) {
    if (sale.status == "returned") {
        return QStringLiteral("Возврат");
    }
    if (sale.payment_type == "credit" || sale.status == "credit") {
        return QStringLiteral("В долг");
    }
    return QStringLiteral("Наличные");
}

QString shift_sale_meta(const backend::SaleOut& sale) {
    const QString channel = QString::fromStdString(sale.channel).trimmed();
    return sale_meta_text({QStringLiteral("#%1").arg(sale.id),
                           channel.isEmpty() ? QStringLiteral("Касса") : channel,
                           shift_sale_payment(sale), shift_time_text(sale.created_at)});
}

// The empty strings become blank lines once joined, setting the figures apart from the heading and
// the question.
QString close_shift_message(const backend::ShiftOut& shift) {
    return QStringList{
        QStringLiteral("Смена №%1").arg(shift.id),
        QStringLiteral("Открыта: %1").arg(shift_time_text(shift.opened_at)),
        QStringLiteral("Длительность: %1").arg(duration_text(shift.duration_sec)),
        QString(),
        QStringLiteral("Продаж: %1").arg(shift.sales_count),
        QStringLiteral("Оборот: %1").arg(money_text(shift.sales_total)),
        QStringLiteral("Наличные: %1").arg(money_text(shift.cash_total)),
        QStringLiteral("В долг: %1").arg(money_text(shift.credit_total)),
        QStringLiteral("Возвраты: %1").arg(money_text(shift.returns_total)),
        QStringLiteral("Прибыль: %1").arg(money_text(shift.profit)),
        QString(),
        QStringLiteral("Закрыть смену?"),
    }
        .join(QLatin1Char('\n'));
}

QString main_pc_line(int queued, bool offline, bool sending,
                     const std::optional<QDateTime>& catalog_from) {
    QString line;
    if (offline) {
        line = QStringLiteral("Нет связи с главным ПК · в очереди %1").arg(queued);
    } else if (sending && queued > 0) {
        line = QStringLiteral("Отправка…");
    }
    if (catalog_from) {
        line +=
            (line.isEmpty() ? QString() : QStringLiteral(" · ")) + catalog_age_text(*catalog_from);
    }
    return line;
}

}  // namespace vendello::app
