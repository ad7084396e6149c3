// Every interactive widget of the main window, the start-up dialogs and the shared widgets has a
// name a screen reader can announce, and the object names that identify widgets are unique
// within their window (a page of the main window counts as a window of its own).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <functional>
#include <map>
#include <memory>

#include "app/app_test_support.h"
#include "app/pages/page.h"
#include "app/shell/main_window.h"
#include "app/shell/nav_table.h"
#include "app/startup/client_connect_dialog.h"
#include "app/startup/first_setup_dialog.h"
#include "app/startup/initial_setup_choice_dialog.h"
#include "app/startup/pin_unlock_dialog.h"
#include "app/ui/confirm_dialog.h"
#include "app/ui/interval_date_edit.h"
#include "app/ui/message_dialog.h"
#include "app/ui/view_mode_toggle.h"

namespace vendello::test {
namespace {

using namespace vendello::app;

// The casts also accept subclasses: push and tool buttons count as QAbstractButton, date edits as
// QAbstractSpinBox, lists and tables as QAbstractItemView. Plain labels and containers are not
// interactive here and need no accessible name.
bool interactive(const QWidget* widget) {
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QLineEdit*>(widget) ||
           qobject_cast<const QComboBox*>(widget) ||
           qobject_cast<const QAbstractSpinBox*>(widget) ||
           qobject_cast<const QAbstractItemView*>(widget) ||
           qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget);
}

// The parts Qt builds inside a compound field (a spin box's line edit, a combo box's list, a
// date edit's calendar, a line edit's clear button) are announced through the field itself.
bool inside_compound_field(const QWidget* widget, const QWidget* root) {
    // The walk starts at the parent, so a field is never taken for a part of itself: a spin box is
    // still checked while the line edit inside it is skipped. It stops before the root, so a root
    // that is itself a compound field does not hide its children from the check.
    for (const QWidget* up = widget->parentWidget(); up && up != root; up = up->parentWidget()) {
        if (qobject_cast<const QAbstractSpinBox*>(up) || qobject_cast<const QComboBox*>(up) ||
            qobject_cast<const QCalendarWidget*>(up) || qobject_cast<const QLineEdit*>(up)) {
            return true;
        }
    }
    return false;
}

// Gives the dynamic class name and the object name, for example QPushButton "exitBtn", so that a
// failure message points to one widget even when the object name is empty.
QString describe(const QWidget* widget) {
    return QStringLiteral("%1 \"%2\"")
        .arg(QLatin1String(widget->metaObject()->className()), widget->objectName());
}

QStringList unnamed_interactive_widgets(QWidget* root) {
    QStringList out;
    // findChildren goes through all levels below the root but leaves out the root itself, so the
    // name of the window is not checked here. An accessible name made of blanks counts as missing.
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        if (interactive(widget) && !inside_compound_field(widget, root) &&
            widget->accessibleName().trimmed().isEmpty()) {
            out << describe(widget);
        }
    }
    return out;
}

// The page a widget belongs to, or nullptr outside the pages.
const Page* page_of(const QWidget* widget, const QWidget* root) {
    // The nearest enclosing page wins. Since the walk starts at the parent, a page's own object
    // name is counted in the scope around it, not among the names inside it.
    for (const QWidget* up = widget->parentWidget(); up && up != root; up = up->parentWidget()) {
        if (auto* page = qobject_cast<const Page*>(up)) {
            return page;
        }
    }
    return nullptr;
}

// Object names given more than once within one window or one page. Qt names its own parts
// "qt_…"; those are not ours.
QStringList repeated_names(QWidget* root) {
    // The key pairs the page with the name. The same name on two pages makes two entries with a
    // count of 1 each and is accepted; twice on one page makes one entry with a count of 2 and is
    // reported. Widgets outside the pages share the null page.
    std::map<std::pair<const Page*, QString>, int> seen;
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        const QString name = widget->objectName();
        if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_"))) {
            ++seen[{page_of(widget, root), name}];
        }
    }
    QStringList out;
    for (const auto& [where, count] : seen) {
        if (count > 1) {
            out << QStringLiteral("%1 × %2").arg(where.second).arg(count);
        }
    }
    return out;
}

// One row of the test table. It holds a factory and not a finished widget, so that each window is
// built inside the loop, after the fixture has set up the API, and is destroyed before the next
// one is made.
struct WindowCase {
    const char* name;
    std::function<std::unique_ptr<QWidget>()> make;
    // Object name → the accessible name it must have.
    std::vector<std::pair<const char*, const char*>> names;
};

class WidgetNamesTest : public AppTest {
protected:
    WidgetNamesTest() {
        // The reply is in place before the API address is set, so even the first request of a new
        // window finds it. Its body is the JSON value null.
        m_server.reply("GET /api/shifts/current", {200, "null"});
        use_api(m_server.url());
    }
    RecordingServer m_server;
};

