#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyleOptionButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/app_test_support.h"
#include "app/catalog/category_test_data.h"
#include "app/ui/app_style.h"
#include "app/ui/click_helpers.h"
#include "app/ui/icons.h"
#include "app/ui/stylesheet.h"
#include "app/ui/theme.h"
#include "app/ui/view_mode.h"
#include "app/ui/view_mode_toggle.h"
#include "app/ui/widget_state.h"
#include "app/warehouse/category_actions.h"
#include "app/warehouse/warehouse_categories_view.h"
#include "app/warehouse/wh_check_box.h"
#include "app/warehouse/wh_stat_card.h"

namespace vendello::test {
namespace {

using namespace vendello::app;

// The keys of the light palette serve for both sheets, so a key that the dark palette fails to
// fill shows up here too.
TEST(StylesheetTest, PalettesFillTheTemplate) {
    const QString light = build_stylesheet(false);
    const QString dark = build_stylesheet(true);
    for (const auto& [key, colour] : light_palette()) {
        // A key is looked up in its braces, the form it has in the template; finding it in the
        // result means the placeholder was not replaced.
        EXPECT_FALSE(light.contains(QStringLiteral("{%1}").arg(QLatin1String(key)))) << key;
        EXPECT_FALSE(dark.contains(QStringLiteral("{%1}").arg(QLatin1String(key)))) << key;
    }
    EXPECT_TRUE(light.contains(R"(QPushButton[styleClass="primaryBtn"])"));
    EXPECT_TRUE(light.contains("stop:1 #6E4BF8"));
    EXPECT_TRUE(dark.contains("stop:1 #8B72FF"));
    EXPECT_TRUE(light.contains(
        R"(QMainWindow, QWidget[styleClass="root"] { background: #F3F4FA; color: #171A24; })"));
    EXPECT_TRUE(dark.contains(
        R"(QMainWindow, QWidget[styleClass="root"] { background: #0F1117; color: #E8EAED; })"));
    // Calling the builder without an argument must give the light sheet.
    EXPECT_EQ(build_stylesheet(), light);
}

TEST(StylesheetTest, DarkRemapKeepsWhiteText) {
    // White is replaced by property, not by value: as a background it becomes #171A22, as a text
    // colour it stays white, because light text is still needed on dark surfaces. The spacing
    // after the colon is kept as it was.
    EXPECT_EQ(remap_to_dark("background: white; color: white; background:#FFFFFF; color: #FFFFFF;"),
              "background: #171A22; color: white; background:#171A22; color: #FFFFFF;");
    EXPECT_EQ(remap_to_dark("color: #6B7280; color:#374151; border: 1px solid #E4E7EE;"),
              "color: #9AA3B5; color:#C5CAD6; border: 1px solid #232836;");
    // Unlike white, #1E2330 is replaced whatever the property is, even after the made-up property
    // x.
    EXPECT_EQ(remap_to_dark("background: #FFFEFF; selection-color: #1E2330; x: #1E2330"),
              "background: #1C2030; selection-color: #E8EAED; x: #E8EAED");

    const QString dark = build_stylesheet(true);
    EXPECT_FALSE(dark.contains("background: #FFFFFF"));
    EXPECT_FALSE(dark.contains("background: white"));
    EXPECT_TRUE(dark.contains("color: #FFFFFF"));
    // Base first, inline fixes last.
    EXPECT_TRUE(dark.startsWith(QString::fromUtf8(stylesheet_dark_base())));
    // In Qt stylesheets the later of two equally specific rules wins, so the order of the parts
    // decides the look: the inline fixes have to follow the overrides to prevail over them.
    EXPECT_TRUE(dark.endsWith(QString::fromUtf8(stylesheet_dark_inline_fixes())));
    EXPECT_LT(dark.indexOf(QString::fromUtf8(stylesheet_dark_overrides())),
              dark.indexOf(QString::fromUtf8(stylesheet_dark_inline_fixes())));
}

// The pattern needs a Q class name directly before the hash sign. It would catch
// QPushButton#primaryBtn, passes over QWidget#qt_calendar_navigationbar because of the lookahead,
// and ignores colours such as #F3F4FA, which follow a space.
TEST(StylesheetTest, RulesSelectStyleClassesNotObjectNames) {
    // Qt's own calendar parts are the only widgets still styled by object name.
    const QRegularExpression by_name(R"(\bQ\w+#(?!qt_calendar_)\w+)");
    for (const bool dark : {false, true}) {
        const QString text = build_stylesheet(dark);
        const auto found = by_name.match(text);
        EXPECT_FALSE(found.hasMatch()) << found.captured().toStdString();
        EXPECT_TRUE(text.contains(R"(QPushButton[styleClass="navItem"][active="true"])"));
        EXPECT_TRUE(text.contains("QCalendarWidget QWidget#qt_calendar_navigationbar"));
    }
}

// A pixel of the button's left padding, clear of the text and the rounded corners.
QColor fill_of(QPushButton& button) {
    return button.grab().toImage().pixelColor(6, button.height() / 2);
}

TEST(StylesheetTest, AStyleClassGivesTheLookAnObjectNameDoesNot) {
    set_dark(false, false, false);
    QWidget host;
    auto* layout = new QHBoxLayout(&host);
    auto* styled = new QPushButton("Войти", &host);
    auto* named = new QPushButton("Войти", &host);
    set_style_class(styled, "primaryBtn");
    named->setObjectName("primaryBtn");
    layout->addWidget(styled);
    layout->addWidget(named);
    host.show();
    // Pixels are read only after the window is exposed, when the layout has given both buttons
    // their place and size.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    const QColor purple = fill_of(*styled);
    // Bounds are used instead of one exact colour. The gradient end #6E4BF8 checked above has
    // green 75 and blue 248, well within them.
    EXPECT_GT(purple.blue(), 200);
    EXPECT_LT(purple.green(), 120);
    EXPECT_NE(fill_of(*named), purple);

    // A class given once the widget is styled takes effect at once.
    set_style_class(named, "dangerBtn");
    // Qt does not re-evaluate property selectors by itself when a dynamic property changes, so
    // this colour appears only if set_style_class also restyles the widget.
    EXPECT_EQ(fill_of(*named), QColor("#E15252"));
}

// GoogleTest builds a new fixture for each test, so request counts and stored settings start
// afresh. The server member is constructed before the constructor body runs, which is why its
// address can be used there.
class ThemeTest : public AppTest {
protected:
    ThemeTest() { use_api(m_server.url()); }
    int setting_writes() const { return m_server.count("PUT", "/api/settings/dark_theme"); }
    RecordingServer m_server;
};

TEST_F(ThemeTest, SetDarkAppliesPersistsAndNotifies) {
    QObject owner;
    std::vector<bool> heard;
    subscribe(&owner, [&heard](bool dark) { heard.push_back(dark); });

    // The second argument decides whether the setting is written, the third whether listeners are
    // called. Here the listener hears the change and the server gets no PUT.
    set_dark(true, false, true);
    EXPECT_TRUE(is_dark());
    EXPECT_TRUE(qApp->styleSheet().contains(
        R"(QMainWindow, QWidget[styleClass="root"] { background: #0F1117; color: #E8EAED; })"));
    EXPECT_EQ(QApplication::palette().color(QPalette::Base), QColor("#12141C"));
    EXPECT_EQ(heard, (std::vector<bool>{true}));
    EXPECT_EQ(setting_writes(), 0);

    // toggle returns the new state, false after dark, and like set_dark with one argument it both
    // stores and notifies.
    EXPECT_FALSE(toggle());
    EXPECT_TRUE(qApp->styleSheet().contains(
        R"(QMainWindow, QWidget[styleClass="root"] { background: #F3F4FA; color: #171A24; })"));
    // The dark background must be gone: the application sheet is replaced, not extended.
    EXPECT_FALSE(qApp->styleSheet().contains("#0F1117"));
    EXPECT_EQ(m_server.settings().at("dark_theme"), "0");
    set_dark(true);
    EXPECT_EQ(m_server.settings().at("dark_theme"), "1");
    EXPECT_EQ(heard, (std::vector<bool>{true, false, true}));

    // With both flags off the theme still changes, but the list of heard values stays at three.
    set_dark(false, false, false);
    EXPECT_EQ(heard.size(), 3u);
}

// Only the stored text "1" means dark. Words such as "true" and a missing setting both load as
// light.
TEST_F(ThemeTest, OnlyOneMeansDarkAndLoadingNeverWrites) {
    const std::vector<std::pair<std::optional<std::string>, bool>> cases{
        {"1", true}, {"0", false}, {"true", false}, {"yes", false}, {std::nullopt, false}};
    for (const auto& [stored, expected] : cases) {
        // Each case gets its own server, so the PUT count below belongs to this one load.
        RecordingServer server;
        if (stored) {
            server.set_setting("dark_theme", *stored);
        }
        use_api(server.url());
        EXPECT_EQ(load_from_settings(), expected) << stored.value_or("<none>");
        EXPECT_EQ(is_dark(), expected);
        EXPECT_EQ(server.count("PUT", "/api/settings/dark_theme"), 0);
    }
    use_api("http://127.0.0.1:" + std::to_string(closed_port()));
    set_dark(true, false, false);
    // The theme was dark just before, yet a failed read reports light instead of keeping the
    // current state.
    EXPECT_FALSE(load_from_settings());
    // An unreachable API does not stop the change itself.
    set_dark(true);
    EXPECT_TRUE(is_dark());
}

TEST_F(ThemeTest, ListenersHeldOnceFailuresSkippedDestroyedOwnersDropped) {
    int calls = 0;
    QObject first;
    QObject second;
    // The owner is the key of a subscription. The second callback for the same owner is ignored,
    // so one change gives 1, not 100 or 101.
    subscribe(&first, [&calls](bool) { ++calls; });
    subscribe(&first, [&calls](bool) { calls += 100; });
    subscribe(&second, [](bool) { throw std::runtime_error("screen failed"); });
    int after_failure = 0;
    auto third = std::make_unique<QObject>();
    subscribe(third.get(), [&after_failure](bool) { ++after_failure; });

    set_dark(true, false, true);
    EXPECT_EQ(calls, 1);
    // The listener that throws was subscribed before this one, so a count of 1 shows that the
    // exception does not end the round.
    EXPECT_EQ(after_failure, 1);

    unsubscribe(&first);
    QObject never_subscribed;
    unsubscribe(&never_subscribed);
    // Destroying an owner ends its subscription without a call to unsubscribe; its counter
    // therefore stays at 1 after the next change.
    third.reset();
    set_dark(false, false, true);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(after_failure, 1);
}

// The helpers read the current theme at each call, so strings built before a switch keep the old
// colours and have to be requested again. Weight and size are left out of the style when not
// given.
TEST(ThemeHelpersTest, ColoursAndInlineStylesFollowTheTheme) {
    set_dark(false, false, false);
    EXPECT_EQ(ink(), "#1E2330");
    EXPECT_EQ(muted(), "#9CA3AF");
    EXPECT_EQ(panel(), "#FFFFFF");
    EXPECT_EQ(soft(), "#F3F4F8");
    EXPECT_EQ(border(), "#E8EAF2");
    EXPECT_EQ(ink_style(), "color: #1E2330; background: transparent;");
    EXPECT_EQ(ink_style("600", "13px"),
              "color: #1E2330; background: transparent; font-weight: 600; font-size: 13px;");
    EXPECT_EQ(muted_style("11px"), "color: #9CA3AF; background: transparent; font-size: 11px;");
    set_dark(true, false, false);
    EXPECT_EQ(ink(), "#E8EAED");
    EXPECT_EQ(muted(), "#9AA3B5");
    EXPECT_EQ(panel(), "#171A22");
    EXPECT_EQ(soft(), "#1C2030");
    EXPECT_EQ(border(), "#2C3140");
    EXPECT_EQ(ink_style(std::nullopt, "12px"),
              "color: #E8EAED; background: transparent; font-size: 12px;");
    // Puts the light theme back, since the flag outlives this test.
    set_dark(false, false, false);
}

TEST_F(ThemeTest, ViewModeReadAndStore) {
    m_server.set_setting("view_mode_tasks", " Rows ");
    m_server.set_setting("view_mode_menu", "list");
    // The stored value is trimmed and compared without regard to case.
    EXPECT_EQ(load_view_mode("view_mode_tasks"), "rows");
    // An unknown stored mode gives way to the caller's fallback. If that is unknown too, as "grid"
    // is below, the result is "cards".
    EXPECT_EQ(load_view_mode("view_mode_menu", "rows"), "rows");
    EXPECT_EQ(load_view_mode("view_mode_supply", "grid"), "cards");
    // An unknown mode is dropped before any request is made.
    save_view_mode("view_mode_supply", "tiles");
    EXPECT_EQ(m_server.count("PUT", "/api/settings/view_mode_supply"), 0);
    save_view_mode("view_mode_supply", "rows");
    EXPECT_EQ(m_server.settings().at("view_mode_supply"), "rows");
}

TEST(ViewModeToggleTest, SignalsOnlyRealChangesWithEmit) {
    ViewModeToggle toggle_widget("nonsense");
    EXPECT_EQ(toggle_widget.mode(), "cards");
    std::vector<QString> changes;
    QObject::connect(&toggle_widget, &ViewModeToggle::changed,
                     [&changes](const QString& mode) { changes.push_back(mode); });
    const QList<QToolButton*> buttons{toggle_widget.findChild<QToolButton*>("viewModeCards"),
                                      toggle_widget.findChild<QToolButton*>("viewModeRows")};
    ASSERT_TRUE(buttons[0] && buttons[1]);
    EXPECT_EQ(style_class(buttons[0]), "viewModeBtn");
    EXPECT_EQ(style_class(buttons[1]), "viewModeBtn");
    EXPECT_EQ(buttons[0]->property("active").toString(), "true");

    // Neither the mode already set nor an unknown one counts as a change.
    toggle_widget.set_mode("cards");
    toggle_widget.set_mode("bogus");
    EXPECT_TRUE(changes.empty());
    // With the second argument false the mode and the button states change silently, which suits a
    // value that is loaded and not picked by the user.
    toggle_widget.set_mode("rows", false);
    EXPECT_TRUE(changes.empty());
    // The state is held as text, because stylesheet selectors compare it with "true".
    EXPECT_EQ(buttons[1]->property("active").toString(), "true");
    EXPECT_EQ(buttons[0]->property("active").toString(), "false");
    QTest::mouseClick(buttons[0], Qt::LeftButton);
    EXPECT_EQ(changes, (std::vector<QString>{"cards"}));
    EXPECT_EQ(toggle_widget.property("mode").toString(), "cards");
}

TEST(IconsTest, FallbackLogoAndIconSizes) {
    // The project ships no logo files: the painted square stands in.
    const QPixmap logo = icon_logo(36, true);
    EXPECT_EQ(logo.size(), QSize(36, 36));
    // The point is centred horizontally and 3 px below the top edge, where the plain fill of the
    // square shows.
    EXPECT_EQ(logo.toImage().pixelColor(18, 3), QColor("#6E4BF8"));
    EXPECT_EQ(app_window_icon().size(), QSize(64, 64));
    EXPECT_EQ(icon_settings(true).size(), QSize(20, 20));
    EXPECT_EQ(icon_sun().size(), QSize(18, 18));
    EXPECT_EQ(icon_trash().size(), QSize(16, 16));
    EXPECT_EQ(icon_chevron(24, true).size(), QSize(24, 24));
    // nav_icon returns a pointer to the drawing function, so equality means that both keys share
    // one icon. Unknown keys get the list icon.
    EXPECT_EQ(nav_icon("preorders"), nav_icon("orders"));
    EXPECT_EQ(nav_icon("unknown"), &icon_list);
    EXPECT_EQ(nav_icon("expenses"), &icon_list);
    EXPECT_EQ(nav_icon("deals"), &icon_calendar);
}

// The program's own style and stylesheet, light or dark, on widgets on screen.
class ThemeLookTest : public ::testing::Test {
protected:
    ThemeLookTest() { QApplication::setStyle(new AppStyle); }
    ~ThemeLookTest() override { set_dark(false, false, false); }
    static QImage shown(QWidget& widget) {
        widget.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&widget));
        return widget.grab().toImage();
    }
};

