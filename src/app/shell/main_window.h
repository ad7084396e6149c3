#pragma once

#include <QDateTime>
#include <QHash>
#include <QMainWindow>
#include <functional>
#include <optional>

class QStackedWidget;
class QTimer;

namespace vendello::app {

class AppRoot;
class CashDesk;
class Page;
class ScanBurstFilter;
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
// cash desk's shift with its running clock. It reaches pages through their roles
// (pages/page_roles.h) and announces what it changes through the app events.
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
    // The page of a key once it exists, else nullptr.
    Page* page(const QString& key) const { return m_pages.value(key); }
    QString current_key() const;
    bool shift_open() const { return m_shift_open; }
    std::optional<QDateTime> shift_start() const { return m_shift_start; }
    QString shift_clock_text() const { return m_clock_text; }

    void navigate(const QString& key);
    // Reads the open shift from the server; a failure leaves the shift closed.
    void restore_shift();
    void tick_clock();
    // The terminal's shift button: closes an open shift after confirmation, else opens one.
    void toggle_shift();
    // True when closing may go on: no open shift, or the cashier closed it now.
    bool close_with_open_shift(const QString& action);
    void logout();
    void handle_serial_barcode(const QString& code);
    // After a sale: product cache, terminal grid, receipt accounts and the visible page.
    void refresh_after_sale(bool reload_products = true);

signals:
    // The user asked to leave the application (logout confirmed).
    void quit_requested();
    // A trimmed, non-empty code from the serial scanner.
    void barcode_scanned(const QString& code);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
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
    void set_shift_state(bool open, std::optional<QDateTime> start);
    void show_shift_on_terminal();
    void sync_shift_with_server();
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

    MainWindowParts m_parts;
    AppRoot* m_root;
    Sidebar* m_sidebar;
    QStackedWidget* m_stack;
    QWidget* m_receipt;
    CashDesk* m_desk = nullptr;
    ScanBurstFilter* m_scan_bursts = nullptr;
    QHash<QString, Page*> m_pages;
    QTimer* m_clock;
    bool m_shift_open = false;
    std::optional<QDateTime> m_shift_start;
    QString m_clock_text = QStringLiteral("00:00:00");
};

}  // namespace vendello::app
