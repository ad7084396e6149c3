// The board page against a real server: what an open board announces and in which order, the
// columns, the mode from the settings, and the screen the board goes to.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "app/api/call_runner.h"
#include "app/api/settings_model.h"
#include "app/api/till_number.h"
#include "app/orders/board_test_support.h"
#include "app/orders/tv_board.h"
#include "app/orders/tv_display_window.h"
#include "app/orders/tv_panel.h"
#include "app/orders/tv_speech.h"
#include "app/served_app_test.h"
#include "app/settings/tv_settings_tab.h"
#include "app/ui/widget_state.h"

using namespace vendello;

namespace {

const QRect kMain{0, 0, 1360, 860};
const QRect kTv{1360, 0, 1920, 1080};

class TvPanelTest : public test::ServedAppTest {
protected:
    TvPanelTest()
        : m_screens({test::made_up_screen("DP-1", kMain, true),
                     test::made_up_screen("HDMI-1", kTv, false)}) {
        set_setting("tv_screen_mode", "orders");
    }

    void set_setting(const std::string& key, const std::string& value) {
        db().run(
            "INSERT INTO settings (key, value) VALUES (?, ?) "
            "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
            key, value);
    }
    void add_order(std::int64_t number, const std::string& status) {
        db().run(
            "INSERT INTO kiosk_orders (number, status, total, created_at, updated_at) "
            "VALUES (?, ?, 200, '2026-03-15 11:00:00', '2026-03-15 11:00:00')",
            number, status);
    }
    void set_status(std::int64_t number, const std::string& status, const std::string& at) {
        db().run("UPDATE kiosk_orders SET status = ?, updated_at = ? WHERE number = ?", status, at,
                 number);
    }
    void add_task(std::int64_t number, const std::string& title, const std::string& performer) {
        db().run(
            "INSERT INTO tasks (number, title, status, performer, is_active) "
            "VALUES (?, ?, 'new', ?, 1)",
            number, title, performer);
    }
    // Refreshes and lets every phrase and pause run; returns what was spoken since the last call.
    QStringList spoken_after_refresh(app::TvPanel& panel) {
        panel.refresh();
        app::call_runner().wait_for_calls();
        m_speech.run_pauses();
        QStringList phrases = m_speech.log.filter(": ");
        m_speech.log.clear();
        return phrases;
    }
    static QStringList badges(QWidget* column) {
        QStringList out;
        for (auto* label : column->findChildren<QLabel*>()) {
            if (app::style_class(label).startsWith("tvBadge")) {
                out << label->text();
            }
        }
        return out;
    }

    test::ScriptedSpeech m_speech;
    test::ScriptedScreens m_screens;
};

}  // namespace

TEST_F(TvPanelTest, OpenBoardAnnouncesNewAndReadyOrdersWaitingFirstLowerNumbersFirst) {
    add_order(1005, "accepted");
    app::TvPanel panel("tv", "Экран уведомлений (ТВ)");
    panel.open_display();
    ASSERT_TRUE(panel.display_visible());
    // What is on the board when it opens is not spoken.
    EXPECT_TRUE(spoken_after_refresh(panel).isEmpty());

    add_order(1007, "accepted");
    add_order(1006, "accepted");
    set_status(1005, "ready", "2026-03-15 11:10:00");
    EXPECT_EQ(spoken_after_refresh(panel), (QStringList{"engine: Заказ номер 1006 в ожидании",
                                                        "engine: Заказ номер 1007 в ожидании",
                                                        "engine: Заказ номер 1005 готов"}));

    // Leaving the board silently; nothing new, nothing said.
    set_status(1005, "done", "2026-03-15 11:20:00");
    EXPECT_TRUE(spoken_after_refresh(panel).isEmpty());
}

TEST_F(TvPanelTest, TaskIsAnnouncedInPartsWithPauses) {
    set_setting("tv_screen_mode", "tasks");
    app::TvPanel panel("tv", "Экран уведомлений (ТВ)");
    panel.open_display();
    spoken_after_refresh(panel);
    add_task(5, "Замена экрана", "Ирина");
    panel.refresh();
    app::call_runner().wait_for_calls();
    m_speech.run_pauses();
    EXPECT_EQ(m_speech.log, (QStringList{"engine: Задание номер 5", "after 120", "after 800",
                                         "engine: Замена экрана", "after 120", "after 800",
                                         "engine: Ответственный: Ирина", "after 120"}));
}