// The lightest pixel of `width` pixels to the right of `from`: a border that shows is lighter
// than the dark panel around it.
int brightest(const QImage& image, QPoint from, int width) {
    int out = 0;
    for (int x = 0; x < width; ++x) {
        out = std::max(out, image.pixelColor(from + QPoint(x, 0)).lightness());
    }
    return out;
}

// Hand-painted and indicator-drawn controls stand out from the dark panel they sit on, rather
// than showing white or vanishing into it.
TEST_F(ThemeLookTest, DarkControlsAreDarkAndVisible) {
    set_dark(true, false, false);
    QDialog host;
    set_style_class(&host, "appDialog");
    auto* layout = new QVBoxLayout(&host);
    auto* box = new WhCheckBox(&host);
    auto* check = new QCheckBox(QStringLiteral("Это услуга"), &host);
    auto* row = new QFrame(&host);
    make_selectable_row(row, QEvent::MouseButtonPress, [] {});
    set_state_property(row, "selected", true);
    row->setMinimumHeight(40);
    layout->addWidget(box);
    layout->addWidget(check);
    layout->addWidget(row);
    const QImage image = shown(host);
    // Inside the dialog's rounded border.
    const QColor panel = image.pixelColor(6, 6);
    ASSERT_LT(panel.lightness(), 60);

    // The tick box: a dark fill inside a border that shows.
    const QPoint b = box->mapTo(&host, QPoint(0, 0));
    EXPECT_LT(image.pixelColor(b + QPoint(10, 10)).lightness(), 60);
    EXPECT_GT(brightest(image, b + QPoint(0, 10), box->width()) - panel.lightness(), 30);
    // A check box's indicator is the same box.
    QStyleOptionButton option;
    option.initFrom(check);
    const QRect indicator =
        check->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, check);
    const QPoint c = check->mapTo(&host, indicator.topLeft() + QPoint(0, indicator.height() / 2));
    EXPECT_GT(brightest(image, c, indicator.width()) - panel.lightness(), 30);
    // The chosen row keeps light text readable: its fill is dark.
    const QPoint r = row->mapTo(&host, QPoint(row->width() / 2, row->height() / 2));
    EXPECT_LT(image.pixelColor(r).lightness(), 60);
}

