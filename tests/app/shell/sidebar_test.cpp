#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include "app/app_test_support.h"
#include "app/shell/sidebar.h"
#include "app/ui/theme.h"
#include "app/ui/widget_state.h"
#include "backend/config/storage.h"

namespace vendello::test {
namespace {

using namespace vendello::app;

class SidebarTest : public AppTest {
protected:
    SidebarTest() { use_api(m_server.url()); }
    // A sidebar hosted in a parent, as in the main window.
    std::unique_ptr<Sidebar> make(const std::string& tabs = "", const std::string& name = "") {
        // An empty argument leaves the server's setting as it was and does not clear it. A second
        // call in the same test therefore still sees tabs stored by the first.
        if (!tabs.empty()) {
            m_server.set_setting("sidebar_tabs", tabs);
        }
        if (!name.empty()) {
            m_server.set_setting("profile_name", name);
        }
        m_host.resize(1000, 700);
        // The bar has two possible owners, this pointer and its Qt parent. The test's local
        // pointer goes first, which removes the bar from m_host's children, so it is deleted once.
        return std::make_unique<Sidebar>(&m_host);
    }
    RecordingServer m_server;
    QWidget m_host;
};

TEST_F(SidebarTest, BuildsCollapsedWithTerminalActive) {
    auto bar = make();
    EXPECT_EQ(bar->objectName(), "sidebar");
    EXPECT_EQ(style_class(bar.get()), "sidebar");
    EXPECT_EQ(bar->width(), 68);
    EXPECT_FALSE(bar->is_expanded());
    EXPECT_EQ(bar->active_key(), "terminal");
    EXPECT_EQ(bar->user_name(), "Администратор");
    // Compared as text, the form in which a stylesheet selector matches a property.
    EXPECT_EQ(bar->property("collapsed").toString(), "true");
    QPushButton* terminal = bar->button("terminal");
    ASSERT_NE(terminal, nullptr);
    EXPECT_EQ(terminal->objectName(), "navTerminal");
    EXPECT_EQ(style_class(terminal), "navItem");
    EXPECT_EQ(terminal->property("active").toString(), "true");
    // With no room for a caption, the title moves to the tooltip. Expanding swaps the two.
    EXPECT_EQ(terminal->text(), "");
    EXPECT_EQ(terminal->toolTip(), "Терминал");
    EXPECT_EQ(bar->button("settings")->objectName(), "navSettings");
    EXPECT_EQ(style_class(bar->button("settings")), "navSettings");
    EXPECT_EQ(bar->button("settings")->toolTip(), "Настройки");
    EXPECT_EQ(bar->logout_btn()->objectName(), "sidebarLogout");
    EXPECT_EQ(bar->logout_btn()->toolTip(), "Выйти");
    // The tooltip names the theme a click would switch to, so the light theme offers the dark one.
    EXPECT_EQ(bar->theme_btn()->toolTip(), "Тёмная тема");
    EXPECT_NE(bar->findChild<QLabel*>("brandLogo"), nullptr);
    EXPECT_TRUE(bar->findChild<QLabel*>("brandTitle")->isHidden());
    // One class for the look, one name for each button.
    QSet<QString> names;
    for (QPushButton* button : bar->findChildren<QPushButton*>()) {
        if (style_class(button) == "navItem") {
            names.insert(button->objectName());
        }
    }
    // A set drops repeated names, so 17 means that many distinct ones. Settings is not among them,
    // because its style class is navSettings.
    EXPECT_EQ(names.size(), 17);
    EXPECT_EQ(bar->findChild<QPushButton*>("navTv"), bar->button("tv"));
    // Object names count sections from 1 while section_label() counts from 0, so navSection2 is
    // section_label(1).
    EXPECT_EQ(bar->findChild<QLabel*>("navSection2")->text(), "ОПЕРАЦИОННЫЕ");
}

TEST_F(SidebarTest, ExpandedShowsTextsAndSections) {
    auto bar = make();
    bar->expand();
    EXPECT_TRUE(bar->is_expanded());
    EXPECT_EQ(bar->property("collapsed").toString(), "false");
    // The two leading spaces belong to the caption and set it off from the icon.
    EXPECT_EQ(bar->button("tv")->text(), "  Экран уведомлений (ТВ)");
    EXPECT_EQ(bar->button("tv")->toolTip(), "");
    EXPECT_EQ(bar->button("tv")->property("collapsed").toString(), "false");
    EXPECT_FALSE(bar->findChild<QLabel*>("brandTitle")->isHidden());
    EXPECT_FALSE(bar->findChild<QLabel*>("adminName")->isHidden());
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(bar->section_label(i)->isHidden()) << i;
    }
    EXPECT_EQ(bar->section_label(1)->text(), "ОПЕРАЦИОННЫЕ");
    bar->collapse();
    EXPECT_TRUE(bar->section_label(0)->isHidden());
    EXPECT_EQ(bar->button("tv")->text(), "");
    // Shown as an icon alone, the button is still called by its title.
    EXPECT_EQ(bar->button("tv")->accessibleName(), "Экран уведомлений (ТВ)");
}

TEST_F(SidebarTest, TabSettingsRenameAndHideEntries) {
    // One list covers several cases: a single hidden entry, a whole section hidden, a title on a
    // hidden entry, an empty title, an attempt to change settings, an unknown key and two elements
    // that are not objects. The bad elements must not stop the good ones from being applied.
    auto bar = make(R"([{"key":"menu","enabled":false},
                        {"key":"reports","enabled":false},{"key":"clients","enabled":false},
                        {"key":"expenses","enabled":false,"title":"Траты"},
                        {"key":"sales","title":"История"},{"key":"stats","title":""},
                        {"key":"settings","title":"Админка","enabled":false},
                        {"key":"nowhere","enabled":false}, 5, "text"])",
                    "Мария");
    bar->expand();
    EXPECT_EQ(bar->user_name(), "Мария");
    EXPECT_TRUE(bar->button("menu")->isHidden());
    EXPECT_FALSE(bar->section_label(1)->isHidden());  // other operational entries remain
    EXPECT_TRUE(bar->section_label(2)->isHidden());   // all of УПРАВЛЕНИЕ disabled
    EXPECT_EQ(bar->title("sales"), "История");
    EXPECT_EQ(bar->button("sales")->text(), "  История");
    EXPECT_EQ(bar->button("sales")->accessibleName(), "История");
    // An empty title means the default one, not a blank caption.
    EXPECT_EQ(bar->title("stats"), "Статистика");
    // Hiding an entry does not discard its new title.
    EXPECT_EQ(bar->title("expenses"), "Траты");
    // The settings entry ignores both the rename and the disabling, so a stored list cannot lock
    // the administrator out of the page that edits it.
    EXPECT_FALSE(bar->button("settings")->isHidden());
    EXPECT_EQ(bar->button("settings")->text(), "  Настройки");
    EXPECT_TRUE(bar->entry_enabled("settings"));
}

