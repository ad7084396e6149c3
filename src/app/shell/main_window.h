#pragma once

#include <QHash>
#include <QMainWindow>
#include <functional>

class QStackedWidget;

namespace vendello::app {

class AppRoot;
class CashDesk;
class CustomerDisplayController;
class OutboxSender;
class Page;
class ScanBurstFilter;
class ShiftController;
class Sidebar;

// What the window builds its pages and its receipt panel from. An empty function means the
// program's own: the navigation table's factories, and the receipt panel.
struct MainWindowParts {
    // nullptr for a key without a page.
    std::function<Page*(const QString& key, QWidget* parent)> make_page;
    std::function<QWidget*(QWidget* parent)> make_receipt;
};

// The one top-level window: the floating sidebar, the page stack (terminal and settings from the
// start, every other page on its first visit), the receipt panel on the terminal page, and the
// cash desk's shift with its running clock on the terminal (shift_controller.h). It reaches
// pages through their roles (pages/page_roles.h) and announces what it changes through the app
// events.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kReceiptWidth = 332;

    explicit MainWindow(QWidget* parent = nullptr);
    explicit MainWindow(MainWindowParts parts, QWidget* parent = nullptr);
    ~MainWindow() override;

    Sidebar* sidebar() const { return m_sidebar; }
    QStackedWidget* stack() const { return m_stack; }
    QWidget* receipt_panel() const { return m_receipt; }
    CashDesk* cash_desk() const { return m_desk; }
    CustomerDisplayController* customer_display() const { return m_customer_display; }
    ShiftController* shift() const { return m_shift; }
    // A workstation's sender of the sales it kept for its main PC; none elsewhere.
    OutboxSender* outbox() const { return m_outbox; }
    // The page of a key once it exists, else nullptr.
    Page* page(const QString& key) const { return m_pages.value(key); }
    QString current_key() const;

    void navigate(const QString& key);
    // Asks first, and with an open shift closes it first; quit_requested follows.
    void logout();
    void handle_serial_barcode(const QString& code);
    // After a sale: product cache, terminal grid, receipt accounts and the visible page.
    void refresh_after_sale(bool reload_products = true);
    // What a kiosk sign-in opens: the kiosk page alone, full-screen, with no sidebar and no way
    // to another page. Only the administrator's PIN leaves it (ask_to_leave_kiosk).
    void enter_kiosk_mode();
    bool kiosk_mode() const { return m_kiosk_mode; }
    // Asks for the PIN; the server checks it and counts a wrong one as the lock screen does.
    void ask_to_leave_kiosk();

signals:
    // The user asked to leave the application (logout confirmed).
    void quit_requested();
    // A trimmed, non-empty code from the serial scanner.
    void barcode_scanned(const QString& code);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // A workstation sends the sales it kept for the main PC and shows those it refused.
    void follow_outbox();
    void show_outbox();
    Page* ensure_page(const QString& key);
    void add_page(const QString& key, Page* page);
    // Makes the connections of the roles the page has.
    void connect_page(Page* page);
    // The existing page with this role, else nullptr.
    template <class Role>
    Role* page_with_role() const;
    void refresh_receipt_accounts();
    // Hands a written setting to the pages with a role that show it.
    void apply_written_setting(const QString& key);
    // The shift line of the terminal, after every change of the shift and tick of its clock.
    void show_shift_on_terminal();
    void on_theme_changed();
    void start_equipment();
    void stop_equipment();
    // The till behind the receipt panel, its keys and the scans typed outside the barcode field.
    void setup_till();
    void connect_receipt_panel();
    void add_till_shortcuts();
    void redraw_receipt();
    void focus_scan_field();
    void choose_paused_receipt();
    void leave_kiosk_mode();

    MainWindowParts m_parts;
    AppRoot* m_root;
    Sidebar* m_sidebar;
    QStackedWidget* m_stack;
    QWidget* m_receipt;
    CashDesk* m_desk = nullptr;
    CustomerDisplayController* m_customer_display = nullptr;
    OutboxSender* m_outbox = nullptr;
    ShiftController* m_shift = nullptr;
    ScanBurstFilter* m_scan_bursts = nullptr;
    QHash<QString, Page*> m_pages;
    QWidget* m_rail = nullptr;
    bool m_kiosk_mode = false;
};

}  // namespace vendello::app
