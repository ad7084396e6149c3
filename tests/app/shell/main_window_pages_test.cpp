// The main window and its pages: creation through the factories, the shown hook, the roles the
// window drives and the app events it announces. Stand-in pages record what reached them.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QStackedWidget>
#include <map>

#include "app/api/app_events.h"
#include "app/api/product_cache.h"
#include "app/app_test_support.h"
#include "app/pages/page_roles.h"
#include "app/shell/main_window.h"
#include "app/shell/nav_table.h"
#include "app/shell/sidebar.h"
#include "app/terminal/shift_controller.h"

namespace vendello::test {
namespace {

using namespace vendello::app;

// What reached one stand-in page.
struct PageLog {
    int shown = 0;
    int refreshes = 0;
    std::vector<std::pair<bool, QString>> shift_lines;
    QStringList main_pc_lines;
    QStringList scans;
    std::vector<bool> product_redraws;  // the reload flag of each redraw
    int tab_applies = 0;
    int button_applies = 0;
    int account_refreshes = 0;
};

// The hooks every stand-in shares: the shown hook keeps the default (a refresh on the next turn
// of the event loop) and both are logged.
template <class Base>
class Logged : public Base {
public:
    Logged(PageLog& log, const QString& key, QWidget* parent)
        : Base(key, key, parent), m_log(log) {}
    void refresh() override { ++m_log.refreshes; }
    void on_shown() override {
        ++m_log.shown;
        Base::on_shown();
    }

protected:
    PageLog& m_log;
};

class FakeTerminal : public Logged<TerminalPage> {
public:
    using Logged::Logged;
    void set_shift_open(bool open, const QString& elapsed) override {
        m_log.shift_lines.emplace_back(open, elapsed);
    }
    void set_main_pc_line(const QString& line) override { m_log.main_pc_lines << line; }
    bool handle_barcode_scan(const QString& code) override {
        m_log.scans << code;
        return true;
    }
    void refresh_products(bool reload) override { m_log.product_redraws.push_back(reload); }
    void apply_terminal_tabs() override { ++m_log.tab_applies; }
    void focus_scan_field() override { m_scan.setFocus(); }
    QLineEdit* scan_field() const override { return const_cast<QLineEdit*>(&m_scan); }
    std::optional<app::Product> find_cached_product(const QString&) const override {
        return std::nullopt;
    }

private:
    QLineEdit m_scan{this};
};

class FakeWarehouse : public Logged<WarehousePage> {
public:
    using Logged::Logged;
    void apply_settings_buttons() override { ++m_log.button_applies; }
};

using FakePage = Logged<Page>;

class FakeReceipt : public ReceiptView {
public:
    FakeReceipt(PageLog& log, QWidget* parent) : ReceiptView(parent), m_log(log) {}
    void refresh_accounts() override { ++m_log.account_refreshes; }

private:
    PageLog& m_log;
};

// A page that follows the app events, connected with member-function pointers.
class ListeningPage : public Page {
public:
    explicit ListeningPage(QWidget* parent) : Page("deals", "Сделки", parent) {
        connect(&app_events(), &AppEvents::sale_completed, this, &ListeningPage::on_sale);
        connect(&app_events(), &AppEvents::shift_changed, this, &ListeningPage::on_shift);
        connect(&app_events(), &AppEvents::theme_changed, this, &ListeningPage::on_theme);
    }
    void on_sale() { ++sales; }
    void on_shift(bool open) { shifts.push_back(open); }
    void on_theme(bool dark) { themes.push_back(dark); }

    int sales = 0;
    std::vector<bool> shifts;
    std::vector<bool> themes;
};

class MainWindowPagesTest : public AppTest {
protected:
    MainWindowPagesTest() {
        m_server.reply("GET /api/shifts/current", {200, "null"});
        use_api(m_server.url());
    }

    // Every page of the table as a stand-in; keys outside it have none.
    MainWindowParts parts() {
        MainWindowParts out;
        out.make_page = [this](const QString& key, QWidget* parent) -> Page* {
            ++m_built[key];
            PageLog& log = m_logs[key];
            if (!find_nav_entry(key)) {
                return nullptr;
            }
            if (key == "terminal")
                return new FakeTerminal(log, key, parent);
            if (key == "warehouse")
                return new FakeWarehouse(log, key, parent);
            if (key == "deals")
                return m_listener = new ListeningPage(parent);
            return new FakePage(log, key, parent);
        };
        out.make_receipt = [this](QWidget* parent) -> QWidget* {
            return new FakeReceipt(m_receipt, parent);
        };
        return out;
    }
    // Lets the deferred refreshes run, then forgets what was logged so far (the pages keep
    // their logs).
    void settle() {
        QCoreApplication::processEvents();
        for (auto& [key, log] : m_logs) {
            log = PageLog{};
        }
        m_receipt = PageLog{};
    }
    template <class Role>
    Role* role(MainWindow& window, const char* key) {
        return dynamic_cast<Role*>(window.page(key));
    }