TEST_F(SidebarTest, MalformedTabsAndUnreachableApiKeepDefaults) {
    for (const char* tabs : {"{not json", R"({"key":"menu","enabled":false})", "[1, 2]"}) {
        RecordingServer server;
        server.set_setting("sidebar_tabs", tabs);
        use_api(server.url());
        Sidebar bar(&m_host);
        // The defaults: the café menu starts hidden, the kiosk shown.
        EXPECT_TRUE(bar.button("menu")->isHidden()) << tabs;
        EXPECT_FALSE(bar.button("kiosk")->isHidden()) << tabs;
    }
    use_api("http://127.0.0.1:" + std::to_string(closed_port()));
    Sidebar bar(&m_host);
    EXPECT_EQ(bar.user_name(), "Администратор");
    EXPECT_EQ(bar.title("menu"), "Меню");
}

TEST_F(SidebarTest, SetActiveHighlightsAndReports) {
    auto bar = make(R"([{"key":"kiosk","enabled":false}])");
    std::vector<QString> navigated;
    QObject::connect(bar.get(), &Sidebar::navigated,
                     [&navigated](const QString& key) { navigated.push_back(key); });
    QTest::mouseClick(bar->findChild<QPushButton*>("navWarehouse"), Qt::LeftButton);
    EXPECT_EQ(bar->active_key(), "warehouse");
    EXPECT_EQ(bar->button("warehouse")->property("active").toString(), "true");
    EXPECT_EQ(bar->button("terminal")->property("active").toString(), "false");
    // A hidden entry and an unknown key are both ignored: the active entry stays and no signal
    // goes out.
    bar->set_active("kiosk");
    bar->set_active("nowhere");
    EXPECT_EQ(bar->active_key(), "warehouse");
    bar->set_active("settings");
    // Exactly two signals, one from the click and one from the direct call, so both routes report
    // and the two ignored calls do not.
    EXPECT_EQ(navigated, (std::vector<QString>{"warehouse", "settings"}));
}

