#include <gtest/gtest.h>

#include <QRegularExpression>

#include "app/app_test_support.h"
#include "app/startup/pin_lock.h"
#include "app/startup/recovery_code.h"
#include "backend/config/network_config.h"

namespace vendello::test {
namespace {

using namespace vendello::app;

TEST(RecoveryCodeFormTest, SixteenRandomDigitsInGroupsOfFour) {
    const QString first = generate_recovery_code();
    EXPECT_TRUE(QRegularExpression("^[0-9]{16}$").match(first).hasMatch()) << first.toStdString();
    EXPECT_NE(generate_recovery_code(), first);
    EXPECT_EQ(format_recovery_code("1234567890123456"), "1234 5678 9012 3456");

    const std::string hash = hash_recovery_code("1234567890123456");
    EXPECT_EQ(hash.rfind("$argon2id$", 0), 0u) << hash;
    EXPECT_EQ(hash.find("1234567890123456"), std::string::npos);
    EXPECT_NE(hash_recovery_code("1234567890123456"), hash) << "salted";
}

class RecoveryCodeTest : public AppTest {
protected:
    RecoveryCodeTest() { use_api(m_server.url()); }
    RecordingServer m_server;
};

TEST_F(RecoveryCodeTest, OnlyTheCreatedCodeVerifiesInAnyWritingOfItsDigits) {
    EXPECT_FALSE(recovery_code_stored());
    EXPECT_FALSE(verify_recovery_code("1234567890123456"));

    const auto code = create_recovery_code();
    ASSERT_TRUE(code.has_value());
    const std::string stored = m_server.settings().at(kRecoveryHashKey);
    EXPECT_EQ(stored.rfind("$argon2id$", 0), 0u);
    EXPECT_EQ(stored.find(code->toStdString()), std::string::npos);
    EXPECT_TRUE(recovery_code_stored());

    QString other_digit = *code;
    other_digit[15] = QChar(other_digit[15] == '0' ? '1' : '0');
    QString arabic_indic;
    for (const QChar digit : *code) {
        arabic_indic += QChar(0x0660 + digit.digitValue());
    }
    const std::vector<std::pair<QString, bool>> cases{
        {*code, true},
        {format_recovery_code(*code), true},
        {QStringLiteral(" %1-%2 ").arg(code->left(8), code->mid(8)), true},
        {arabic_indic, true},
        {other_digit, false},
        {code->left(15), false},
        {*code + "0", false},
        {"", false},
    };
    for (const auto& [entered, expected] : cases) {
        EXPECT_EQ(verify_recovery_code(entered), expected) << entered.toStdString();
    }

    // A new code replaces the old one.
    const auto next = create_recovery_code();
    ASSERT_TRUE(next.has_value());
    EXPECT_TRUE(verify_recovery_code(*next));
    EXPECT_FALSE(verify_recovery_code(*code));
}

TEST_F(RecoveryCodeTest, ACodeTheStoreRefusedIsNeverGiven) {
    backend::save_app_config(Json{{"network_mode", "client"},
                                  {"server_host", "127.0.0.1"},
                                  {"api_port", m_server.port()},
                                  {"api_token", "k"}});
    m_server.reply(std::string("PUT /api/settings/") + kRecoveryHashKey,
                   {403, R"({"detail":"Настройки доступны только на главном ПК"})"});
    ScriptedPrompts prompts;
    EXPECT_FALSE(create_recovery_code().has_value());
    create_and_show_recovery_code(nullptr);
    EXPECT_TRUE(prompts.messages().empty());
    EXPECT_FALSE(recovery_code_stored());
}

TEST_F(RecoveryCodeTest, ShownOnceWithItsConfirmation) {
    ScriptedPrompts prompts;
    prompts.answer(StandardButton::Ok);
    create_and_show_recovery_code(nullptr);
    ASSERT_EQ(prompts.messages().size(), 1u);
    const MessageRequest& shown = prompts.messages()[0];
    EXPECT_EQ(shown.title, "Код восстановления");
    EXPECT_EQ(shown.confirm_text, "Я записал код");
    EXPECT_TRUE(shown.cancel_text.isEmpty());
    const auto match =
        QRegularExpression("\n\n([0-9]{4} [0-9]{4} [0-9]{4} [0-9]{4})\n\n").match(shown.text);
    ASSERT_TRUE(match.hasMatch()) << shown.text.toStdString();
    EXPECT_TRUE(verify_recovery_code(match.captured(1)));
}

}  // namespace
}  // namespace vendello::test
