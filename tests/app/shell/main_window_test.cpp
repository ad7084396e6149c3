#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include "app/app_test_support.h"
#include "app/shell/main_window.h"
#include "app/shell/shift_clock.h"
#include "app/shell/sidebar.h"
#include "app/terminal/shift_controller.h"
#include "app/ui/placeholder_panel.h"
#include "app/ui/widget_state.h"
#include "backend/config/storage.h"

namespace vendello::test {
namespace {

using namespace vendello::app;

// Gives local time with no zone mark, cut to whole seconds. The dropped fraction means the
// measured age can come out up to a second more than asked, not less.
std::string local_time(qint64 seconds_ago) {
    return QDateTime::currentDateTime()
        .addSecs(-seconds_ago)
        .toString("yyyy-MM-dd HH:mm:ss")
        .toStdString();
}

// A null closed_at goes with a shift that is still running. Having no shift at all is a different
// reply, the bare body "null".
std::string shift_json(const std::string& opened_at) {
    return app::Json{{"id", 3}, {"opened_at", opened_at}, {"closed_at", nullptr}}.dump();
}

class MainWindowTest : public AppTest {
protected:
    // Starts each test without a shift. The reply is in place before a test body can construct a
    // window.
    MainWindowTest() {
        m_server.reply("GET /api/shifts/current", {200, "null"});
        use_api(m_server.url());
    }
    // Call it before constructing the window that should find the shift; a window that already
    // exists keeps the state it read.
    void with_open_shift(qint64 seconds_ago = 60) {
        m_server.reply("GET /api/shifts/current", {200, shift_json(local_time(seconds_ago))});
    }
    RecordingServer m_server;
};

TEST_F(MainWindowTest, StartsOnTheTerminalWithTwoPages) {
    MainWindow window;
    EXPECT_EQ(window.windowTitle(), "Vendello — Терминал");
    EXPECT_EQ(window.size(), QSize(1360, 860));
    EXPECT_EQ(window.minimumSize(), QSize(1180, 740));
    EXPECT_EQ(window.centralWidget()->objectName(), "root");
    auto* rail = window.findChild<QWidget*>("sidebarRail");
    ASSERT_NE(rail, nullptr);
    EXPECT_EQ(rail->maximumWidth(), 68);
    EXPECT_EQ(window.stack()->count(), 2);
    EXPECT_EQ(window.current_key(), "terminal");
    EXPECT_NE(window.page("settings"), nullptr);
    EXPECT_EQ(window.page("stats"), nullptr);
    EXPECT_FALSE(window.receipt_panel()->isHidden());
    EXPECT_EQ(window.receipt_panel()->maximumWidth(), 332);
    EXPECT_EQ(window.receipt_panel()->objectName(), "receiptPanel");
    EXPECT_EQ(style_class(window.receipt_panel()), "receiptPanel");
    EXPECT_EQ(style_class(window.centralWidget()), "root");
    EXPECT_FALSE(window.shift()->open());
    EXPECT_EQ(window.sidebar()->parentWidget(), window.centralWidget());
}

TEST_F(MainWindowTest, PagesAreCreatedOnceOnFirstVisit) {
    // Deals are hidden by default; this shop shows them.
    m_server.set_setting("sidebar_tabs", R"([{"key":"deals","enabled":true}])");
    MainWindow window;
    window.show();
    const QRect before = window.geometry();
    QTest::mouseClick(window.findChild<QPushButton*>("navDeals"), Qt::LeftButton);
    EXPECT_EQ(window.current_key(), "deals");
    QWidget* deals = window.page("deals");
    ASSERT_NE(deals, nullptr);
    auto* title = deals->findChild<QLabel*>("pageTitle");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "Сделки");
    EXPECT_EQ(deals->findChild<QLabel*>("placeholderNotice")->text(),
              "Раздел «Сделки» — демо, скоро будет доступен");
    EXPECT_TRUE(window.receipt_panel()->isHidden());
    EXPECT_EQ(window.geometry(), before);

    window.navigate("deals");
    EXPECT_EQ(window.page("deals"), deals);
    EXPECT_EQ(window.stack()->count(), 3);
    window.navigate("no-such-page");
    EXPECT_EQ(window.current_key(), "deals");