TEST_F(SidebarTest, WorkstationHasNoSettingsEntry) {
    // Has to be saved before make(), as the bar decides about the settings entry when it is built.
    backend::save_app_config(app::Json{{"network_mode", "client"}, {"server_host", "10.0.0.2"}});
    auto bar = make();
    EXPECT_TRUE(bar->button("settings")->isHidden());
    int signals_seen = 0;
    QObject::connect(bar.get(), &Sidebar::navigated, [&signals_seen] { ++signals_seen; });
    // Hiding the button is not enough, since code can still ask for the page by key; that request
    // is refused too.
    bar->set_active("settings");
    EXPECT_EQ(signals_seen, 0);
    EXPECT_EQ(bar->active_key(), "terminal");
}

TEST_F(SidebarTest, LeavingAndComingBackKeepsItExpanded) {
    auto bar = make();
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    // sendEvent() delivers at once, so timer states can be read on the next line. The widening
    // itself comes later and needs the wait.
    QApplication::sendEvent(bar.get(), &enter);
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar->is_expanded(); }, 2000));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(bar.get(), &leave);
    QTimer* collapse_timer = nullptr;
    for (QTimer* timer : bar->findChildren<QTimer*>()) {
        // The timer is recognised by being single-shot and by its interval. This holds only while
        // no other single-shot timer in the bar uses the same delay, as the last match wins.
        if (timer->isSingleShot() && timer->interval() == Sidebar::kCollapseDelayMs) {
            collapse_timer = timer;
        }
    }
    ASSERT_NE(collapse_timer, nullptr);
    EXPECT_TRUE(collapse_timer->isActive());
    // Leaving only starts the countdown. Coming back before it ends stops the timer, so the bar
    // does not flicker when the pointer slips off briefly.
    EXPECT_TRUE(bar->is_expanded());
    QApplication::sendEvent(bar.get(), &enter);
    EXPECT_FALSE(collapse_timer->isActive());
    EXPECT_TRUE(bar->is_expanded());
}

TEST_F(SidebarTest, OverlayTakesTheHostsHeight) {
    auto bar = make();
    // make() left the host 700 high. After the call the bar follows to 640 and keeps its collapsed
    // width.
    m_host.resize(900, 640);
    bar->sync_overlay_geometry();
    EXPECT_EQ(bar->geometry(), QRect(0, 0, 68, 640));
}

TEST_F(SidebarTest, ThemeButtonFollowsTheTheme) {
    auto bar = make();
    QTest::mouseClick(bar->findChild<QToolButton*>("sidebarTheme"), Qt::LeftButton);
    EXPECT_TRUE(is_dark());
    EXPECT_EQ(bar->theme_btn()->toolTip(), "Светлая тема");
    EXPECT_EQ(bar->theme_btn()->accessibleName(), "Светлая тема");
    // The choice is also stored on the server, not just applied on screen.
    EXPECT_EQ(m_server.settings().at("dark_theme"), "1");
    // Changed from outside the bar, to show that the tooltip follows the theme itself and not only
    // the bar's own click.
    set_dark(false, false, true);
    EXPECT_EQ(bar->theme_btn()->toolTip(), "Тёмная тема");
}

