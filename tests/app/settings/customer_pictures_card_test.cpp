// The customer display's pictures on the TV tab: chosen through the file prompt, stored at once
// in their order, at most eight, each once.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>

#include "app/api/settings_model.h"
#include "app/served_app_test.h"
#include "app/settings/customer_pictures_card.h"
#include "app/terminal/customer_display.h"

namespace vendello::test {
namespace {

using namespace vendello::app;

class CustomerPicturesCardTest : public ServedAppTest {};

TEST_F(CustomerPicturesCardTest, ChosenFilesAreStoredInOrderUpToEight) {
    settings_model().reload_and_wait();
    CustomerPicturesCard card;
    ScriptedPrompts prompts;
    for (int i = 1; i <= 9; ++i) {
        prompts.answer_file(QString("/pictures/%1.png").arg(i));
    }
    prompts.answer_file(QString("/pictures/1.png"));
    prompts.answer_file(std::nullopt);
    auto* add = card.findChild<QPushButton*>("customerPictureAdd");
    ASSERT_NE(add, nullptr);
    for (int i = 0; i < 8; ++i) {
        card.add_picture();
    }
    EXPECT_FALSE(add->isEnabled());
    // A ninth, a repeat and a cancelled choice change nothing.
    card.add_picture();
    card.add_picture();
    card.add_picture();
    QStringList eight;
    for (int i = 1; i <= 8; ++i) {
        eight << QString("/pictures/%1.png").arg(i);
    }
    EXPECT_EQ(stored_customer_pictures(), eight);
    EXPECT_EQ(card.findChild<QListWidget*>("customerPicturesList")->item(0)->text(), "1.png");

    card.findChild<QListWidget*>("customerPicturesList")->setCurrentRow(0);
    card.remove_picture();
    eight.removeFirst();
    EXPECT_EQ(stored_customer_pictures(), eight);
    EXPECT_TRUE(add->isEnabled());
}

}  // namespace
}  // namespace vendello::test
