#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "app/app_test_support.h"
#include "app/ui/message_box.h"

namespace vendello::test {
namespace {

using namespace vendello::app;

TEST(ScriptedPromptsTest, AnUnscriptedPromptFailsTheTest) {
    ScriptedPrompts prompts;
    EXPECT_NONFATAL_FAILURE(AppMessageBox::warning(nullptr, "Смена", "Ошибка API смены"),
                            "unscripted message \"Смена\": Ошибка API смены");
    const TextRequest repeat{QStringLiteral("Новый PIN"), QStringLiteral("Повторите PIN:"), true};
    EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(app::prompts().text_input(nullptr, repeat)),
                            "unscripted text prompt \"Новый PIN\": Повторите PIN:");
    // The prompt is still recorded, and a question without an answer reads as "Нет".
    EXPECT_NONFATAL_FAILURE(
        EXPECT_EQ(AppMessageBox::question(nullptr, "Выход", "Выйти?"), AppMessageBox::No),
        "unscripted message");
    EXPECT_EQ(prompts.messages().size(), 2u);
}

TEST(ScriptedPromptsTest, AnswersLeftOverFailTheTest) {
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedPrompts prompts;
            prompts.answer(StandardButton::Yes);
            prompts.answer_text(QStringLiteral("1234"));
        },
        "scripted answers left over: 1 message(s), 1 text prompt(s)");
    ScriptedPrompts used;
    used.answer(StandardButton::Yes);
    EXPECT_EQ(AppMessageBox::question(nullptr, "Выход", "Выйти?"), AppMessageBox::Yes);
}

}  // namespace
}  // namespace vendello::test
