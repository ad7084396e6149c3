// The main window's till: the cash desk behind the receipt panel, the till's keys and the scans
// typed outside the barcode field.

#include <QShortcut>

#include "app/api/product_cache.h"
#include "app/api/product_lookup.h"
#include "app/pages/page_roles.h"
#include "app/shell/main_window.h"
#include "app/terminal/cash_desk.h"
#include "app/terminal/customer_display.h"
#include "app/terminal/paused_receipts_dialog.h"
#include "app/terminal/receipt_panel.h"
#include "app/terminal/return_goods_dialog.h"
#include "app/terminal/scan_burst_filter.h"
#include "app/terminal/shift_controller.h"
#include "app/ui/dialog_runner.h"
#include "app/ui/message_box.h"

namespace vendello::app {

void MainWindow::setup_till() {
    CashDeskHooks hooks;
    hooks.shift_open = [this] { return m_shift->open(); };
    hooks.find_product = [this](const QString& id) -> std::optional<Product> {
        if (auto* terminal = page_with_role<TerminalPage>()) {
            if (auto shown = terminal->find_cached_product(id)) {
                return shown;
            }
        }
        return find_product(product_cache().products(), id);
    };
    hooks.parent = this;
    m_desk = new CashDesk(std::move(hooks), this);
    m_customer_display = new CustomerDisplayController(m_desk, this);
    connect(m_desk, &CashDesk::sale_made, this, [this] { refresh_after_sale(true); });
    connect(m_desk, &CashDesk::action_finished, this, &MainWindow::focus_scan_field);
    connect(&product_cache(), &ProductCache::products_reloaded, m_desk, &CashDesk::check_catalogue);

    m_scan_bursts = new ScanBurstFilter(this, nullptr, this);
    m_scan_bursts->set_active_check([this] { return current_key() == QLatin1String("terminal"); });
    connect(m_scan_bursts, &ScanBurstFilter::code_scanned, this, [this](const QString& code) {
        if (auto* terminal = page_with_role<TerminalPage>()) {
            terminal->handle_barcode_scan(code);
        }
    });
}

void MainWindow::connect_receipt_panel() {
    auto* panel = qobject_cast<ReceiptPanel*>(m_receipt);
    if (!panel) {
        return;
    }
    CashDesk* desk = m_desk;
    connect(panel, &ReceiptPanel::sell_clicked, desk, [panel, desk] {
        // An account may have been added or removed elsewhere since the panel read them.
        panel->load_accounts_for_sale([panel, desk] {
            desk->sell(panel->selected_account_id(), panel->selected_account_name());
        });
    });
    connect(panel, &ReceiptPanel::credit_clicked, desk, &CashDesk::sell_on_credit);
    connect(panel, &ReceiptPanel::print_clicked, desk, &CashDesk::print_receipt);
    connect(panel, &ReceiptPanel::pause_clicked, desk, &CashDesk::pause);
    connect(panel, &ReceiptPanel::clear_clicked, desk, &CashDesk::clear);
    connect(panel, &ReceiptPanel::exact_clicked, desk, &CashDesk::pay_exact);
    connect(panel, &ReceiptPanel::item_removed, desk, &CashDesk::remove_item);
    connect(panel, &ReceiptPanel::discount_changed, desk, &CashDesk::set_discount);
    connect(panel, &ReceiptPanel::received_changed, desk, &CashDesk::set_received);
    connect(panel, &ReceiptPanel::quantity_changed, desk, &CashDesk::set_quantity);
    connect(panel, &ReceiptPanel::keypad_digit, panel, &ReceiptPanel::append_key);
    connect(panel, &ReceiptPanel::customer_display_clicked, m_customer_display,
            &CustomerDisplayController::toggle);
    connect(panel, &ReceiptPanel::paused_clicked, this, &MainWindow::choose_paused_receipt);
    connect(panel, &ReceiptPanel::return_clicked, this, [this] {
        ReturnGoodsDialog dialog(this);
        if (run_dialog(dialog) != QDialog::Accepted || !dialog.result_record()) {
            return;
        }
        // Returned goods are back in stock and money left an account.
        refresh_after_sale(true);
        AppMessageBox::information(this, QStringLiteral("Возврат"),
                                   return_done_text(dialog.result_record()->amount));
    });

    connect(desk, &CashDesk::receipt_changed, this, &MainWindow::redraw_receipt);
    connect(desk, &CashDesk::busy_changed, panel, &ReceiptPanel::set_busy);
    connect(desk, &CashDesk::received_written, panel, &ReceiptPanel::set_received_text);
    connect(desk, &CashDesk::inputs_written, panel, [panel](double discount, double received) {
        panel->reset_inputs();
        panel->set_discount_text(discount);
        panel->set_received_text(received);
    });
    // A receipt kept from the last run comes back with its fields.
    panel->set_discount_text(desk->receipt().discount);
    panel->set_received_text(desk->receipt().received);
    redraw_receipt();
}

void MainWindow::redraw_receipt() {
    if (auto* panel = qobject_cast<ReceiptPanel*>(m_receipt)) {
        panel->update_from_receipt(m_desk->receipt(), m_desk->paused_count(),
                                   m_desk->last_change());
    }
}

void MainWindow::choose_paused_receipt() {
    // The test is whether an index was returned, not its value: index 0, the first paused receipt,
    // is restored too, and a cancelled choice does nothing.
    if (const auto index = ask_paused_receipt(this, m_desk->paused())) {
        m_desk->restore(*index);
    }
}

void MainWindow::focus_scan_field() {
    // An action can finish while another page is current, and the focus must not be pulled away
    // from it.
    if (current_key() != QLatin1String("terminal")) {
        return;
    }
    if (auto* terminal = page_with_role<TerminalPage>()) {
        terminal->focus_scan_field();
    }
}

// Function keys read the same in every keyboard layout.
void MainWindow::add_till_shortcuts() {
    auto* panel = qobject_cast<ReceiptPanel*>(m_receipt);
    if (!panel) {
        return;
    }
    // Maps each key to the panel signal of the matching button. F9, for example, emits
    // sell_clicked and runs through the same connection as a click, account refresh included, so a
    // key needs no handler of its own.
    const std::pair<Qt::Key, void (ReceiptPanel::*)()> keys[] = {
        {Qt::Key_F9, &ReceiptPanel::sell_clicked},  {Qt::Key_F10, &ReceiptPanel::credit_clicked},
        {Qt::Key_F6, &ReceiptPanel::print_clicked}, {Qt::Key_F7, &ReceiptPanel::return_clicked},
        {Qt::Key_F8, &ReceiptPanel::pause_clicked}, {Qt::Key_F12, &ReceiptPanel::clear_clicked},
    };
    for (const auto& [key, signal] : keys) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        shortcut->setContext(Qt::WindowShortcut);
        // The panel is the context object, so Qt drops the connection when the panel is destroyed
        // and the captured pointer is not used afterwards.
        connect(shortcut, &QShortcut::activated, panel, [this, panel, signal] {
            // Like the buttons: nothing while a sale is out, nothing off the till.
            if (current_key() == QLatin1String("terminal") && !m_desk->busy()) {
                emit(panel->*signal)();
            }
        });
    }
}

}  // namespace vendello::app
