#include "app/shell/main_window.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>

#include "app/api/api_client.h"
#include "app/api/product_cache.h"
#include "app/page_calls.h"
#include "app/shell/app_root.h"
#include "app/shell/nav_table.h"
#include "app/shell/page_factory.h"
#include "app/shell/shift_clock.h"
#include "app/shell/sidebar.h"
#include "app/terminal/shift_close_confirm.h"
#include "app/ui/message_box.h"
#include "app/ui/theme.h"
#include "app/ui/widget_state.h"
#include "backend/network_config.h"

namespace vendello::app {

namespace {

const QString kTerminal = QStringLiteral("terminal");
const QString kSettings = QString::fromUtf8(kSettingsKey);
const QString kZeroClock = QStringLiteral("00:00:00");

bool settings_allowed() {
    try {
        return backend::can_access_app_settings();
    } catch (const std::exception&) {
        return true;
    }
}

QString error_text(const std::exception& e) {
    return QString::fromStdString(e.what());
}

}  // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Vendello — Терминал"));
    resize(1360, 860);
    setMinimumSize(1180, 740);

    m_root = new AppRoot(this);
    auto* layout = new QHBoxLayout(m_root);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* rail = new QWidget(m_root);
    rail->setObjectName(QStringLiteral("sidebarRail"));
    set_style_class(rail, "sidebarRail");
    rail->setFixedWidth(Sidebar::kCollapsedWidth);
    layout->addWidget(rail);

    // The sidebar floats over the pages: a child of the root but not in its layout.
    m_sidebar = new Sidebar(m_root);
    m_root->set_overlay(m_sidebar);
    connect(m_sidebar, &Sidebar::navigated, this, &MainWindow::navigate);
    connect(m_sidebar->logout_btn(), &QToolButton::clicked, this, &MainWindow::logout);

    m_stack = new QStackedWidget(m_root);
    m_stack->setObjectName(QStringLiteral("pageStack"));
    add_page(kTerminal, create_page(kTerminal, m_stack));
    add_page(kSettings, create_page(kSettings, m_stack));
    layout->addWidget(m_stack, 1);

    m_receipt = new QFrame(m_root);
    m_receipt->setObjectName(QStringLiteral("receiptPanel"));
    set_style_class(m_receipt, "receiptPanel");
    m_receipt->setAttribute(Qt::WA_StyledBackground, true);
    m_receipt->setFixedWidth(kReceiptWidth);
    layout->addWidget(m_receipt);
    setCentralWidget(m_root);

    m_clock = new QTimer(this);
    m_clock->setInterval(1000);
    connect(m_clock, &QTimer::timeout, this, &MainWindow::tick_clock);
    m_clock->start();

    restore_shift();
    subscribe(this, [this](bool) { on_theme_changed(); });

    m_stack->setCurrentWidget(m_pages.value(kTerminal));
    m_sidebar->sync_overlay_geometry();
}

void MainWindow::add_page(const QString& key, QWidget* page) {
    if (!page) {
        return;
    }
    m_stack->addWidget(page);
    m_pages.insert(key, page);
}

QWidget* MainWindow::ensure_page(const QString& key) {
    if (QWidget* existing = m_pages.value(key)) {
        return existing;
    }
    QWidget* page = create_page(key, m_stack);
    add_page(key, page);
    if (page && key == QLatin1String("warehouse")) {
        call_page(page, "apply_settings_buttons");
    }
    return page;
}

QString MainWindow::current_key() const {
    return m_pages.key(m_stack->currentWidget());
}

void MainWindow::navigate(const QString& key) {
    if (key == kSettings && !settings_allowed()) {
        AppMessageBox::information(
            this, QStringLiteral("Настройки"),
            QStringLiteral("Настройки организации доступны только администратору на главном "
                           "компьютере."));
        return;
    }
    QWidget* target = ensure_page(key);
    if (!target) {
        return;
    }
    // Showing or hiding the fixed-width receipt panel must not move or resize the window.
    const QRect kept = geometry();
    if (key == kTerminal) {
        m_receipt->show();
        call_page(m_receipt, "refresh_accounts");
    } else {
        m_receipt->hide();
    }
    m_stack->setCurrentWidget(target);
    setGeometry(kept);

    if (key == kSettings) {
        call_page(target, "reload");
    } else if (key == QLatin1String("kiosk")) {
        call_page(target, "refresh_products");
        call_page(m_pages.value(kTerminal), "refresh_products", false);
    } else if (key == QLatin1String("tv")) {
        if (!call_page(target, "ensure_display_open")) {
            call_page(target, "refresh");
        }
    }
}

void MainWindow::set_shift_state(bool open, std::optional<QDateTime> start) {
    m_shift_open = open;
    m_shift_start = open ? start : std::nullopt;
    m_clock_text = kZeroClock;
    show_shift_on_terminal();
    if (open) {
        tick_clock();
    }
}

void MainWindow::show_shift_on_terminal() {
    call_page(m_pages.value(kTerminal), "set_shift_open", m_shift_open, m_clock_text);
}