    window.navigate("terminal");
    EXPECT_FALSE(window.receipt_panel()->isHidden());
    EXPECT_EQ(window.geometry(), before);
    EXPECT_EQ(window.stack()->count(), 3);
}

TEST_F(MainWindowTest, SettingsRefusedOnAWorkstation) {
    backend::save_app_config(app::Json{{"network_mode", "client"}, {"server_host", "10.0.0.2"}});
    ScriptedPrompts prompts;
    MainWindow window;
    // Moving off the starting page first shows that a refusal keeps the page the user was on,
    // rather than falling back to the terminal.
    window.navigate("stats");
    prompts.answer(StandardButton::Ok);
    window.navigate("settings");
    EXPECT_EQ(window.current_key(), "stats");
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].title, "Настройки");
    EXPECT_EQ(prompts.messages()[0].text,
              "Настройки организации доступны только администратору на главном компьютере.");
    EXPECT_EQ(prompts.messages()[0].kind, "info");
}

TEST(ShiftClockTest, ElapsedTextAndOpeningTimes) {
    EXPECT_EQ(format_elapsed(0), "00:00:00");
    EXPECT_EQ(format_elapsed(59), "00:00:59");
    // Hours do not wrap at a day: 27 * 3600 + 3 * 60 + 9 is 97389 seconds and reads 27:03:09. From
    // 100 hours on the field grows to three digits, and a negative span is held at zero.
    EXPECT_EQ(format_elapsed(27 * 3600 + 3 * 60 + 9), "27:03:09");
    EXPECT_EQ(format_elapsed(101 * 3600), "101:00:00");
    EXPECT_EQ(format_elapsed(-5), "00:00:00");
    const QDateTime expected(QDate(2026, 3, 15), QTime(9, 30, 5));
    EXPECT_EQ(parse_shift_time("2026-03-15 09:30:05"), expected);
    EXPECT_EQ(parse_shift_time("2026-03-15T09:30:05"), expected);
    // Text that is no date gives an empty optional, so callers have to check before using the
    // time.
    EXPECT_FALSE(parse_shift_time("вчера").has_value());
}

TEST_F(MainWindowTest, RestoredShiftRunsTheClock) {
    for (const auto& [seconds, prefix] : std::vector<std::pair<qint64, QString>>{
             {27 * 3600 + 5, "27:"}, {101 * 3600 + 5, "101:"}}) {
        with_open_shift(seconds);
        MainWindow window;
        EXPECT_TRUE(window.shift()->open());
        EXPECT_TRUE(window.shift()->clock_text().startsWith(prefix))
            << window.shift()->clock_text().toStdString();
    }
    m_server.reply("GET /api/shifts/current", {500, "boom", "text/plain"});
    MainWindow window;
    EXPECT_FALSE(window.shift()->open());
    EXPECT_EQ(window.shift()->clock_text(), "00:00:00");
}

TEST_F(MainWindowTest, OpeningAndClosingTheShift) {
    ScriptedPrompts prompts;
    MainWindow window;
    m_server.reply("POST /api/shifts/open", {200, shift_json(local_time(0))});
    window.shift()->toggle();
    EXPECT_TRUE(window.shift()->open());
    EXPECT_EQ(window.shift()->clock_text(), "00:00:00");
    // The close question reads the open shift's figures from the server.
    m_server.reply("GET /api/shifts/current", {200, shift_json(local_time(0))});

    prompts.answer(StandardButton::No);
    window.shift()->toggle();
    EXPECT_TRUE(window.shift()->open());
    EXPECT_EQ(m_server.count("POST", "/api/shifts/close"), 0);
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].title, "Закрытие смены");

    prompts.answer(StandardButton::Yes);
    window.shift()->toggle();
    EXPECT_FALSE(window.shift()->open());
    EXPECT_EQ(m_server.count("POST", "/api/shifts/close"), 1);

    m_server.reply("POST /api/shifts/open", {400, R"({"detail":"Смена уже открыта"})"});
    prompts.answer(StandardButton::Ok);
    window.shift()->toggle();
    EXPECT_FALSE(window.shift()->open());
    ASSERT_EQ(prompts.messages().size(), 3u);
    EXPECT_EQ(prompts.messages()[2].title, "Смена");
    EXPECT_TRUE(prompts.messages()[2].text.startsWith("Ошибка API смены:\n"));
}