TEST_F(TvPanelTest, ClosedBoardSpeaksNothing) {
    app::TvPanel panel("tv", "Экран уведомлений (ТВ)");
    spoken_after_refresh(panel);
    add_order(1001, "ready");
    EXPECT_TRUE(spoken_after_refresh(panel).isEmpty());
}

TEST_F(TvPanelTest, ManyReadyOrdersDoNotHideTheWaitingOnes) {
    for (int n = 1000; n < 1030; ++n) {
        add_order(n, "ready");
    }
    add_order(1030, "accepted");
    add_order(1031, "accepted");
    app::TvPanel panel("tv", "Экран уведомлений (ТВ)");
    spoken_after_refresh(panel);
    auto* preview = panel.preview();
    EXPECT_EQ(badges(preview->findChild<QWidget*>("tvColWaiting")),
              (QStringList{"№1031", "№1030"}));
    EXPECT_EQ(badges(preview->findChild<QWidget*>("tvColReady")).size(),
              app::TvPanel::kRowsPerColumn);
    EXPECT_EQ(preview->findChild<QLabel*>("tvSub")->text(), "готовы: 30 · в ожидании: 2");
}

TEST_F(TvPanelTest, OrderPushedOutAndBackIsNotAnnouncedAgain) {
    for (int n = 1; n <= app::TvPanel::kRowsPerColumn; ++n) {
        add_order(n, "ready");
    }
    app::TvPanel panel("tv", "Экран уведомлений (ТВ)");
    panel.open_display();
    spoken_after_refresh(panel);

    add_order(100, "ready");  // pushes order 1 out of the ready column
    EXPECT_EQ(spoken_after_refresh(panel), (QStringList{"engine: Заказ номер 100 готов"}));
    set_status(100, "done", "2026-03-15 11:30:00");  // order 1 comes back
    EXPECT_TRUE(spoken_after_refresh(panel).isEmpty());
    EXPECT_TRUE(badges(panel.preview()->findChild<QWidget*>("tvColReady")).contains("№1"));

    // A real change of state is still news.
    set_status(1, "accepted", "2026-03-15 11:40:00");
    EXPECT_EQ(spoken_after_refresh(panel), (QStringList{"engine: Заказ номер 1 в ожидании"}));
}

TEST_F(TvPanelTest, ModeChangeInTheSettingsTakesTheNewListSilently) {
    add_order(1001, "ready");
    app::TvPanel panel("tv", "Экран уведомлений (ТВ)");
    panel.open_display();
    spoken_after_refresh(panel);
    add_task(7, "Диагностика", "");

    app::TvSettingsTab tab;
    tab.refresh();
    app::call_runner().wait_for_calls();
    QStringList changed;
    QObject::connect(&tab, &app::TvSettingsTab::settings_changed,
                     [&changed](const QString& key) { changed << key; });
    tab.mode_list()->setCurrentIndex(1);
    emit tab.mode_list()->activated(1);
    app::call_runner().wait_for_calls();
    EXPECT_EQ(changed, QStringList{"tv_screen_mode"});
    EXPECT_EQ(db().scalar_text("SELECT value FROM settings WHERE key = 'tv_screen_mode'"), "tasks");

    EXPECT_TRUE(spoken_after_refresh(panel).isEmpty());
    EXPECT_EQ(panel.mode(), "tasks");
    EXPECT_EQ(panel.preview()->findChild<QLabel*>("tvMessage")->text(), "Задание №7: Диагностика");
}

TEST_F(TvPanelTest, SettingsTabShowsTheWebBoardAddressAndIssuesANewOne) {
    app::TvSettingsTab tab;
    tab.refresh();
    app::call_runner().wait_for_calls();
    const QString first = tab.board_address();
    EXPECT_TRUE(first.contains("/board?token=")) << first.toStdString();
    EXPECT_FALSE(tab.findChild<QLabel*>("tvBoardQr")->pixmap().isNull());

    tab.reissue_token();
    app::call_runner().wait_for_calls();
    EXPECT_NE(tab.board_address(), first);
}

