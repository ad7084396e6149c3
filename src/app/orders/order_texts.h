#pragma once

// What the orders page shows of an order: its status step, its times, its lines, its details
// and its slip, from the record the server answers with.

#include <QString>

#include <optional>
#include <vector>

#include "app/devices/print_documents.h"
#include "app/ui/details_dialog.h"
#include "backend/wire/kiosk_records.h"

namespace vendello::app {

struct OrderStatusLook {
    QString label;
    // The badge's style class.
    const char* badge = "orderBadgeNew";
    // The next status and its button's text; empty at the end of the road.
    QString next;
    QString next_text;
};

// An unknown status shows the server's label (or the status itself) with the "new" badge.
OrderStatusLook order_status_look(const backend::KioskOrderOut& order);
bool is_active_order(const backend::KioskOrderOut& order);

// The order's number, or its id when it has none.
std::int64_t order_number(const backend::KioskOrderOut& order);

// A queue tab: its key, caption and the statuses it asks the server for (empty: all).
struct OrderFilter {
    QString key;
    QString caption;
    QString statuses;
};
const std::vector<OrderFilter>& order_filters();
const OrderFilter& order_filter(const QString& key);

// The stored local moment as "DD.MM.YYYY HH:MM"; unreadable text as stored.
QString order_time_text(const std::string& stamp);

// "• {name} × {qty}" for the first five lines, then "и ещё {count}…".
QStringList order_card_lines(const backend::KioskOrderOut& order);

struct OrderDetails {
    QString title;
    std::vector<DetailsDialog::Row> rows;
    std::optional<QString> body;
    QString body_title;
};
OrderDetails order_details(const backend::KioskOrderOut& order);

PrintedKioskOrder printed_order(const backend::KioskOrderOut& order);

}  // namespace vendello::app