// The warehouse's figure tiles and the category's delete button take dark colours in the dark
// theme, tinted by their accent, rather than keeping the light ones; light keeps them light.
TEST_F(ThemeLookTest, WarehouseTilesAndTheDeleteButtonFollowTheTheme) {
    for (const bool dark : {true, false}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        set_dark(dark, false, false);
        QWidget host;
        set_style_class(&host, "root");
        auto* layout = new QVBoxLayout(&host);
        auto* card = new WhStatCard(QStringLiteral("НЕТ НА СКЛАДЕ"), QColor(0xE1, 0x52, 0x52),
                                    QColor(0xFE, 0xE2, 0xE2), QString(), &host);
        auto* categories = new WarehouseCategoriesView(&host);
        categories->set_data({category(1, "Напитки")}, {});
        categories->setMinimumSize(600, 300);
        // The same button as the other pages' rows draw it, by the program's stylesheet alone.
        auto* row_remove = new QPushButton(QStringLiteral("×"), &host);
        set_style_class(row_remove, "whActDanger");
        row_remove->setFixedSize(32, 32);
        layout->addWidget(card);
        layout->addWidget(categories);
        layout->addWidget(row_remove);
        shown(host);
        // A theme change reaches what was built before it.
        set_dark(!dark, false, true);
        set_dark(dark, false, true);
        const QImage image = host.grab().toImage();

        // The tile: the dot's label, filled round the "●".
        QLabel* tile = nullptr;
        for (QLabel* label : card->findChildren<QLabel*>()) {
            if (label->text() == QStringLiteral("●")) {
                tile = label;
            }
        }
        ASSERT_NE(tile, nullptr);
        const QColor fill = image.pixelColor(tile->mapTo(&host, QPoint(4, tile->height() / 2)));
        if (dark) {
            EXPECT_LT(fill.lightness(), 60) << fill.name().toStdString();
            // Still the accent's tint: redder than it is green or blue.
            EXPECT_GT(fill.red(), fill.green() + 8) << fill.name().toStdString();
            EXPECT_GT(fill.red(), fill.blue() + 8) << fill.name().toStdString();
        } else {
            EXPECT_EQ(fill, QColor(0xFE, 0xE2, 0xE2)) << fill.name().toStdString();
        }

        // The "×" of a category and of a row: in the dark its border is a dark tint of the
        // danger colour, never the light pink.
        QToolButton* remove = nullptr;
        for (auto* button : categories->findChildren<QToolButton*>()) {
            if (style_class(button) == QLatin1String("whActDanger")) {
                remove = button;
            }
        }
        ASSERT_NE(remove, nullptr);
        ASSERT_TRUE(remove->isVisible());
        for (const QWidget* button : std::initializer_list<const QWidget*>{remove, row_remove}) {
            const QPoint corner = button->mapTo(&host, QPoint(0, 0));
            const QColor edge = image.pixelColor(corner + QPoint(0, button->height() / 2));
            const QColor inside = image.pixelColor(corner + QPoint(3, 4));
            if (dark) {
                EXPECT_LT(edge.lightness(), 90) << edge.name().toStdString();
                EXPECT_LT(inside.lightness(), 60) << inside.name().toStdString();
                EXPECT_GT(edge.red(), edge.blue() + 8) << edge.name().toStdString();
            } else {
                EXPECT_GT(inside.lightness(), 200) << inside.name().toStdString();
            }
        }
    }
}