    RecordingServer m_server;
    std::map<QString, PageLog> m_logs;
    std::map<QString, int> m_built;
    PageLog m_receipt;
    ListeningPage* m_listener = nullptr;
};

TEST_F(MainWindowPagesTest, PagesComeFromTheirFactoriesOnce) {
    MainWindow window(parts());
    EXPECT_EQ(m_built, (std::map<QString, int>{{"terminal", 1}, {"settings", 1}}));
    window.navigate("stats");
    window.navigate("terminal");
    window.navigate("stats");
    window.navigate("settings");
    EXPECT_EQ(m_built["stats"], 1);
    EXPECT_EQ(m_built["terminal"], 1);
    EXPECT_EQ(m_built["settings"], 1);
    EXPECT_EQ(window.stack()->count(), 3);
    EXPECT_EQ(window.page("stats")->key(), "stats");
    EXPECT_EQ(window.page("stats")->objectName(), "statsPage");
}

TEST_F(MainWindowPagesTest, UnknownKeysNavigateNowhere) {
    ScriptedPrompts prompts;  // nothing may be asked either
    for (const bool table_pages : {true, false}) {
        SCOPED_TRACE(table_pages ? "navigation table" : "stand-in pages");
        auto window =
            table_pages ? std::make_unique<MainWindow>() : std::make_unique<MainWindow>(parts());
        window->navigate("stats");
        for (const char* key : {"stast", "Stats", "stats ", "", "page_calls"}) {
            window->navigate(key);
            EXPECT_EQ(window->current_key(), "stats") << key;
            EXPECT_EQ(window->page(key), nullptr) << key;
        }
        EXPECT_EQ(window->stack()->count(), 3);
        EXPECT_TRUE(window->receipt_panel()->isHidden());
    }
}

TEST_F(MainWindowPagesTest, TheShownHookRunsOnEveryVisitAndRefreshesOnTheNextTurn) {
    MainWindow window(parts());
    settle();
    window.navigate("stats");
    EXPECT_EQ(m_logs["stats"].shown, 1);
    EXPECT_EQ(m_logs["stats"].refreshes, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_logs["stats"].refreshes, 1);

    window.navigate("balance");
    window.navigate("stats");
    window.navigate("stats");
    EXPECT_EQ(m_logs["stats"].shown, 3);
    QCoreApplication::processEvents();
    // Two visits before the loop turned: one refresh.
    EXPECT_EQ(m_logs["stats"].refreshes, 2);
    EXPECT_EQ(m_logs["balance"].shown, 1);
}

TEST_F(MainWindowPagesTest, OnlyThePageOnScreenRefreshesAfterASaleOnTheNextTurn) {
    const QStringList concerned{"sales", "balance", "warehouse", "stats"};
    MainWindow window(parts());
    for (const QString& key : concerned + QStringList{"deals"}) {
        window.navigate(key);
    }
    for (const QString& on_screen : concerned + QStringList{"deals", "terminal"}) {
        SCOPED_TRACE(on_screen.toStdString());
        window.navigate(on_screen);
        settle();
        window.refresh_after_sale(false);
        for (const QString& key : concerned) {
            EXPECT_EQ(m_logs[key].refreshes, 0) << key.toStdString();
        }
        QCoreApplication::processEvents();
        for (const QString& key : concerned) {
            EXPECT_EQ(m_logs[key].refreshes, key == on_screen ? 1 : 0) << key.toStdString();
        }
        EXPECT_EQ(m_logs["terminal"].product_redraws, std::vector<bool>{false});
        EXPECT_EQ(m_receipt.account_refreshes, 1);
    }
}

TEST_F(MainWindowPagesTest, ASaleReloadsTheProductCacheWhenAsked) {
    // Start-up builds the cache before the window; it follows sales by itself.
    ProductCache::instance();
    MainWindow window(parts());
    settle();
    m_server.clear_seen();
    window.refresh_after_sale();
    EXPECT_EQ(m_server.count("GET", "/api/products"), 1);
    EXPECT_EQ(m_logs["terminal"].product_redraws, std::vector<bool>{false});
    window.refresh_after_sale(false);
    EXPECT_EQ(m_server.count("GET", "/api/products"), 1);
}

TEST_F(MainWindowPagesTest, EventsReachAConnectedPage) {
    MainWindow window(parts());
    window.navigate("deals");
    ASSERT_NE(m_listener, nullptr);

    window.refresh_after_sale();
    window.refresh_after_sale(false);  // the sale was announced already
    EXPECT_EQ(m_listener->sales, 1);

    m_server.reply("POST /api/shifts/open",
                   {200, R"({"id":1,"opened_at":"2026-03-15 09:00:00","closed_at":null})"});
    window.shift()->toggle();
    ScriptedPrompts prompts;
    prompts.answer(StandardButton::Yes);
    bool closed = false;
    window.shift()->close_then("закрыть окно", [&closed] { closed = true; });
    EXPECT_TRUE(closed);
    EXPECT_EQ(m_listener->shifts, (std::vector<bool>{true, false}));

    set_dark(true, false, true);
    set_dark(false, false, false);  // no notice asked for
    set_dark(false, false, true);
    EXPECT_EQ(m_listener->themes, (std::vector<bool>{true, false}));
}

TEST_F(MainWindowPagesTest, TheTerminalShowsTheShiftAndTakesItsButton) {
    MainWindow window(parts());
    EXPECT_EQ(m_logs["terminal"].shift_lines,
              (std::vector<std::pair<bool, QString>>{{false, "00:00:00"}}));
    m_server.reply("POST /api/shifts/open",
                   {200, R"({"id":1,"opened_at":"2026-03-15 09:00:00","closed_at":null})"});
    emit role<FakeTerminal>(window, "terminal")->open_shift_clicked();
    EXPECT_TRUE(window.shift()->open());
    EXPECT_EQ(m_logs["terminal"].shift_lines.back(), std::make_pair(true, QString("00:00:00")));
    // The shift line follows the app event that announces the shift.
    const std::size_t drawn = m_logs["terminal"].shift_lines.size();
    emit app_events().shift_changed(true);
    EXPECT_EQ(m_logs["terminal"].shift_lines.size(), drawn + 1);
}

TEST_F(MainWindowPagesTest, SerialScansReachTheTerminalFromAnyPage) {
    MainWindow window(parts());
    window.navigate("warehouse");
    window.handle_serial_barcode("  4600000000017\r\n");
    window.handle_serial_barcode(" \t");
    EXPECT_EQ(window.current_key(), "warehouse");
    EXPECT_EQ(m_logs["terminal"].scans, QStringList{"4600000000017"});
}

TEST_F(MainWindowPagesTest, NavigationDrivesTheReceipt) {
    MainWindow window(parts());
    settle();
    window.navigate("kiosk");
    EXPECT_EQ(m_logs["kiosk"].shown, 1);
    EXPECT_TRUE(window.receipt_panel()->isHidden());
    EXPECT_EQ(m_receipt.account_refreshes, 0);

    // The panel reloads its accounts off the UI thread as it is shown; the window no longer
    // waits for them on the way to the till.
    window.navigate("terminal");
    EXPECT_FALSE(window.receipt_panel()->isHidden());
    EXPECT_EQ(m_receipt.account_refreshes, 0);
    EXPECT_EQ(window.receipt_panel()->objectName(), "receiptPanel");
}

// A setting written through the settings model reaches the role that shows it, and only that
// one; a warehouse page is not created for it.
TEST_F(MainWindowPagesTest, WrittenSettingsReachTheRolesThatShowThem) {
    MainWindow window(parts());
    settle();
    emit app_events().settings_changed("terminal_tabs");
    EXPECT_EQ(m_logs["terminal"].tab_applies, 1);
    emit app_events().settings_changed("wh_btn_add_kit");
    EXPECT_EQ(window.page("warehouse"), nullptr);

    window.navigate("warehouse");
    EXPECT_EQ(m_logs["warehouse"].button_applies, 1);
    emit app_events().settings_changed("wh_btn_import");
    EXPECT_EQ(m_logs["warehouse"].button_applies, 2);
    EXPECT_EQ(m_logs["terminal"].tab_applies, 1);
    emit app_events().settings_changed("dark_theme");
    emit app_events().settings_changed("terminal_tabs_extra");
    EXPECT_EQ(m_logs["warehouse"].button_applies, 2);
    EXPECT_EQ(m_logs["terminal"].tab_applies, 1);

    // An empty key stands for every setting.
    emit app_events().settings_changed(QString());
    EXPECT_EQ(m_logs["warehouse"].button_applies, 3);
    EXPECT_EQ(m_logs["terminal"].tab_applies, 2);
}

TEST_F(MainWindowPagesTest, AWarehousePageAppliesItsButtonsOnceCreated) {
    MainWindow window(parts());
    window.navigate("warehouse");
    window.navigate("terminal");
    window.navigate("warehouse");
    EXPECT_EQ(m_logs["warehouse"].button_applies, 1);
}

TEST_F(MainWindowPagesTest, ThemeChangesRedrawThePagesThatDrawColours) {
    MainWindow window(parts());
    window.navigate("kiosk");
    window.navigate("balance");
    settle();
    set_dark(true, false, true);
    EXPECT_EQ(m_logs["terminal"].product_redraws, std::vector<bool>{true});
    EXPECT_EQ(m_logs["balance"].refreshes, 1);
    EXPECT_EQ(m_logs["stats"].refreshes, 0);  // never created
    EXPECT_EQ(m_logs["kiosk"].refreshes, 0);
    EXPECT_EQ(m_logs["settings"].refreshes, 0);
}

}  // namespace
}  // namespace vendello::test
