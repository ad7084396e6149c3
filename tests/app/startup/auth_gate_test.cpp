/*
 * Drives run_auth_gate with scripted steps and compares the exact sequence of questions and
 * actions it makes, along with the returned bool and the messages shown. A test fills the fields
 * of FakeSteps, runs the gate, then reads the calls vector. Each override records its name before
 * it answers, so one comparison proves both what ran and what was skipped. Message boxes are
 * answered through ScriptedPrompts, whose answers have to be queued before the gate runs because
 * the gate shows the message during its own call.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "app/app_test_support.h"
#include "app/startup/auth_gate.h"

namespace vendello::test {
namespace {

using namespace vendello::app;

// Steps that answer from fields and record what the gate asked for.
struct FakeSteps : AuthGateSteps {
    // Must hold at least one value, since is_setup_complete reads the front without checking. With
    // {false, true} the first question gets false and every later one gets true.
    std::vector<bool> setup_complete{false};  // answers in order; the last one repeats
    bool client_mode = false;
    // Used once earlier_roles is empty. An empty string stands for leaving the choice, and the
    // gate then returns false.
    QString role;
    // Roles and connection outcomes answered before `role` and `connects`, in order.
    std::vector<QString> earlier_roles;
    // Needed for ConnectOutcome::back, which the connects flag cannot express: on its own it
    // yields only connected or cancelled.
    std::vector<ConnectOutcome> earlier_outcomes;
    bool connects = true;
    // When set, restart_as_workstation throws a std::runtime_error with this text; otherwise the
    // restart succeeds.
    std::optional<std::string> restart_error;
    bool setup_done = true;
    bool unlocks = true;
    std::vector<std::string> calls;

    bool is_setup_complete() override {
        calls.push_back("setup?");
        const bool answer = setup_complete.front();
        // The last answer is kept rather than erased, so the vector never runs empty however often
        // the gate asks.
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
        // Queued roles are used up first, one for each call; after that the same role is returned
        // every time.
        if (!earlier_roles.empty()) {
            const QString out = earlier_roles.front();
            earlier_roles.erase(earlier_roles.begin());
            return out;
        }
        return role;
    }
    ConnectOutcome connect_workstation() override {
        calls.push_back("connect");
        if (!earlier_outcomes.empty()) {
            const ConnectOutcome out = earlier_outcomes.front();
            earlier_outcomes.erase(earlier_outcomes.begin());
            return out;
        }
        return connects ? ConnectOutcome::connected : ConnectOutcome::cancelled;
    }
    void restart_as_workstation() override {
        // Recorded before the throw, so a failed restart still appears in calls.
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
    // Both PIN results are tried because the gate has to pass the result of unlock through as its
    // own.
    for (const bool unlocks : {true, false}) {
        ScriptedPrompts prompts;
        FakeSteps steps;
        // With set-up complete the gate asks neither for the mode nor for a role: only "setup?"
        // and "unlock" are recorded.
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
    // setup_complete keeps its default {false}, so the gate sees a workstation whose main PC is
    // not set up. It has to stop after "client?", with one error and without asking for a role or
    // a PIN.
    steps.client_mode = true;
    prompts.answer(StandardButton::Ok);
    EXPECT_FALSE(run_auth_gate(steps));
    EXPECT_EQ(steps.calls, (Calls{"setup?", "client?"}));
    // An ASSERT, because the lines below index the first message and must not run on an empty
    // list.
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].title, "Подключение");
    EXPECT_EQ(prompts.messages()[0].kind, "error");
    EXPECT_EQ(prompts.messages()[0].text,
              "На главном ПК ещё не выполнена первичная настройка.\n\nСначала на главном "
              "компьютере:\n1. Задайте PIN\n2. Включите режим «Главный ПК (сервер)» в Настройки → "
              "Данные");
}

// Going back from the connection step must ask for the role afresh rather than end the gate. Every
// case begins with client and back, and they differ only in what is chosen the second time.
TEST(AuthGateTest, BackFromTheConnectionReturnsToTheRoleChoice) {
    struct Case {
        const char* name;
        QString role_after_back;
        bool connects;
        bool expected;
        Calls calls;
    };
    const std::vector<Case> cases{
        {"then the main computer",
         "main",
         true,
         true,
         {"setup?", "client?", "role", "connect", "role", "first", "unlock"}},
        {"then a workstation again",
         "client",
         true,
         true,
         {"setup?", "client?", "role", "connect", "role", "connect", "restart", "setup?",
          "unlock"}},
        {"then exit", "", true, false, {"setup?", "client?", "role", "connect", "role"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPrompts prompts;
        FakeSteps steps;
        // The first choice takes "client" from this queue; the second finds it empty and falls
        // through to role, which holds the case's own answer.
        steps.earlier_roles = {QStringLiteral("client")};
        // Only the first connection goes back. In the workstation case the second one finds the
        // queue empty and follows connects, giving connected.
        steps.earlier_outcomes = {ConnectOutcome::back};
        steps.role = c.role_after_back;
        steps.connects = c.connects;
        // The opening "setup?" takes false. The true is reached only in the workstation case,
        // where the gate asks again after the restart; the other two cases ask once and never see
        // it.
        steps.setup_complete = {false, true};
        EXPECT_EQ(run_auth_gate(steps), c.expected);
        EXPECT_EQ(steps.calls, c.calls);
    }
}

// A role passed as the third argument replaces the question: "role" is missing from calls and the
// gate goes from "client?" directly to "first". The fake's own role stays empty, so asking anyway
// would also end in false.
TEST(AuthGateTest, RoleChosenOnTheWayIsNotAskedAgain) {
    ScriptedPrompts prompts;
    FakeSteps steps;
    EXPECT_TRUE(run_auth_gate(steps, nullptr, QStringLiteral("main")));
    EXPECT_EQ(steps.calls, (Calls{"setup?", "client?", "first", "unlock"}));
}

// Walks the first-start decisions from a single role choice to their end. The expected calls stop
// at the step that failed or was cancelled, which shows that nothing after it was attempted.
TEST(AuthGateTest, FirstStartDecisions) {
    struct Case {
        const char* name;
        QString role;
        bool connects;
        std::optional<std::string> restart_error;
        // For a workstation the second value is what the gate sees after the restart: {false,
        // true} leads on to the PIN, while {false} repeats false and ends in the "not set up"
        // error.
        std::vector<bool> setup_complete;
        bool setup_done;
        bool expected;
        Calls calls;
        // Null means that the case must show no message; otherwise exactly one error with this
        // title and text is expected.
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
        // An answer is queued only for cases that expect a message, so no unused answer is left in
        // the silent ones.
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