// Each window goes through two general checks, no unnamed interactive widget and no repeated
// object name, and then through its own table of expected names. The general checks also cover
// widgets that the table does not mention.
TEST_F(WidgetNamesTest, EveryInteractiveWidgetIsNamedAndIdentitiesAreUnique) {
    // Object names need to be unique only within a window: pinField occurs in two dialogs with
    // different accessible names.
    const std::vector<WindowCase> cases{
        {"main window, every page visited",
         [] {
             // Each navigation entry is visited before the checks because findChildren sees only
             // widgets that exist, and a page created on its first visit would otherwise be
             // missed.
             auto window = std::make_unique<MainWindow>();
             for (const NavSection& section : nav_sections()) {
                 for (const NavEntry& entry : section.entries) {
                     window->navigate(QLatin1String(entry.key));
                 }
             }
             return window;
         },
         {{"navTerminal", "Терминал"},
          {"navTv", "Экран уведомлений (ТВ)"},
          {"navSettings", "Настройки"},
          {"sidebarLogout", "Выйти"},
          {"sidebarTheme", "Тёмная тема"}}},
        {"role choice",
         [] { return std::make_unique<InitialSetupChoiceDialog>(); },
         {{"mainChoiceBtn", "Главный компьютер (первая установка)"},
          {"clientChoiceBtn", "Рабочее место (подключение к главному ПК)"},
          {"exitBtn", "Выход"}}},
        {"first set-up",
         [] { return std::make_unique<FirstSetupDialog>(); },
         {{"pinField", "PIN-код (4 цифры)"},
          {"pinRepeatField", "повтор"},
          {"setupSubmitBtn", "Сохранить и войти"}}},
        {"PIN unlock",
         [] { return std::make_unique<PinUnlockDialog>(); },
         {{"pinField", "Введите PIN-код"},
          {"pinSubmitBtn", "Войти"},
          {"forgotPinBtn", "Забыли PIN? Задать новый"}}},
        {"workstation connection",
         [] { return std::make_unique<ClientConnectDialog>(); },
         {{"hostField", "IP главного ПК"},
          {"portField", "Порт"},
          {"keyField", "Ключ доступа"},
          {"connectBtn", "Подключиться"}}},
        {"message",
         [] { return std::make_unique<MessageDialog>("Выход", "Выйти?", "question", "Да", "Нет"); },
         {{"dialogConfirmBtn", "Да"}, {"dialogCancelBtn", "Нет"}}},
        {"confirmation",
         [] {
             // The button texts given here are expected back as the accessible names of the two
             // buttons.
             return std::make_unique<ConfirmDialog>("Удалить", "Удалить товар?", "Удалить",
                                                    "Отмена", true);
         },
         {{"dialogConfirmBtn", "Удалить"}, {"dialogCancelBtn", "Отмена"}}},
        {"date field",
         [] { return std::make_unique<IntervalDateEdit>(); },
         {{"statsDateEditInner", "Дата"}, {"statsDateBtn", "Календарь"}}},
        {"view mode",
         [] { return std::make_unique<ViewModeToggle>(); },
         {{"viewModeCards", "Карточки"}, {"viewModeRows", "Строки"}}},
    };
    for (const WindowCase& c : cases) {
        // Adds the case name to each failure below, as the object names alone do not tell which
        // window was being checked.
        SCOPED_TRACE(c.name);
        const std::unique_ptr<QWidget> window = c.make();
        const QStringList unnamed = unnamed_interactive_widgets(window.get());
        EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(", ").toStdString();
        const QStringList repeated = repeated_names(window.get());
        EXPECT_TRUE(repeated.isEmpty()) << repeated.join(", ").toStdString();
        for (const auto& [object_name, accessible_name] : c.names) {
            const auto* widget = window->findChild<QWidget*>(object_name);
            // A missing widget ends the whole test, including the remaining windows, because the
            // next line dereferences the pointer. The checks above only record a failure and go
            // on.
            ASSERT_NE(widget, nullptr) << object_name;
            EXPECT_EQ(widget->accessibleName(), accessible_name) << object_name;
        }
    }
}

// A label's buddy is the field that gets the focus from the label's shortcut, and assistive tools
// use the same link to relate the two. Each label must point at exactly the field listed beside
// it.
TEST_F(WidgetNamesTest, FieldLabelsPointAtTheirFields) {
    ClientConnectDialog dialog;
    for (const auto& [label, field] : std::vector<std::pair<const char*, const char*>>{
             {"hostLabel", "hostField"}, {"portLabel", "portField"}, {"keyLabel", "keyField"}}) {
        EXPECT_EQ(dialog.findChild<QLabel*>(label)->buddy(), dialog.findChild<QWidget*>(field))
            << label;
    }
}

}  // namespace
}  // namespace vendello::test
