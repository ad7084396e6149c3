#include "app/orders/order_texts.h"

#include <array>

#include "app/devices/print_format.h"
#include "app/ui/money_text.h"

namespace vendello::app {

namespace {

constexpr std::size_t kCardLines = 5;

struct StatusRow {
    const char* status;
    const char* label;
    const char* badge;
    const char* next;
    const char* next_text;
};

constexpr std::array<StatusRow, 5> kStatuses = {{
    {"new", "Новый", "orderBadgeNew", "accepted", "Принять"},
    {"accepted", "Принят", "orderBadgeAccepted", "ready", "Готов"},
    {"ready", "Готов", "orderBadgeReady", "done", "Выдать"},
    {"done", "Выдан", "orderBadgeDone", "", ""},
    {"cancelled", "Отменён", "orderBadgeCancelled", "", ""},
}};

QString status_of(const backend::KioskOrderOut& order) {
    return order.status.empty() ? QStringLiteral("new") : QString::fromStdString(order.status);
}

}  // namespace

OrderStatusLook order_status_look(const backend::KioskOrderOut& order) {
    const QString status = status_of(order);
    const QString server_label = QString::fromStdString(order.status_label);
    for (const StatusRow& row : kStatuses) {
        if (status == QLatin1String(row.status)) {
            return {server_label.isEmpty() ? QString::fromUtf8(row.label) : server_label, row.badge,
                    QString::fromLatin1(row.next), QString::fromUtf8(row.next_text)};
        }
    }
    return {server_label.isEmpty() ? status : server_label, "orderBadgeNew", {}, {}};
}

bool is_active_order(const backend::KioskOrderOut& order) {
    const QString status = status_of(order);
    return status == QLatin1String("new") || status == QLatin1String("accepted") ||
           status == QLatin1String("ready");
}

std::int64_t order_number(const backend::KioskOrderOut& order) {
    return order.number != 0 ? order.number : order.id;
}

const std::vector<OrderFilter>& order_filters() {
    static const std::vector<OrderFilter> filters = {
        {QStringLiteral("active"), QStringLiteral("Активные"),
         QStringLiteral("new,accepted,ready")},
        {QStringLiteral("new"), QStringLiteral("Новые"), QStringLiteral("new")},
        {QStringLiteral("ready"), QStringLiteral("Готовы"), QStringLiteral("ready")},
        {QStringLiteral("done"), QStringLiteral("Выданные"), QStringLiteral("done")},
        {QStringLiteral("all"), QStringLiteral("Все"), QString()},
    };
    return filters;
}

const OrderFilter& order_filter(const QString& key) {
    for (const OrderFilter& filter : order_filters()) {
        if (filter.key == key) {
            return filter;
        }
    }
    return order_filters().front();
}

QString order_time_text(const std::string& stamp) {
    // Orders are stamped with the shop's local clock, so the stamp is shown as it stands.
    return print_datetime(QString::fromStdString(stamp));
}

QStringList order_card_lines(const backend::KioskOrderOut& order) {
    QStringList lines;
    for (std::size_t i = 0; i < order.items.size() && i < kCardLines; ++i) {
        lines << QStringLiteral("• %1 × %2")
                     .arg(QString::fromStdString(order.items[i].name),
                          print_qty(order.items[i].qty));
    }
    if (order.items.size() > kCardLines) {
        lines << QStringLiteral("и ещё %1…").arg(order.items.size() - kCardLines);
    }
    return lines;
}

OrderDetails order_details(const backend::KioskOrderOut& order) {
    OrderDetails out;
    out.title = QStringLiteral("Заказ №%1").arg(order_number(order));
    out.rows = {{QStringLiteral("Статус"), order_status_look(order).label},
                {QStringLiteral("Создан"), order_time_text(order.created_at)},
                {QStringLiteral("Сумма"), money_text(order.total)},
                {QStringLiteral("Позиции"), QString::fromStdString(order.items_summary)}};
    QStringList body;
    for (const auto& item : order.items) {
        const double total = item.line_total != 0 ? item.line_total : item.price * item.qty;
        const QString name =
            item.name.empty() ? QStringLiteral("—") : QString::fromStdString(item.name);
        body << QStringLiteral("• %1 × %2 — %3").arg(name, print_qty(item.qty), money_text(total));
    }
    if (order.note && !order.note->empty()) {
        if (!body.isEmpty()) {
            body << QString();
        }
        body << QStringLiteral("Комментарий: ") + QString::fromStdString(*order.note);
    }
    if (!body.isEmpty()) {
        out.body = body.join('\n');
        if (!order.items.empty()) {
            out.body_title = QStringLiteral("Состав");
        }
    }
    return out;
}

PrintedKioskOrder printed_order(const backend::KioskOrderOut& order) {
    PrintedKioskOrder out;
    out.number = QString::number(order_number(order));
    out.status = status_of(order);
    out.status_label = order_status_look(order).label;
    out.total = order.total;
    out.created_at = order_time_text(order.created_at);
    out.note = QString::fromStdString(order.note.value_or(""));
    for (const auto& item : order.items) {
        out.items.push_back({QString::fromStdString(item.name), item.qty, item.price});
    }
    return out;
}

}  // namespace vendello::app
