#include <gtest/gtest.h>

#include "app/api/auth_api.h"
#include "app/api/call_runner.h"
#include "app/app_test_support.h"
#include "app/startup/recovery_code.h"

namespace vendello::test {
namespace {

using namespace vendello::app;

TEST(RecoveryCodeFormTest, GroupsOfFourDigits) {
    EXPECT_EQ(format_recovery_code("1234567890123456"), "1234 5678 9012 3456");
    EXPECT_EQ(format_recovery_code(""), "");
}

// The server answers as a stand-in does: refusals and made codes without a real PIN behind.
class RecoveryCodeTest : public AppTest {
protected:
    // The member server is constructed before this body runs, so its address is already valid here
    // although it is declared below.
    RecoveryCodeTest() { use_api(m_server.url()); }
    RecordingServer m_server;
};

TEST_F(RecoveryCodeTest, OnlyACodeTheServerMadeIsGiven) {
    struct Case {
        const char* name;
        CannedResponse answer;
        std::optional<QString> given;
    };
    const std::vector<Case> cases{
        {"made",
         {200,
          R"({"ok": true, "attempts_left": 5, "retry_after_seconds": 0,
              "code": "1234567890123456"})"},
         QStringLiteral("1234567890123456")},
        {"wrong PIN",
         {200, R"({"ok": false, "attempts_left": 4, "retry_after_seconds": 0, "code": null})"},
         std::nullopt},
        // A workstation may not write the main PC's settings.
        {"refused",
         {403, R"({"detail": "Настройки доступны только на главном ПК"})"},
         std::nullopt},
    };
    for (const Case& c : cases) {
        m_server.reply("POST /api/auth/recovery-code", c.answer);
        QObject owner;
        std::optional<std::optional<QString>> given;
        call_runner().run<std::optional<QString>>(
            &owner, QStringLiteral("code"),
            {.work =
                 [](ApiClient& api) {
                     AuthApi auth(api);
                     return make_recovery_code(auth, "2580");
                 },
             .done = [&given](const std::optional<QString>& code) { given = code; }});
        ASSERT_TRUE(given.has_value()) << c.name;
        EXPECT_EQ(*given, c.given) << c.name;
        EXPECT_EQ(m_server.last().body, R"({"pin":"2580"})") << c.name;
    }
}

TEST_F(RecoveryCodeTest, ShownOnceWithItsConfirmation) {
    ScriptedPrompts prompts;
    prompts.answer(StandardButton::Ok);
    show_recovery_code(nullptr, QStringLiteral("1234567890123456"));
    ASSERT_EQ(prompts.messages().size(), 1u);
    const MessageRequest& shown = prompts.messages()[0];
    EXPECT_EQ(shown.title, "Код восстановления");
    EXPECT_EQ(shown.confirm_text, "Я записал код");
    EXPECT_TRUE(shown.cancel_text.isEmpty());
    EXPECT_TRUE(shown.text.contains("\n\n1234 5678 9012 3456\n\n")) << shown.text.toStdString();
}

}  // namespace
}  // namespace vendello::test