// The drop-down arrow is a triangle, wider at the top than at the bottom, in both themes.
TEST_F(ThemeLookTest, ComboArrowIsATriangle) {
    for (const bool dark : {false, true}) {
        set_dark(dark, false, false);
        QComboBox combo;
        combo.addItem(QStringLiteral("Один"));
        combo.resize(200, 40);
        const QImage image = shown(combo);
        const QColor fill = image.pixelColor(combo.width() - 40, combo.height() / 2);
        std::vector<int> widths;
        for (int y = 0; y < image.height(); ++y) {
            int width = 0;
            for (int x = combo.width() - 28; x < combo.width() - 2; ++x) {
                const QColor at = image.pixelColor(x, y);
                width += std::abs(at.lightness() - fill.lightness()) > 40 ? 1 : 0;
            }
            if (width > 0 && y > 3 && y < image.height() - 4) {
                widths.push_back(width);
            }
        }
        ASSERT_GE(widths.size(), 3u) << "no arrow, dark " << dark;
        EXPECT_GT(widths.front(), widths.back() + 3) << "dark " << dark;
    }
}

// The calendar pop-up shows its month arrows and all six weeks.
TEST_F(ThemeLookTest, CalendarShowsItsArrowsAndEveryWeek) {
    for (const bool dark : {false, true}) {
        set_dark(dark, false, false);
        QDateEdit edit(QDate(2024, 12, 10));
        edit.setCalendarPopup(true);
        shown(edit);
        QTest::mouseClick(&edit, Qt::LeftButton, {}, QPoint(edit.width() - 10, edit.height() / 2));
        QCalendarWidget* calendar = edit.calendarWidget();
        ASSERT_TRUE(calendar->isVisible());
        for (const char* name : {"qt_calendar_prevmonth", "qt_calendar_nextmonth"}) {
            const auto* arrow = calendar->findChild<QToolButton*>(name);
            ASSERT_NE(arrow, nullptr);
            EXPECT_FALSE(arrow->icon().isNull()) << name;
        }
        const auto* days = calendar->findChild<QTableView*>();
        ASSERT_NE(days, nullptr);
        EXPECT_LE(days->verticalHeader()->length(), days->viewport()->height()) << "dark " << dark;
    }
}

}  // namespace
}  // namespace vendello::test