void MainWindow::restore_shift() {
    try {
        const Json shift = get_api()->current_shift();
        if (!shift.is_object()) {
            set_shift_state(false, std::nullopt);
            return;
        }
        set_shift_state(true, parse_shift_time(
                                  QString::fromStdString(shift.value("opened_at", std::string()))));
    } catch (const std::exception&) {
        set_shift_state(false, std::nullopt);
    }
}

void MainWindow::tick_clock() {
    if (!m_shift_open || !m_shift_start) {
        return;
    }
    m_clock_text = format_elapsed(m_shift_start->secsTo(QDateTime::currentDateTime()));
    show_shift_on_terminal();
}

// When the window believes a shift is open but the server has none (another workstation closed
// the shared shift), the window follows the server so the shift can be handled again.
void MainWindow::sync_shift_with_server() {
    try {
        if (!get_api()->current_shift().is_object()) {
            set_shift_state(false, std::nullopt);
        }
    } catch (const std::exception&) {
    }
}

void MainWindow::toggle_shift() {
    try {
        if (m_shift_open) {
            if (!confirm_close_shift(this)) {
                return;
            }
            get_api()->close_shift();
            set_shift_state(false, std::nullopt);
        } else {
            const Json shift = get_api()->open_shift();
            set_shift_state(true, parse_shift_time(QString::fromStdString(
                                      shift.is_object() ? shift.value("opened_at", std::string())
                                                        : std::string())));
            m_clock_text = kZeroClock;
            show_shift_on_terminal();
        }
    } catch (const std::exception& e) {
        AppMessageBox::warning(this, QStringLiteral("Смена"),
                               QStringLiteral("Ошибка API смены:\n%1").arg(error_text(e)));
        if (m_shift_open) {
            sync_shift_with_server();
        }
    }
}

bool MainWindow::close_with_open_shift(const QString& action) {
    if (!m_shift_open) {
        return true;
    }
    MessageRequest request;
    request.title = QStringLiteral("Смена открыта");
    request.text =
        QStringLiteral("Перед тем как %1, необходимо закрыть смену.\n\nЗакрыть смену сейчас?")
            .arg(action);
    request.kind = QStringLiteral("warning");
    request.confirm_text = QStringLiteral("Закрыть смену");
    request.cancel_text = QStringLiteral("Отмена");
    request.danger = true;
    request.ok_result = StandardButton::Yes;
    if (prompts().message(this, request) != StandardButton::Yes) {
        return false;
    }
    try {
        get_api()->close_shift();
    } catch (const std::exception& e) {
        AppMessageBox::warning(this, QStringLiteral("Смена"),
                               QStringLiteral("Не удалось закрыть смену:\n%1").arg(error_text(e)));
        sync_shift_with_server();
        return false;
    }
    set_shift_state(false, std::nullopt);
    return true;
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!close_with_open_shift(QStringLiteral("закрыть окно"))) {
        event->ignore();
        return;
    }
    if (QWidget* board = m_pages.value(QStringLiteral("tv"))) {
        call_page(board, "close_display");
    }
    event->accept();
}

void MainWindow::logout() {
    if (AppMessageBox::question(this, QStringLiteral("Выход"),
                                QStringLiteral("Выйти из аккаунта и закрыть приложение?")) !=
        AppMessageBox::Yes) {
        return;
    }
    if (!close_with_open_shift(QStringLiteral("выйти из приложения"))) {
        return;
    }
    emit quit_requested();
}

void MainWindow::handle_serial_barcode(const QString& code) {
    const QString trimmed = code.trimmed();
    if (trimmed.isEmpty()) {
        return;
    }
    call_page(m_pages.value(kTerminal), "handle_barcode_scan", trimmed);
}

void MainWindow::refresh_after_sale(bool reload_products) {
    if (reload_products) {
        reload_products_from_api();
    }
    call_page(m_pages.value(kTerminal), "refresh_products", false);
    call_page(m_receipt, "refresh_accounts");
    for (const char* key : {"sales", "balance", "warehouse", "stats"}) {
        QWidget* page = m_pages.value(QLatin1String(key));
        if (page && page == m_stack->currentWidget()) {
            QTimer::singleShot(0, page, [page] { call_page(page, "refresh"); });
        }
    }
}

void MainWindow::after_kiosk_order() {
    call_page(m_pages.value(QStringLiteral("orders")), "refresh");
    refresh_order_board();
    refresh_after_sale(true);
}

void MainWindow::refresh_order_board() {
    call_page(m_pages.value(QStringLiteral("tv")), "refresh");
}

void MainWindow::on_theme_changed() {
    call_page(m_pages.value(kTerminal), "refresh_products", true);
    for (const char* key : {"balance", "stats"}) {
        call_page(m_pages.value(QLatin1String(key)), "refresh");
    }
    if (QWidget* kiosk = m_pages.value(QStringLiteral("kiosk"))) {
        call_page(kiosk, "refresh_products");
        call_page(kiosk, "refresh_cart");
    }
    QWidget* settings = m_pages.value(kSettings);
    if (settings && settings == m_stack->currentWidget()) {
        call_page(settings, "reload");
    }
}

}  // namespace vendello::app
