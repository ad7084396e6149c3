#pragma once

// The parts of particular pages that the main window drives. A page takes a role by deriving
// from its class; the window finds the role with qobject_cast. A page without the role is
// skipped, and a misspelt hook fails to compile instead of silently doing nothing. Each role here
// has a real page that takes it; a screen that the window will drive brings its role along.

#include <QFrame>
#include <QLineEdit>

#include <optional>

#include "app/api/product_cache.h"
#include "app/pages/page.h"

namespace vendello::app {

// The cash-desk terminal: product grid, shift line and barcode input.
class TerminalPage : public Page {
    Q_OBJECT
public:
    using Page::Page;
    // The shift line, open or closed, with the elapsed time "HH:MM:SS" (hours may grow).
    virtual void set_shift_open(bool open, const QString& elapsed) = 0;
    // A workstation's line about its main PC and the sales kept for it; empty hides it.
    virtual void set_main_pc_line(const QString& line) = 0;
    // A serial scanner's code; it reaches the terminal whichever page is on screen. True when a
    // product was found and offered.
    virtual bool handle_barcode_scan(const QString& code) = 0;
    // Redraws the product grid from the product cache, reloading the cache first if asked.
    virtual void refresh_products(bool reload) = 0;
    // Re-reads which product tabs are offered; the window calls it when `terminal_tabs` is
    // written.
    virtual void apply_terminal_tabs() = 0;
    // After any action at the till the barcode field takes the focus back.
    virtual void focus_scan_field() = 0;
    // Where scans are typed; keyboard bursts elsewhere are taken for scans too.
    virtual QLineEdit* scan_field() const = 0;
    // The entry as the terminal shows it now (jobs and dishes are only there).
    virtual std::optional<Product> find_cached_product(const QString& id) const = 0;

signals:
    void open_shift_clicked();
    void journal_clicked();
    // A product id as the product cache has it ("task:{id}" and "dish:{id}" included).
    void product_selected(const QString& id);
    // A product with its quantity: read from a scale label or typed before the scan ("5*").
    void product_counted(const QString& id, double qty);
};

// The warehouse: products, categories, suppliers and the stock count.
class WarehousePage : public Page {
    Q_OBJECT
public:
    using Page::Page;
    // Shows the action buttons the `wh_btn_*` settings allow; the window calls it when the page
    // is created and when one of them is written.
    virtual void apply_settings_buttons() = 0;
};

// The self-order kiosk. A kiosk sign-in shows it alone, full-screen (the window's kiosk mode);
// leaving that mode is the staff's, behind the PIN.
class KioskPage : public Page {
    Q_OBJECT
public:
    using Page::Page;
    // Shows or hides the way out of kiosk mode.
    virtual void set_kiosk_mode(bool on) = 0;

signals:
    // Someone at the kiosk asked to leave kiosk mode; the window asks for the PIN.
    void leave_requested();
};

// The receipt panel at the right of the terminal page.
class ReceiptView : public QFrame {
    Q_OBJECT
public:
    using QFrame::QFrame;
    // Re-reads the accounts a sale can be paid into.
    virtual void refresh_accounts() = 0;
};

}  // namespace vendello::app