TEST_F(MainWindowTest, ClosingTheWindowWithAnOpenShift) {
    with_open_shift();
    ScriptedPrompts prompts;
    MainWindow window;
    window.show();
    ASSERT_TRUE(window.shift()->open());

    prompts.answer(StandardButton::No);
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.shift()->open());
    EXPECT_EQ(m_server.count("POST", "/api/shifts/close"), 0);
    const MessageRequest& asked = prompts.messages().at(0);
    EXPECT_EQ(asked.title, "Смена открыта");
    EXPECT_EQ(asked.text,
              "Перед тем как закрыть окно, необходимо закрыть смену.\n\nЗакрыть смену сейчас?");
    EXPECT_EQ(asked.kind, "warning");
    EXPECT_TRUE(asked.danger);
    EXPECT_EQ(asked.confirm_text, "Закрыть смену");
    EXPECT_EQ(asked.cancel_text, "Отмена");

    m_server.reply("POST /api/shifts/close", {500, "boom", "text/plain"});
    prompts.answer(StandardButton::Yes);
    prompts.answer(StandardButton::Ok);
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(prompts.messages().back().text.startsWith("Не удалось закрыть смену:\n"));
    EXPECT_TRUE(window.shift()->open());

    // The window closes once the server has closed the shift, on the next turn of the loop.
    m_server.reply("POST /api/shifts/close", {200, "{}"});
    prompts.answer(StandardButton::Yes);
    EXPECT_FALSE(window.close());
    EXPECT_FALSE(window.shift()->open());
    EXPECT_TRUE(window.isVisible());
    QCoreApplication::processEvents();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(m_server.count("POST", "/api/shifts/close"), 2);
}

TEST_F(MainWindowTest, ServerWithoutTheShiftBringsTheWindowInLine) {
    with_open_shift();
    ScriptedPrompts prompts;
    MainWindow window;
    m_server.reply("GET /api/shifts/current", {200, "null"});
    m_server.reply("POST /api/shifts/close", {400, R"({"detail":"Нет открытой смены"})"});
    prompts.answer(StandardButton::Yes);
    prompts.answer(StandardButton::Ok);
    int closed = 0;
    window.shift()->close_then("закрыть окно", [&closed] { ++closed; });
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(prompts.messages().back().text.startsWith("Не удалось закрыть смену:\n"));
    EXPECT_FALSE(window.shift()->open());
    window.shift()->close_then("закрыть окно", [&closed] { ++closed; });
    EXPECT_EQ(closed, 1);
}

TEST_F(MainWindowTest, LogoutAsksTwiceWithAnOpenShift) {
    ScriptedPrompts prompts;
    {
        MainWindow window;
        QSignalSpy quit(&window, &MainWindow::quit_requested);
        prompts.answer(StandardButton::No);
        QTest::mouseClick(window.findChild<QToolButton*>("sidebarLogout"), Qt::LeftButton);
        EXPECT_EQ(quit.count(), 0);
        EXPECT_EQ(prompts.messages().back().title, "Выход");
        EXPECT_EQ(prompts.messages().back().text, "Выйти из аккаунта и закрыть приложение?");
        prompts.answer(StandardButton::Yes);
        window.logout();
        EXPECT_EQ(quit.count(), 1);
    }
    with_open_shift();
    MainWindow window;
    QSignalSpy quit(&window, &MainWindow::quit_requested);
    prompts.answer(StandardButton::Yes);
    prompts.answer(StandardButton::Cancel);
    window.logout();
    EXPECT_EQ(quit.count(), 0);
    EXPECT_TRUE(window.shift()->open());
    EXPECT_TRUE(prompts.messages().back().text.startsWith("Перед тем как выйти из приложения,"));
    prompts.answer(StandardButton::Yes);
    prompts.answer(StandardButton::Yes);
    window.logout();
    EXPECT_EQ(quit.count(), 1);
    EXPECT_EQ(m_server.count("POST", "/api/shifts/close"), 1);
}

}  // namespace
}  // namespace vendello::test
