#include "app/shell/main_window.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>

#include "app/api/app_events.h"
#include "app/api/catalog_keeper.h"
#include "app/api/catalog_snapshot.h"
#include "app/api/outbox_sender.h"
#include "app/api/product_cache.h"
#include "app/devices/equipment_watcher.h"
#include "app/devices/serial_barcode_scanner.h"
#include "app/pages/page_roles.h"
#include "app/settings/settings_panel.h"
#include "app/shell/app_root.h"
#include "app/shell/nav_table.h"
#include "app/shell/sidebar.h"
#include "app/terminal/cash_desk.h"
#include "app/terminal/customer_display.h"
#include "app/terminal/kept_sales_dialog.h"
#include "app/terminal/receipt_panel.h"
#include "app/terminal/scan_burst_filter.h"
#include "app/terminal/shift_controller.h"
#include "app/terminal/shift_journal_dialog.h"
#include "app/terminal/shift_texts.h"
#include "app/ui/dialog_runner.h"
#include "app/ui/message_box.h"
#include "app/ui/widget_state.h"
#include "backend/config/network_config.h"

namespace vendello::app {

namespace {

const QString kTerminal = QStringLiteral("terminal");
const QString kSettings = QString::fromUtf8(kSettingsKey);
const QString kWarehouse = QStringLiteral("warehouse");
// The settings that pages with a role show: the terminal's tabs and the warehouse's buttons
// (wh_btn_import, wh_btn_add_product, ...).
constexpr const char* kTerminalTabsKey = "terminal_tabs";
constexpr const char* kWarehouseButtonPrefix = "wh_btn_";

// The pages that show stock or money: after a sale the one on screen reloads.
const QStringList kRefreshedAfterSale{QStringLiteral("sales"), QStringLiteral("balance"),
                                      kWarehouse, QStringLiteral("stats")};
// The pages that draw their own colours into charts and lists.
const QStringList kRefreshedOnThemeChange{QStringLiteral("balance"), QStringLiteral("stats")};

bool settings_allowed() {
    try {
        return backend::can_access_app_settings();
    } catch (const std::exception&) {
        return true;
    }
}

// Fills the empty factories before the constructor body runs, so the rest of the window can call
// both without checking them.
MainWindowParts with_defaults(MainWindowParts parts) {
    if (!parts.make_page) {
        parts.make_page = &make_nav_page;
    }
    if (!parts.make_receipt) {
        parts.make_receipt = [](QWidget* parent) -> QWidget* { return new ReceiptPanel(parent); };
    }
    return parts;
}

}  // namespace

MainWindow::MainWindow(QWidget* parent) : MainWindow(MainWindowParts{}, parent) {}

MainWindow::MainWindow(MainWindowParts parts, QWidget* parent)
    : QMainWindow(parent), m_parts(with_defaults(std::move(parts))) {
    setWindowTitle(QStringLiteral("Vendello — Терминал"));
    resize(1360, 860);
    setMinimumSize(1180, 740);

    m_root = new AppRoot(this);
    auto* layout = new QHBoxLayout(m_root);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_rail = new QWidget(m_root);
    m_rail->setObjectName(QStringLiteral("sidebarRail"));
    set_style_class(m_rail, "sidebarRail");
    m_rail->setFixedWidth(Sidebar::kCollapsedWidth);
    layout->addWidget(m_rail);

    // The sidebar floats over the pages: a child of the root but not in its layout.
    m_sidebar = new Sidebar(m_root);
    m_root->set_overlay(m_sidebar);
    connect(m_sidebar, &Sidebar::navigated, this, &MainWindow::navigate);
    connect(m_sidebar->logout_btn(), &QToolButton::clicked, this, &MainWindow::logout);

    ShiftHooks shift_hooks;
    shift_hooks.parent = this;
    shift_hooks.buttons = [this] {
        QList<QWidget*> buttons;
        if (auto* terminal = page_with_role<TerminalPage>()) {
            for (auto* button :
                 terminal->findChildren<QPushButton*>(QStringLiteral("shiftToggleBtn"))) {
                buttons.append(button);
            }
        }
        return buttons;
    };
    m_shift = new ShiftController(std::move(shift_hooks), this);
    connect(&app_events(), &AppEvents::shift_changed, this, &MainWindow::show_shift_on_terminal);
    connect(m_shift, &ShiftController::clock_changed, this, &MainWindow::show_shift_on_terminal);

    setup_till();
    m_stack = new QStackedWidget(m_root);
    m_stack->setObjectName(QStringLiteral("pageStack"));
    add_page(kTerminal, m_parts.make_page(kTerminal, m_stack));
    add_page(kSettings, m_parts.make_page(kSettings, m_stack));
    layout->addWidget(m_stack, 1);
    connect(&app_events(), &AppEvents::settings_changed, this, &MainWindow::apply_written_setting);

    m_receipt = m_parts.make_receipt(m_root);
    m_receipt->setObjectName(QStringLiteral("receiptPanel"));
    set_style_class(m_receipt, "receiptPanel");
    m_receipt->setAttribute(Qt::WA_StyledBackground, true);
    m_receipt->setFixedWidth(kReceiptWidth);
    layout->addWidget(m_receipt);
    setCentralWidget(m_root);
    connect_receipt_panel();
    add_till_shortcuts();

    show_shift_on_terminal();
    m_shift->restore();
    connect(&app_events(), &AppEvents::theme_changed, this, &MainWindow::on_theme_changed);

    m_stack->setCurrentWidget(m_pages.value(kTerminal));
    m_sidebar->sync_overlay_geometry();
    if (backend::is_client_mode()) {
        follow_outbox();
    }
    start_equipment();
}

MainWindow::~MainWindow() {
    // Covers a window destroyed without passing through closeEvent, which also stops the
    // equipment.
    stop_equipment();
}

void MainWindow::start_equipment() {
    SerialBarcodeScanner& scanner = get_serial_scanner();
    connect(&scanner, &SerialBarcodeScanner::barcode_scanned, this,
            &MainWindow::handle_serial_barcode);
    // The signal is connected first, so no code read after the port opens can be lost.
    scanner.apply_settings();
    get_equipment_watcher().start_soon();
}

// The scanner and the watcher outlive the window: they must not keep reading for it.
void MainWindow::stop_equipment() {
    get_equipment_watcher().stop();
    get_serial_scanner().stop();
}

void MainWindow::add_page(const QString& key, Page* page) {
    if (!page) {
        // A key without a page is not stored, so m_pages holds no null values; current_key relies
        // on that.
        return;
    }
    connect_page(page);
    m_stack->addWidget(page);
    m_pages.insert(key, page);
}

void MainWindow::connect_page(Page* page) {
    if (auto* settings = qobject_cast<SettingsPanel*>(page)) {
        connect(settings, &SettingsPanel::logout_requested, this, &MainWindow::logout);
    }
    if (auto* terminal = qobject_cast<TerminalPage*>(page)) {
        connect(terminal, &TerminalPage::open_shift_clicked, m_shift, &ShiftController::toggle);
        connect(terminal, &TerminalPage::journal_clicked, this, [this] {
            ShiftJournalDialog journal(this);
            run_dialog(journal);
        });
        connect(terminal, &TerminalPage::product_selected, m_desk,
                [this](const QString& id) { m_desk->add_product(id); });
        connect(terminal, &TerminalPage::product_counted, m_desk, &CashDesk::add_product);
        if (m_scan_bursts) {
            m_scan_bursts->set_scan_field(terminal->scan_field());
        }
    }
    if (auto* kiosk = qobject_cast<KioskPage*>(page)) {
        connect(kiosk, &KioskPage::leave_requested, this, &MainWindow::ask_to_leave_kiosk);
    }
}

template <class Role>
Role* MainWindow::page_with_role() const {
    // QHash has no fixed order, so the result is predictable only while a single page has the
    // role.
    for (Page* page : m_pages) {
        if (auto* role = qobject_cast<Role*>(page)) {
            return role;
        }
    }
    return nullptr;
}

// Creates a page on first use and returns the same one afterwards. For a key without a page
// add_page stores nothing and the result is nullptr, so the factory is asked again on the next
// call.
Page* MainWindow::ensure_page(const QString& key) {
    if (Page* existing = m_pages.value(key)) {
        return existing;
    }
    Page* page = m_parts.make_page(key, m_stack);
    add_page(key, page);
    if (auto* warehouse = qobject_cast<WarehousePage*>(page)) {
        warehouse->apply_settings_buttons();
    }
    return page;
}

// A setting written through the settings model reaches the pages that show it; the model has
// the new value by then. An empty key stands for every setting.
void MainWindow::apply_written_setting(const QString& key) {
    const bool every = key.isEmpty();
    if (every || key == QLatin1String(kTerminalTabsKey)) {
        if (auto* terminal = page_with_role<TerminalPage>()) {
            terminal->apply_terminal_tabs();
        }
    }
    if (every || key.startsWith(QLatin1String(kWarehouseButtonPrefix))) {
        // A warehouse page not created yet applies them as it is created.
        if (auto* warehouse = page_with_role<WarehousePage>()) {
            warehouse->apply_settings_buttons();
        }
    }
}

// Gives an empty string when the current widget is not a registered page: the cast then yields
// nullptr, which matches no value in m_pages.
QString MainWindow::current_key() const {
    return m_pages.key(qobject_cast<Page*>(m_stack->currentWidget()));
}

void MainWindow::refresh_receipt_accounts() {
    // A widget from a custom make_receipt may lack this role, and then there are no accounts to
    // refresh.
    if (auto* receipt = qobject_cast<ReceiptView*>(m_receipt)) {
        receipt->refresh_accounts();
    }
}

void MainWindow::navigate(const QString& key) {
    // The customer at a kiosk reaches no other page.
    if (m_kiosk_mode && key != QLatin1String(kKioskKey)) {
        return;
    }
    if (key == kSettings && !settings_allowed()) {
        AppMessageBox::information(
            this, QStringLiteral("Настройки"),
            QStringLiteral("Настройки организации доступны только администратору на главном "
                           "компьютере."));
        return;
    }
    Page* target = ensure_page(key);
    if (!target) {
        return;
    }
    // Showing or hiding the fixed-width receipt panel must not move or resize the window.
    const QRect kept = geometry();
    if (key == kTerminal) {
        // The panel reloads its accounts off the UI thread as it is shown.
        m_receipt->show();
    } else {
        m_receipt->hide();
    }
    m_stack->setCurrentWidget(target);
    setGeometry(kept);

    target->on_shown();
}

void MainWindow::show_shift_on_terminal() {
    if (auto* terminal = page_with_role<TerminalPage>()) {
        terminal->set_shift_open(m_shift->open(), m_shift->clock_text());
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (m_kiosk_mode) {
        // Closing the kiosk is leaving it: the PIN first.
        event->ignore();
        QTimer::singleShot(0, this, &MainWindow::ask_to_leave_kiosk);
        return;
    }
    if (m_shift->open()) {
        event->ignore();
        // The window closes once the server has closed the shift, on the next turn: a close
        // asked for while this one is handled would be dropped.
        m_shift->close_then(QStringLiteral("закрыть окно"),
                            [this] { QTimer::singleShot(0, this, &QWidget::close); });
        return;
    }
    stop_equipment();
    m_customer_display->shut();
    event->accept();
}

void MainWindow::logout() {
    if (AppMessageBox::question(this, QStringLiteral("Выход"),
                                QStringLiteral("Выйти из аккаунта и закрыть приложение?")) !=
        AppMessageBox::Yes) {
        return;
    }
    m_shift->close_then(QStringLiteral("выйти из приложения"), [this] { emit quit_requested(); });
}

void MainWindow::handle_serial_barcode(const QString& code) {
    const QString trimmed = code.trimmed();
    // At the kiosk no one works the till: a scan there must not fill the cashier's receipt.
    if (trimmed.isEmpty() || m_kiosk_mode) {
        return;
    }
    if (auto* terminal = page_with_role<TerminalPage>()) {
        terminal->handle_barcode_scan(trimmed);
    }
    emit barcode_scanned(trimmed);
}

void MainWindow::refresh_after_sale(bool reload_products) {
    // The product cache follows a sale by itself (it listens for sale_completed and asks only
    // for what changed), so announcing the sale is the reload.
    if (reload_products) {
        emit app_events().sale_completed();
    }
    if (auto* terminal = page_with_role<TerminalPage>()) {
        terminal->refresh_products(false);
    }
    refresh_receipt_accounts();
    // The terminal is not in the list because it was refreshed above. The cast gives nullptr for a
    // foreign widget, hence the check before the key lookup.
    if (auto* shown = qobject_cast<Page*>(m_stack->currentWidget());
        shown && kRefreshedAfterSale.contains(m_pages.key(shown))) {
        shown->schedule_refresh();
    }
}

void MainWindow::on_theme_changed() {
    if (auto* terminal = page_with_role<TerminalPage>()) {
        terminal->refresh_products(true);
    }
    for (const QString& key : kRefreshedOnThemeChange) {
        if (Page* page = m_pages.value(key)) {
            page->refresh();
        }
    }
}

void MainWindow::follow_outbox() {
    new CatalogKeeper(catalog_snapshot_path(), this);
    m_outbox = new OutboxSender(this);
    if (product_cache().restored_from()) {
        // Started without the main PC: the sender asks after it until it answers.
        m_outbox->note_unreachable();
    }
    connect(&product_cache(), &ProductCache::products_reloaded, this, &MainWindow::show_outbox);
    connect(m_desk, &CashDesk::sale_kept, m_outbox, &OutboxSender::note_unreachable);
    connect(m_outbox, &OutboxSender::outbox_changed, this, &MainWindow::show_outbox);
    // The kept sales are on the main PC now: stock, money and lists follow it again.
    connect(m_outbox, &OutboxSender::back_online, this, [] { emit app_events().sale_completed(); });
    connect(m_sidebar, &Sidebar::kept_sales_clicked, this, [this] {
        KeptSalesDialog dialog(*m_outbox, this);
        run_dialog(dialog);
    });
    show_outbox();
    m_outbox->start();
}

void MainWindow::show_outbox() {
    m_sidebar->show_kept_sales(m_outbox->refused());
    if (auto* terminal = page_with_role<TerminalPage>()) {
        terminal->set_main_pc_line(main_pc_line(m_outbox->queued(), m_outbox->offline(),
                                                m_outbox->sending(),
                                                product_cache().restored_from()));
    }
}

}  // namespace vendello::app
