#pragma once

// Sends the sales a workstation kept while the main PC was unreachable, oldest first, as soon as
// the main PC answers again. Each goes with its request id, so a sale whose answer was lost is
// stored once; it leaves the outbox only after the main PC's answer. A sale the main PC refuses
// (stock ran out, a product was deleted) stays, marked with the main PC's message, until the
// cashier sends it again or deletes it.

#include <QObject>
#include <QTimer>

#include "app/api/sale_outbox.h"

namespace vendello::app {

class ApiClient;

struct DrainOutcome {
    int sent = 0;
    int refused = 0;
    // The main PC did not answer (or could not store now): the rest waits for the next try.
    bool unreachable = false;
};

// Sends up to `limit` queued sales in order; stops at the first that finds no main PC. With
// none queued it only asks whether the main PC answers.
DrainOutcome drain_outbox(SaleOutbox& outbox, ApiClient& client, int limit);

class OutboxSender : public QObject {
    Q_OBJECT
public:
    explicit OutboxSender(QObject* parent = nullptr);

    SaleOutbox& outbox() { return sale_outbox(); }
    // Tries every `interval_ms` while sales are queued or the main PC is away.
    void start(int interval_ms = 3000);
    // A try at once, unless one is out; after the outbox was changed by hand, the counts are
    // read again.
    void send_now();
    // A sale went to the outbox because the main PC did not answer.
    void note_unreachable();

    int queued() const { return m_queued; }
    int refused() const { return m_refused; }
    bool sending() const { return m_sending; }
    // The main PC did not answer the last call that needed it.
    bool offline() const { return m_offline; }

signals:
    // The counts, the sending state or the connection state changed.
    void outbox_changed();
    // Every queued sale reached the main PC after a time without it.
    void back_online();

private:
    void set_offline(bool offline);
    void count();
    void finish(DrainOutcome outcome);

    QTimer m_timer;
    bool m_sending = false;
    bool m_offline = false;
    int m_queued = 0;
    int m_refused = 0;
};

}  // namespace vendello::app