// The sidebar as the window shows it: the application's stylesheet, on screen, as tall as the
// window's client area.
class SidebarOnScreenTest : public SidebarTest {
protected:
    SidebarOnScreenTest() { apply_stylesheet(); }
    // The stylesheet belongs to the whole application and would otherwise carry over into tests
    // that run later in this process.
    ~SidebarOnScreenTest() override { qApp->setStyleSheet(QString()); }
    std::unique_ptr<Sidebar> show_at(int height, const std::string& tabs = "") {
        // Built before the window is shown, as the main window builds it.
        m_host.hide();
        auto bar = make(tabs);
        // Comes after make(), which sets its own size of 1000 by 700 and would overwrite the
        // requested height.
        m_host.resize(1180, height);
        m_host.show();
        bar->sync_overlay_geometry();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&m_host));
        QApplication::processEvents();
        return bar;
    }
    // Waits for the exact final width, then lets pending events run so that positions and painting
    // match it.
    static void settle(Sidebar& bar, int width) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return bar.width() == width; }, 2000));
        QApplication::processEvents();
    }
    static QPoint centre_of(Sidebar& bar, QWidget* item) {
        return item->mapTo(&bar, item->rect().center());
    }
    static QColor pixel_at(Sidebar& bar, QPoint point) {
        return bar.grab().toImage().pixelColor(point);
    }
};

TEST_F(SidebarOnScreenTest, ActiveAndHoveredEntriesAreHighlighted) {
    const QColor panel("#FFFFFF");
    // Each pass builds a new bar on the same host; the old one is destroyed at the end of the
    // pass.
    for (const bool expanded : {false, true}) {
        auto bar = show_at(860);
        if (expanded) {
            bar->expand();
            settle(*bar, Sidebar::kExpandedWidth);
        }
        // Left of the icon, clear of the active entry's bar: only the entry's own fill is there.
        const auto fill_of = [&](const char* key) {
            QPushButton* button = bar->button(key);
            return pixel_at(*bar, button->mapTo(bar.get(), QPoint(6, button->height() / 2)));
        };
        const QColor active = fill_of("terminal");
        EXPECT_NE(active, panel) << "expanded " << expanded;
        // A neutral grey could also differ from white. More blue than green shows that the accent
        // colour is in the fill.
        EXPECT_GT(active.blue(), active.green()) << "a tint of the accent, expanded " << expanded;
        EXPECT_EQ(fill_of("kiosk"), panel) << "expanded " << expanded;

        QTest::mouseMove(bar->button("kiosk"));
        QApplication::processEvents();
        EXPECT_EQ(fill_of("kiosk").name().toStdString(), "#eef0f6") << "expanded " << expanded;
        // Moves the pointer off the rail, so the next pass does not begin with an entry already
        // hovered.
        QTest::mouseMove(&m_host, QPoint(900, 10));
    }
}

