#include <gtest/gtest.h>

#include <stdexcept>

#include "app/startup/auth_gate.h"
#include "app/app_test_support.h"

namespace vendello::test {
namespace {

using namespace vendello::app;

// Steps that answer from fields and record what the gate asked for.
struct FakeSteps : AuthGateSteps {
    std::vector<bool> setup_complete{false};  // answers in order; the last one repeats
    bool client_mode = false;
    QString role;
    bool connects = true;
    std::optional<std::string> restart_error;
    bool setup_done = true;
    bool unlocks = true;
    std::vector<std::string> calls;

    bool is_setup_complete() override {
        calls.push_back("setup?");
        const bool answer = setup_complete.front();
        if (setup_complete.size() > 1) {
            setup_complete.erase(setup_complete.begin());
        }
        return answer;
    }
    bool is_client_mode() override {
        calls.push_back("client?");
        return client_mode;
    }
    QString choose_role() override {
        calls.push_back("role");
        return role;
    }
    bool connect_workstation() override {
        calls.push_back("connect");
        return connects;
    }
    void restart_as_workstation() override {
        calls.push_back("restart");
        if (restart_error) {
            throw std::runtime_error(*restart_error);
        }
    }
    bool first_setup() override {
        calls.push_back("first");
        return setup_done;
    }
    bool unlock() override {
        calls.push_back("unlock");
        return unlocks;
    }
};

using Calls = std::vector<std::string>;

TEST(AuthGateTest, SetUpMachineGoesStraightToThePin) {
    for (const bool unlocks : {true, false}) {
        ScriptedPrompts prompts;
        FakeSteps steps;
        steps.setup_complete = {true};
        steps.unlocks = unlocks;
        EXPECT_EQ(run_auth_gate(steps), unlocks);
        EXPECT_EQ(steps.calls, (Calls{"setup?", "unlock"}));
        EXPECT_TRUE(prompts.messages().empty());
    }
}

TEST(AuthGateTest, WorkstationOfAnUnconfiguredMainPcIsRefused) {
    ScriptedPrompts prompts;
    FakeSteps steps;
    steps.client_mode = true;
    prompts.answer(StandardButton::Ok);
    EXPECT_FALSE(run_auth_gate(steps));
    EXPECT_EQ(steps.calls, (Calls{"setup?", "client?"}));
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].title, "Подключение");
    EXPECT_EQ(prompts.messages()[0].kind, "error");
    EXPECT_EQ(prompts.messages()[0].text,
              "На главном ПК ещё не выполнена первичная настройка.\n\nСначала на главном "
              "компьютере:\n1. Задайте PIN\n2. Включите режим «Главный ПК (сервер)» в Настройки → "
              "Данные");
}

TEST(AuthGateTest, FirstStartDecisions) {
    struct Case {
        const char* name;
        QString role;
        bool connects;
        std::optional<std::string> restart_error;
        std::vector<bool> setup_complete;
        bool setup_done;
        bool expected;
        Calls calls;
        const char* message_title;
        const char* message_text;
    };
    const std::vector<Case> cases{
        {"cancelled choice",
         "",
         true,
         {},
         {false},
         true,
         false,
         {"setup?", "client?", "role"},
         nullptr,
         nullptr},
        {"main, set up",
         "main",
         true,
         {},
         {false},
         true,
         true,
         {"setup?", "client?", "role", "first", "unlock"},
         nullptr,
         nullptr},
        {"main, set-up cancelled",
         "main",
         true,
         {},
         {false},
         false,
         false,
         {"setup?", "client?", "role", "first"},
         nullptr,
         nullptr},
        {"client, connection cancelled",
         "client",
         false,
         {},
         {false},
         true,
         false,
         {"setup?", "client?", "role", "connect"},
         nullptr,
         nullptr},
        {"client, restart fails",
         "client",
         true,
         std::string("Не указан IP главного компьютера"),
         {false},
         true,
         false,
         {"setup?", "client?", "role", "connect", "restart"},
         "Ошибка подключения",
         "Не указан IP главного компьютера"},
        {"client, main PC not set up",
         "client",
         true,
         {},
         {false},
         true,
         false,
         {"setup?", "client?", "role", "connect", "restart", "setup?"},
         "Подключение",
         "Главный ПК не отвечает или не настроен.\nПроверьте IP, ключ доступа и режим сервера на "
         "главном компьютере."},
        {"client, connected",
         "client",
         true,
         {},
         {false, true},
         true,
         true,
         {"setup?", "client?", "role", "connect", "restart", "setup?", "unlock"},
         nullptr,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPrompts prompts;
        FakeSteps steps;
        steps.role = c.role;
        steps.connects = c.connects;
        steps.restart_error = c.restart_error;
        steps.setup_complete = c.setup_complete;
        steps.setup_done = c.setup_done;
        if (c.message_title) {
            prompts.answer(StandardButton::Ok);
        }
        EXPECT_EQ(run_auth_gate(steps), c.expected);
        EXPECT_EQ(steps.calls, c.calls);
        if (c.message_title) {
            ASSERT_EQ(prompts.messages().size(), 1u);
            EXPECT_EQ(prompts.messages()[0].title, c.message_title);
            EXPECT_EQ(prompts.messages()[0].text, c.message_text);
            EXPECT_EQ(prompts.messages()[0].kind, "error");
        } else {
            EXPECT_TRUE(prompts.messages().empty());
        }
    }
}

}  // namespace
}  // namespace vendello::test
