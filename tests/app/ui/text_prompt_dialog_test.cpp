/*
 * Checks the text prompt both as a bare TextPromptDialog, for its look and echo mode, and through
 * prompts().text_input, which runs it modally and returns an optional string. The second route
 * needs its key presses scheduled beforehand, because the call blocks until a button ends the
 * dialog.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/app_test_support.h"
#include "app/ui/text_prompt_dialog.h"
#include "app/ui/widget_state.h"

namespace vendello::test {
namespace {

using namespace vendello::app;

TEST(TextPromptDialogTest, TheProgramsOwnLookWithoutButtonIcons) {
    // The last value selects masked input: true gives Password echo, false gives Normal.
    TextPromptDialog dialog({"Новый PIN", "Введите новый PIN (4 цифры):", true});
    EXPECT_EQ(style_class(&dialog), "appDialog");
    EXPECT_EQ(dialog.windowTitle(), "Новый PIN");
    EXPECT_EQ(dialog.field()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dialog.field()->accessibleName(), "Введите новый PIN (4 цифры):");
    auto* ok = dialog.findChild<QPushButton*>("textPromptOkBtn");
    auto* cancel = dialog.findChild<QPushButton*>("textPromptCancelBtn");
    ASSERT_TRUE(ok && cancel);
    EXPECT_EQ(ok->text(), "ОК");
    EXPECT_EQ(style_class(ok), "primaryBtn");
    EXPECT_EQ(cancel->text(), "Отмена");
    EXPECT_EQ(style_class(cancel), "secondaryBtn");
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        EXPECT_TRUE(button->icon().isNull()) << button->text().toStdString();
    }
    TextPromptDialog plain({"Новый PIN", "Введите код восстановления (16 цифр):", false});
    EXPECT_EQ(plain.field()->echoMode(), QLineEdit::Normal);
}

// The real dialog behind the prompt seam, answered by pressing its buttons.
TEST(TextPromptDialogTest, PromptReturnsWhatWasTypedOrNothingWhenCancelled) {
    for (const char* button : {"textPromptOkBtn", "textPromptCancelBtn"}) {
        // The zero timer fires once the dialog's event loop is running, when activeModalWidget can
        // find it. The ASSERT inside leaves the lambda, not the test.
        QTimer::singleShot(0, [button] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            QTest::keyClicks(dialog->findChild<QLineEdit*>("textPromptField"), "5678");
            QTest::mouseClick(dialog->findChild<QPushButton*>(button), Qt::LeftButton);
        });
        const auto answer = prompts().text_input(nullptr, {"Новый PIN", "Повторите PIN:", true});
        // The same 5678 is typed in both rounds, so the empty optional after Cancel shows that
        // typed text is discarded. Going through std::string compares characters rather than
        // pointers.
        if (std::string(button) == "textPromptOkBtn") {
            EXPECT_EQ(answer, QStringLiteral("5678"));
        } else {
            EXPECT_FALSE(answer.has_value());
        }
    }
}

}  // namespace
}  // namespace vendello::test
