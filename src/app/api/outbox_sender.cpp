#include "app/api/outbox_sender.h"

#include "app/api/call_runner.h"
#include "app/api/sales_api.h"

namespace vendello::app {

namespace {

// Enough for one try to finish well within the interval on a slow network.
constexpr int kSalesPerTry = 200;
// Long enough for a main PC on a slow network, short enough that a cashier never waits on one
// that is away.
constexpr int kOfflineTimeoutSeconds = 3;

}  // namespace

DrainOutcome drain_outbox(SaleOutbox& outbox, ApiClient& client, int limit) {
    DrainOutcome outcome;
    const std::vector<OutboxSale> queued = outbox.queued(limit);
    if (queued.empty()) {
        // Nothing to send: only whether the main PC answers again.
        try {
            client.health();
        } catch (const ApiError&) {
            outcome.unreachable = true;
        }
        return outcome;
    }
    for (const OutboxSale& sale : queued) {
        nlohmann::json payload = sale.payload;
        payload["request_id"] = sale.request_id;
        payload["made_at"] = sale.made_at;
        try {
            SalesApi(client).create_sale(payload);
            outbox.remove(sale.id);
            ++outcome.sent;
        } catch (const ApiStatusError& error) {
            // A refusal of this sale; a server fault or a refused key is no answer about it.
            if (error.status() >= 500 || error.status() == 401 || error.status() == 403) {
                outcome.unreachable = true;
                return outcome;
            }
            outbox.refuse(sale.id, error.what());
            ++outcome.refused;
        } catch (const ApiError&) {
            outcome.unreachable = true;
            return outcome;
        }
    }
    return outcome;
}

OutboxSender::OutboxSender(QObject* parent) : QObject(parent) {
    connect(&m_timer, &QTimer::timeout, this, &OutboxSender::send_now);
    count();
}

void OutboxSender::start(int interval_ms) {
    m_timer.start(interval_ms);
    send_now();
}

void OutboxSender::set_offline(bool offline) {
    m_offline = offline;
    call_runner().set_timeout_cap(offline ? kOfflineTimeoutSeconds : 0);
}

void OutboxSender::note_unreachable() {
    set_offline(true);
    count();
    emit outbox_changed();
}

void OutboxSender::count() {
    m_queued = outbox().queued_count();
    m_refused = outbox().refused_count();
}

void OutboxSender::send_now() {
    const int queued = m_queued;
    const int refused = m_refused;
    count();
    if (queued != m_queued || refused != m_refused) {
        emit outbox_changed();
    }
    if (m_sending || (m_queued == 0 && !m_offline)) {
        return;
    }
    m_sending = true;
    emit outbox_changed();
    call_runner().run<DrainOutcome>(
        this, QStringLiteral("send"),
        {.work =
             [](ApiClient& client) { return drain_outbox(sale_outbox(), client, kSalesPerTry); },
         .done = [this](DrainOutcome outcome) { finish(outcome); },
         .failed = [this](const QString&) { finish({.unreachable = true}); }});
}

void OutboxSender::finish(DrainOutcome outcome) {
    m_sending = false;
    count();
    const bool was_offline = m_offline;
    set_offline(outcome.unreachable);
    emit outbox_changed();
    if (!outcome.unreachable && m_queued > 0) {
        // More than one try's worth was queued: the next part at once.
        send_now();
        return;
    }
    if (was_offline && !m_offline && m_queued == 0) {
        emit back_online();
    }
}

}  // namespace vendello::app