TEST_F(TvPanelTest, EachTillSetsItsOwnNumberForItsBuyersScreen) {
    app::TvSettingsTab tab;
    tab.refresh();
    app::call_runner().wait_for_calls();
    auto* address = tab.findChild<QLabel*>("customerDisplayAddress");
    EXPECT_TRUE(address->text().endsWith("&till=1")) << address->text().toStdString();
    tab.findChild<QSpinBox*>("tillNumberField")->setValue(3);
    EXPECT_TRUE(address->text().endsWith("&till=3")) << address->text().toStdString();
    // Kept on this machine, for the feed this till publishes to.
    EXPECT_EQ(app::configured_till(), 3);
    app::TvSettingsTab again;
    EXPECT_EQ(again.findChild<QSpinBox*>("tillNumberField")->value(), 3);
}

TEST_F(TvPanelTest, VoiceButtonStoresTheChoiceAndDisablesTheTest) {
    app::TvPanel panel("tv", "Экран уведомлений (ТВ)");
    auto* voice = panel.findChild<QPushButton*>("tvVoiceBtn");
    voice->click();
    app::call_runner().wait_for_calls();
    EXPECT_EQ(voice->text(), "Озвучка: выкл");
    EXPECT_FALSE(panel.findChild<QPushButton*>("tvTestVoiceBtn")->isEnabled());
    EXPECT_FALSE(panel.speech()->enabled());
    EXPECT_EQ(db().scalar_text("SELECT value FROM settings WHERE key = 'tv_voice_enabled'"), "0");
}

TEST(BoardScreensTest, PicksTheScreenOfItsOwn) {
    const auto main = test::made_up_screen("A", kMain, true);
    const auto tv = test::made_up_screen("B", kTv, false);
    const auto other = test::made_up_screen("C", kTv, false);
    struct Case {
        QList<app::DisplayScreen> screens;
        bool prefer_secondary;
        std::optional<int> chosen;
    };
    for (const Case& c :
         {Case{{}, true, std::nullopt}, Case{{main}, true, 0}, Case{{main, tv}, true, 1},
          Case{{tv, main}, true, 0}, Case{{main, tv}, false, 0}, Case{{main, tv, other}, true, 1},
          Case{{tv, other}, true, 0}}) {
        EXPECT_EQ(app::pick_display_screen(c.screens, c.prefer_secondary), c.chosen)
            << c.screens.size() << " screens";
    }
    EXPECT_EQ(app::screens_info({main, test::made_up_screen("", kTv, false)}),
              "Мониторы: A · 1360×860 (основной) · Монитор 2 · 1920×1080 (дополнительный). "
              "Табло → Монитор 2 · 1920×1080.");
}

TEST_F(TvPanelTest, WithOneScreenTheBoardOpensOnlyWhenAskedAndAsAWindow) {
    test::ScriptedScreens one({test::made_up_screen("DP-1", kMain, true)});
    app::TvPanel panel("tv", "Экран уведомлений (ТВ)");
    panel.ensure_display_open();
    EXPECT_FALSE(panel.display_visible());

    panel.findChild<QPushButton*>("tvOpenBtn")->click();
    ASSERT_TRUE(panel.display_visible());
    EXPECT_FALSE(panel.display()->isFullScreen());
    EXPECT_EQ(panel.status_text(), "Экран открыт");
    panel.findChild<QPushButton*>("tvCloseBtn")->click();
    EXPECT_FALSE(panel.display_visible());
    EXPECT_EQ(panel.status_text(), "Экран закрыт");
}

TEST_F(TvPanelTest, WithASecondScreenTheVisitOpensTheBoardThereFullScreen) {
    app::TvPanel panel("tv", "Экран уведомлений (ТВ)");
    panel.ensure_display_open();
    ASSERT_TRUE(panel.display_visible());
    EXPECT_TRUE(panel.display()->isFullScreen());
    EXPECT_EQ(panel.status_text(), "Экран открыт");
}
