#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTranslator>

#include <functional>
#include <map>

#include "app/app_test_support.h"
#include "app/startup/client_connect_dialog.h"
#include "app/startup/desktop_start.h"
#include "app/startup/first_setup_dialog.h"
#include "app/startup/initial_setup_choice_dialog.h"
#include "app/startup/pin_unlock_dialog.h"
#include "app/startup/splash.h"
#include "app/ui/message_dialog.h"
#include "app/ui/text_prompt_dialog.h"

namespace vendello::test {
namespace {

using namespace vendello::app;

// The start-up dialogs as the program shows them: its stylesheet, icon and fonts, on screen.
class StartupLookTest : public AppTest {
protected:
    StartupLookTest() {
        use_api(m_server.url());
        prepare_application();
    }
    ~StartupLookTest() override {
        qApp->setStyleSheet(QString());
        QApplication::setWindowIcon(QIcon());
        for (QTranslator* translator : qApp->findChildren<QTranslator*>()) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
        QLocale::setDefault(m_locale);
    }
    static void show(QWidget& dialog) {
        dialog.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        QApplication::processEvents();
    }
    // Where each field and button of a dialog is.
    static std::map<QString, QRect> places(QWidget& dialog) {
        std::map<QString, QRect> out;
        for (QWidget* child : dialog.findChildren<QWidget*>()) {
            if ((qobject_cast<QLineEdit*>(child) || qobject_cast<QPushButton*>(child)) &&
                child->isVisible() && !child->objectName().isEmpty()) {
                out[child->objectName()] =
                    QRect(child->mapTo(&dialog, QPoint(0, 0)), child->size());
            }
        }
        return out;
    }
    const QLocale m_locale;
    RecordingServer m_server;
};

TEST_F(StartupLookTest, DialogsBeforeTheMainWindowCarryTheProgramIcon) {
    InitialSetupChoiceDialog choice;
    ClientConnectDialog connection;
    FirstSetupDialog setup;
    PinUnlockDialog unlock;
    MessageDialog message("Ошибка подключения", "текст", "error", "Изменить подключение", "Выход",
                          false, StandardButton::Ok);
    TextPromptDialog prompt({"Новый PIN", "Повторите PIN:", true});
    // The element type is spelled out because the pointers have six different types and no common
    // one could be deduced.
    for (QWidget* dialog : std::initializer_list<QWidget*>{&choice, &connection, &setup, &unlock,
                                                           &message, &prompt}) {
        EXPECT_FALSE(dialog->windowIcon().isNull()) << dialog->objectName().toStdString();
    }
}

TEST_F(StartupLookTest, FormLabelsSitLevelWithTheMiddleOfTheirFields) {
    ClientConnectDialog connection;
    FirstSetupDialog setup;
    const std::vector<std::tuple<QWidget*, const char*, const char*>> rows{
        {&connection, "hostLabel", "hostField"},      {&connection, "portLabel", "portField"},
        {&connection, "keyLabel", "keyField"},        {&setup, "pinLabel", "pinField"},
        {&setup, "pinRepeatLabel", "pinRepeatField"},
    };
    show(connection);
    show(setup);
    for (const auto& [dialog, label_name, field_name] : rows) {
        auto* label = dialog->findChild<QLabel*>(label_name);
        auto* field = dialog->findChild<QWidget*>(field_name);
        ASSERT_TRUE(label && field) << label_name;
        // Label and field may sit in different parents, so both middles are mapped to the dialog.
        // One pixel is allowed because a centre is a whole number: heights of 20 and 21 have their
        // centres at 9 and 10.
        const int label_middle = label->mapTo(dialog, label->rect().center()).y();
        const int field_middle = field->mapTo(dialog, field->rect().center()).y();
        EXPECT_NEAR(label_middle, field_middle, 1) << label_name;
        // With equal heights, labels aligned to the top would pass the check above too, so the
        // field has to be taller for it to mean anything.
        EXPECT_GT(field->height(), label->fontMetrics().height()) << "a taller field";
    }
}

TEST_F(StartupLookTest, NothingMovesWhenTheErrorLineAppears) {
    PinUnlockDialog unlock;
    ClientConnectDialog connection;
    FirstSetupDialog setup;
    // Each dialog is paired with the shortest way to make it complain: a PIN of two digits, or the
    // connect button pressed without filling in anything.
    const std::vector<std::tuple<AuthDialog*, std::function<void()>>> cases{
        {&unlock,
         [&] {
             unlock.pin_field()->setText("12");
             QTest::mouseClick(unlock.findChild<QPushButton*>("pinSubmitBtn"), Qt::LeftButton);
         }},
        {&connection,
         [&] {
             QTest::mouseClick(connection.findChild<QPushButton*>("connectBtn"), Qt::LeftButton);
         }},
        {&setup,
         [&] {
             setup.pin_field()->setText("12");
             QTest::mouseClick(setup.findChild<QPushButton*>("setupSubmitBtn"), Qt::LeftButton);
         }},
    };
    for (const auto& [dialog, cause_error] : cases) {
        SCOPED_TRACE(dialog->objectName().toStdString());
        show(*dialog);
        const auto before = places(*dialog);
        const QSize size = dialog->size();
        // Two empty maps would compare equal, so this makes sure that fields and buttons were
        // really found.
        EXPECT_GE(before.size(), 2u);
        cause_error();
        QApplication::processEvents();
        // Without a visible error the comparison below would pass simply because nothing had
        // happened.
        ASSERT_TRUE(dialog->error_visible());
        EXPECT_EQ(places(*dialog), before);
        EXPECT_EQ(dialog->size(), size);
    }
}

TEST_F(StartupLookTest, SplashStepsAsideForADialogAndReturnsWithTheNextMessage) {
    StartupSplash splash;
    splash.show_message("Авторизация…");
    EXPECT_TRUE(splash.isVisible());
    {
        // The inner scope destroys the dialog before the next message, so the splash returns when
        // no dialog is open.
        PinUnlockDialog unlock;
        unlock.show();
        QApplication::processEvents();
        EXPECT_FALSE(splash.isVisible());
    }
    // It is show_message that brings the splash back, and the text must be the new one rather than
    // "Авторизация…".
    splash.show_message("Открытие терминала…");
    EXPECT_TRUE(splash.isVisible());
    EXPECT_EQ(splash.message(), "Открытие терминала…");
}

// Qt's own texts and calendars speak the program's language.
TEST_F(StartupLookTest, QtsOwnDialogsAndCalendarsAreRussian) {
    const QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), "Отмена");
    EXPECT_EQ(QCoreApplication::translate("QPrintDialog", "Print"), "Печать");
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "File &name:"), "&Имя файла:");

    QCalendarWidget calendar;
    calendar.setCurrentPage(2024, 12);
    calendar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&calendar));
    const auto* month = calendar.findChild<QToolButton*>("qt_calendar_monthbutton");
    ASSERT_NE(month, nullptr);
    EXPECT_EQ(month->text(), "декабрь");
    const auto* days = calendar.findChild<QTableView*>();
    ASSERT_NE(days, nullptr);
    EXPECT_EQ(days->model()->index(0, 1).data().toString(), "пн");
}

}  // namespace
}  // namespace vendello::test
