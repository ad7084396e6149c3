#include "app/terminal/customer_display_feed.h"

#include <QTimer>

#include <algorithm>

#include "app/api/call_runner.h"
#include "app/api/display_api.h"
#include "app/terminal/cash_desk.h"
#include "app/terminal/customer_view.h"
#include "backend/config/storage.h"

namespace vendello::app {

namespace {

QTimer* single_shot(int ms, QObject* parent) {
    auto* timer = new QTimer(parent);
    timer->setSingleShot(true);
    timer->setInterval(ms);
    return timer;
}

}  // namespace

CustomerDisplayFeed::CustomerDisplayFeed(CashDesk* desk, QObject* parent)
    : QObject(parent),
      m_desk(desk),
      m_thanks_timer(single_shot(kThanksMs, this)),
      m_publish_timer(single_shot(kPublishDelayMs, this)) {
    connect(desk, &CashDesk::receipt_changed, this, &CustomerDisplayFeed::follow_receipt);
    connect(desk, &CashDesk::sale_made, this, &CustomerDisplayFeed::show_thanks);
    connect(m_thanks_timer, &QTimer::timeout, this, &CustomerDisplayFeed::follow_receipt);
    connect(m_publish_timer, &QTimer::timeout, this, &CustomerDisplayFeed::publish);
    follow_receipt();
}

void CustomerDisplayFeed::follow_receipt() {
    const Receipt& receipt = m_desk->receipt();
    if (!receipt.empty()) {
        m_thanks_timer->stop();
        m_last_to_pay = receipt.to_pay();
    } else if (m_thanks_timer->isActive()) {
        // The thanks stay up until the next product or their time is over.
        return;
    }
    show(customer_view(receipt));
}

void CustomerDisplayFeed::show_thanks() {
    m_thanks_timer->start();
    show(thanks_view(m_last_to_pay));
}

void CustomerDisplayFeed::show(backend::DisplayReceipt view) {
    m_view = std::move(view);
    emit view_changed();
    m_publish_timer->start();
}

void CustomerDisplayFeed::publish() {
    // The newest view replaces any still on its way; a lost one is simply sent with the next.
    call_runner().run<bool>(this, QStringLiteral("publish"),
                            {.work = [till = configured_till(), view = m_view](ApiClient& client) {
                                DisplayApi(client).publish(till, view);
                                return true;
                            }});
}

}  // namespace vendello::app
