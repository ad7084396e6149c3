#pragma once

// The customer display's side of the till: what the buyer should see now, followed from the
// cash desk's signals (no API call per change), and published to the main PC for the display's
// web page — a short while after the last change, through the call runner, so a burst of scans
// sends one request and none of them waits on it.

#include <QObject>

#include <cstdint>

#include "app/api/till_number.h"
#include "backend/wire/display_records.h"

class QTimer;

namespace vendello::app {

class CashDesk;

class CustomerDisplayFeed : public QObject {
    Q_OBJECT
public:
    // How long "Спасибо за покупку!" stays after a sale.
    static constexpr int kThanksMs = 5000;
    // The quiet time after a change before the main PC hears of it.
    static constexpr int kPublishDelayMs = 250;

    CustomerDisplayFeed(CashDesk* desk, QObject* parent = nullptr);

    const backend::DisplayReceipt& view() const { return m_view; }
    // This till's number on the main PC, as configured now.
    std::int64_t till() const { return configured_till(); }

signals:
    void view_changed();

private:
    void follow_receipt();
    void show_thanks();
    void show(backend::DisplayReceipt view);
    void publish();

    CashDesk* m_desk;
    backend::DisplayReceipt m_view;
    // The amount to pay as last shown: the total of the sale that clears the receipt.
    double m_last_to_pay = 0;
    QTimer* m_thanks_timer;
    QTimer* m_publish_timer;
};

}  // namespace vendello::app
