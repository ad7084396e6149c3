#pragma once

// The cash desk's till: the current receipt, the receipts put aside and the last sale, with
// every action the receipt panel offers — adding and removing lines, discount and cash, putting
// aside and bringing back, checkout for cash and on credit, selling finished jobs and printing.
// It holds no widget: the window hands it the panel's choices and redraws the panel from it.
// The till is kept in a file after every change, so neither a restart nor a crash loses it.

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

#include <nlohmann/json.hpp>

#include "app/devices/print_documents.h"
#include "app/terminal/till_store.h"

class QWidget;

namespace vendello::app {

struct CashDeskHooks {
    // Whether a shift is open on this cash desk.
    std::function<bool()> shift_open;
    // A product by id: the jobs and dishes the terminal shows first, then the product cache.
    std::function<std::optional<Product>(const QString& id)> find_product;
    // Where dialogs and messages open.
    QWidget* parent = nullptr;
};

class CashDesk : public QObject {
    Q_OBJECT
public:
    explicit CashDesk(CashDeskHooks hooks, QObject* parent = nullptr);

    const Receipt& receipt() const { return m_till.current; }
    const std::vector<PausedReceipt>& paused() const { return m_till.paused; }
    int paused_count() const { return static_cast<int>(m_till.paused.size()); }
    std::optional<std::int64_t> last_sale_id() const { return m_last_sale; }
    // The change of the last sale paid in cash with the amount received typed in: the panel
    // keeps showing it until the next product goes on the receipt.
    std::optional<double> last_change() const { return m_last_change; }
    // A checkout, a job sale, a client list or a receipt to print is out.
    bool busy() const { return m_busy; }

    void add_product(const QString& id, double qty = 1);
    void remove_item(const QString& id);
    // Refused for jobs, which are sold once each.
    void set_quantity(const QString& id, double qty);
    void set_discount(double value);
    void set_received(double value);
    void pay_exact();
    void pause();
    // Brings the paused receipt at `index` back; a non-empty current receipt is put aside in
    // its place. False for an index that is not there.
    bool restore(int index);
    void clear();
    // The window refreshes the panel's accounts first and passes its choice.
    void sell(std::optional<std::int64_t> account_id, const QString& account_name);
    void sell_on_credit();
    void print_receipt();
    // Marks the lines whose products have left the catalogue.
    void check_catalogue();

signals:
    // The receipt or the paused list changed: redraw the panel.
    void receipt_changed();
    // Discount and received fields show these values (after clearing, putting aside, bringing
    // back or starting with a kept receipt), without their change signals.
    void inputs_written(double discount, double received);
    // The received field shows this amount without its change signal.
    void received_written(double amount);
    // The server accepted a sale: products, accounts and pages follow.
    void sale_made();
    // The main PC did not answer a cash sale, which waits in the outbox (after sale_made).
    void sale_kept();
    // The receipt panel disables its sale buttons meanwhile; the till itself refuses every
    // change and sale until the answer, so nothing is sent twice.
    void busy_changed(bool busy);
    // An action ended: the barcode field takes the focus back.
    void action_finished();

private:
    bool require_shift();
    // Each warns and returns true when the receipt cannot be sold as it is.
    bool refuse_mixed();
    bool refuse_unavailable(const QString& title);
    void set_busy(bool busy);
    void save();
    void changed();
    void reset_inputs();
    // Sends a goods sale; `credit` changes only the messages.
    void send_sale(nlohmann::json payload, bool credit, const QString& account_name);
    void sell_jobs(std::int64_t account_id, const QString& account_name);
    // Sends the new client the cashier filled in, then the sale on credit for them.
    void create_credit_client(const nlohmann::json& payload);
    void continue_on_credit(std::int64_t client_id);
    // The change owed on a sale of `total` paid in cash; none when no amount was typed in.
    std::optional<double> change_for(double total) const;
    // Clears the receipt after an accepted sale, keeps its change and offers to print it.
    // Without an id the sale was kept on this workstation (keep_sale).
    void after_sale(std::optional<std::int64_t> sale_id, const QString& message,
                    const QString& title, std::optional<double> change = std::nullopt);
    // The main PC did not answer a cash sale, which is now in the outbox: the till treats it as
    // made, lowers the stock it shows and can print it with a note.
    void keep_sale(const QString& account_name);
    void print_document(const PrintedSale& sale);
    void replay_deferred();

    CashDeskHooks m_hooks;
    TillState m_till;
    std::optional<std::int64_t> m_last_sale;
    // The last sale when it was kept for the main PC: printed from the receipt it was.
    std::optional<PrintedSale> m_kept_sale;
    std::optional<double> m_last_change;
    bool m_busy = false;
    // Scans that came while a sale was out; they go on the till once its answer is in.
    std::vector<std::pair<QString, double>> m_deferred;
};

}  // namespace vendello::app