TEST_F(SidebarOnScreenTest, EveryItemStaysUnderThePointerWhenTheRailWidens) {
    // The empty value has to come first: make() does not clear stored tabs, so in the other order
    // both passes would run with the section hidden.
    for (const std::string& tabs :
         {std::string(), std::string(R"([{"key":"reports","enabled":false},
            {"key":"clients","enabled":false},{"key":"expenses","enabled":false}])")}) {
        auto bar = show_at(860, tabs);
        std::vector<std::pair<QWidget*, QPoint>> aimed;
        for (QPushButton* button : bar->findChildren<QPushButton*>()) {
            // Hidden entries have no place on screen to aim at.
            if (button->isVisible()) {
                aimed.emplace_back(button, centre_of(*bar, button));
            }
        }
        aimed.emplace_back(bar->logout_btn(), centre_of(*bar, bar->logout_btn()));
        aimed.emplace_back(bar->theme_btn(), centre_of(*bar, bar->theme_btn()));
        // Guards against loops that pass because the list is empty. With three of the 17 entries
        // hidden, 14 remain, and settings, logout and theme bring it to 17.
        ASSERT_GE(aimed.size(), 16u);
        for (const auto& [item, point] : aimed) {
            // Inside the collapsed rail: the user can aim at it.
            EXPECT_LT(point.x(), Sidebar::kCollapsedWidth) << item->objectName().toStdString();
        }

        bar->expand();
        settle(*bar, Sidebar::kExpandedWidth);
        for (const auto& [item, point] : aimed) {
            QWidget* hit = bar->childAt(point);
            // childAt() returns the innermost widget, which may be a child of the item, so the
            // search climbs through the parents. It stops at the bar, or at null when nothing was
            // hit, and both count as a miss.
            while (hit && hit != item && hit != bar.get()) {
                hit = hit->parentWidget();
            }
            EXPECT_EQ(hit, item) << item->objectName().toStdString() << " at " << point.x() << ","
                                 << point.y() << (tabs.empty() ? "" : ", a section hidden");
        }
    }
}

TEST_F(SidebarOnScreenTest, CollapsedIconShowsItsTitleBeforeTheRailWidens) {
    auto bar = show_at(860);
    QPushButton* menu = bar->button("menu");
    QEnterEvent rail_enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(bar.get(), &rail_enter);
    QEnterEvent item_enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(menu, &item_enter);
    // The tooltip is already there while the bar still waits out its delay, so the title can be
    // read at once.
    EXPECT_FALSE(bar->is_expanded());
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), "Меню");

    EXPECT_TRUE(QTest::qWaitFor([&] { return bar->is_expanded(); }, 2000));
    EXPECT_EQ(menu->toolTip(), "");
    // Qt may hide a tooltip a little later than asked, hence the wait instead of a direct check.
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));

    // Passing through without resting leaves it collapsed.
    bar->collapse();
    settle(*bar, Sidebar::kCollapsedWidth);
    QApplication::sendEvent(bar.get(), &rail_enter);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(bar.get(), &leave);
    // Waits 100 ms past the delay, so an expand timer that the leave event failed to stop would
    // have fired by now.
    QTest::qWait(Sidebar::kExpandDelayMs + 100);
    EXPECT_FALSE(bar->is_expanded());
}

TEST_F(SidebarOnScreenTest, CollapsedRailFitsTheWindowWithIconsInOneColumn) {
    struct Case {
        int height;
        bool scrolls;
    };
    // The default and the minimum window height fit; only a smaller one scrolls.
    for (const Case& c : {Case{860, false}, Case{740, false}, Case{560, true}}) {
        auto bar = show_at(c.height);
        auto* scroll = bar->findChild<QScrollArea*>();
        ASSERT_NE(scroll, nullptr);
        EXPECT_EQ(scroll->verticalScrollBar()->isVisible(), c.scrolls) << c.height;
        // When the list scrolls, the last entry may lie outside the viewport, so the fit below
        // does not apply.
        if (c.scrolls) {
            continue;
        }
        QPushButton* last = bar->button("expenses");
        // Maps the bottom edge of the last entry into the viewport; it may touch the lower border
        // but not pass it.
        EXPECT_LE(last->mapTo(scroll->viewport(), QPoint(0, last->height())).y(),
                  scroll->viewport()->height())
            << c.height;
        // Settings is the reference, so its icon has to share one vertical line with the listed
        // entries.
        const int column = centre_of(*bar, bar->button("settings")).x();
        for (const char* key : {"terminal", "tv", "expenses"}) {
            EXPECT_EQ(centre_of(*bar, bar->button(key)).x(), column) << key << " " << c.height;
        }
    }
}

}  // namespace
}  // namespace vendello::test
