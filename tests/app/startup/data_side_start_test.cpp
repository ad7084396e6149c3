#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <deque>
#include <functional>

#include "app/app_test_support.h"
#include "app/startup/auth_gate.h"
#include "app/startup/data_side.h"
#include "app/startup/data_side_start.h"
#include "app/startup/recovery_code.h"
#include "backend/config/network_config.h"
#include "backend/http/api_server.h"

namespace vendello::test {
namespace {

using namespace vendello::app;

// Clicks a button found by its object name. The ASSERT returns from this helper only, so the
// calling step carries on after a missing button, with the failure recorded.
void press(QWidget& dialog, const char* name) {
    auto* button = dialog.findChild<QPushButton*>(name);
    ASSERT_NE(button, nullptr) << name;
    QTest::mouseClick(button, Qt::LeftButton);
}

template <typename Field>
Field* field(QWidget& dialog, const char* name) {
    // EXPECT rather than ASSERT, since the ASSERT macros can only return from a void function. A
    // missing field is reported by name and null is returned.
    auto* found = dialog.findChild<Field*>(name);
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Works the modal dialogs as they come up, in order, as the user would: each step names the
// dialog it expects and acts on it. A dialog out of turn is closed and fails the test, and so
// does a step left over.
class ModalDriver {
public:
    using Step = std::function<void(QDialog&)>;
    // A modal dialog runs its own event loop while its caller waits, and the timer keeps firing
    // inside that loop. This is how a step can act on a dialog although the test itself is
    // blocked.
    ModalDriver() {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
        m_timer.start();
    }
    ~ModalDriver() {
        if (!m_steps.empty()) {
            ADD_FAILURE() << m_steps.size() << " dialog(s) never shown, the first "
                          << m_steps.front().first;
        }
    }
    // Only queues the step. Steps run strictly in the order they were added, each for one dialog.
    void then(const char* dialog_name, Step step) {
        m_steps.emplace_back(dialog_name, std::move(step));
    }

private:
    void tick() {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // A dialog stays active over many 10 ms ticks, so one that has already been handled is
        // skipped until another comes up.
        if (!dialog || dialog == m_last) {
            return;
        }
        // Marked before the step runs, so a tick arriving while the step is still at work does not
        // start on the same dialog again.
        m_last = dialog;
        const std::string name = dialog->objectName().toStdString();
        if (m_steps.empty() || m_steps.front().first != name) {
            ADD_FAILURE() << "dialog out of turn: " << name;
            // Closing the unexpected dialog lets the blocked call return, so the test can fail
            // instead of waiting for ever.
            dialog->reject();
            return;
        }
        // Copied out because pop_front destroys the stored function. The entry is removed before
        // the step runs, so if the click opens another dialog, a nested tick already finds the
        // next step at the front.
        const Step step = m_steps.front().second;
        m_steps.pop_front();
        step(*dialog);
    }

    QTimer m_timer;
    std::deque<std::pair<std::string, Step>> m_steps;
    // A QPointer turns null when its dialog is deleted, so a later dialog created at the same
    // address is not mistaken for the handled one.
    QPointer<QDialog> m_last;
};

// A workstation whose saved main PC does not answer.
class DataSideStartTest : public AppTest {
protected:
    // Members are initialised before this body runs, so m_dead_port already holds its value when
    // it is written to the configuration.
    DataSideStartTest() {
        backend::save_app_config(Json{{"network_mode", "client"},
                                      {"server_host", "127.0.0.1"},
                                      {"api_port", m_dead_port},
                                      {"api_token", "old-key"}});
        m_server_options.seed_demo = false;
        m_server_options.workers = 4;
    }
    DataSideOptions quick() const {
        DataSideOptions options;
        // Port 0 lets the system pick a free port, so tests read the real address from
        // server.base_url() instead of assuming one.
        options.port = 0;
        options.client_attempts = 2;
        options.local_attempts = 20;
        return options;
    }
    void expect_connection_error(const MessageRequest& shown) const {
        EXPECT_EQ(shown.title, "Ошибка подключения");
        EXPECT_EQ(shown.kind, "error");
        EXPECT_EQ(shown.confirm_text, "Изменить подключение");
        EXPECT_EQ(shown.cancel_text, "Выход");
        const QString url = QStringLiteral("http://127.0.0.1:%1").arg(m_dead_port);
        // Only the beginning is compared, with the address built from m_dead_port; the rest of the
        // text is left open.
        EXPECT_TRUE(shown.text.startsWith(
            QStringLiteral("Не удалось подключиться к главному ПК (%1).\n").arg(url)))
            << shown.text.toStdString();
        EXPECT_FALSE(shown.text.contains("?:")) << shown.text.toStdString();
    }

    const int m_dead_port = closed_port();
    backend::ApiServerOptions m_server_options;
};

TEST_F(DataSideStartTest, FromAFailedWorkstationStartToAWorkingStandaloneOne) {
    backend::ApiServer server(m_server_options);
    DataSide data(server, quick());
    ScriptedPrompts prompts;
    ModalDriver user;
    prompts.answer(StandardButton::Ok);  // "Изменить подключение"
    user.then("clientConnectDialog", [this](QDialog& dialog) {
        // The saved connection is there to be corrected.
        EXPECT_EQ(field<QLineEdit>(dialog, "hostField")->text(), "127.0.0.1");
        EXPECT_EQ(field<QSpinBox>(dialog, "portField")->value(), m_dead_port);
        EXPECT_EQ(field<QLineEdit>(dialog, "keyField")->text(), "old-key");
        press(dialog, "backBtn");
    });
    user.then("initialSetupChoiceDialog", [](QDialog& dialog) { press(dialog, "mainChoiceBtn"); });

    const std::optional<QString> chosen = bring_up_data_side(data);
    ASSERT_EQ(chosen, QStringLiteral("main"));
    EXPECT_FALSE(backend::is_client_mode());
    EXPECT_TRUE(server.is_running());
    EXPECT_EQ(get_api()->base_url(), server.base_url());
    {
        const DirectCalls checking;
        EXPECT_TRUE(get_api()->health().is_object());
    }
    ASSERT_EQ(prompts.messages().size(), 1u);
    expect_connection_error(prompts.messages()[0]);

    // On to the main window: the PIN is chosen without asking for the role again.
    prompts.answer(StandardButton::Ok);  // the recovery code
    user.then("firstSetupDialog", [](QDialog& dialog) {
        field<QLineEdit>(dialog, "pinField")->setText("2468");
        field<QLineEdit>(dialog, "pinRepeatField")->setText("2468");
        press(dialog, "setupSubmitBtn");
    });
    user.then("pinUnlockDialog", [](QDialog& dialog) {
        field<QLineEdit>(dialog, "pinField")->setText("2468");
        press(dialog, "pinSubmitBtn");
    });
    DialogGateSteps steps(data);
    EXPECT_TRUE(run_auth_gate(steps, nullptr, *chosen));
    ASSERT_EQ(prompts.messages().size(), 2u);
    EXPECT_EQ(prompts.messages()[1].title, "Код восстановления");
    data.shutdown();
}

TEST_F(DataSideStartTest, NewSettingsAreTriedAtOnce) {
    RecordingServer main_pc;
    main_pc.reply("GET /api/auth/status", {200, R"({"pin_set":true,"recovery_code_set":true})"});
    backend::ApiServer server(m_server_options);
    DataSide data(server, quick());
    ScriptedPrompts prompts;
    ModalDriver user;
    prompts.answer(StandardButton::Ok);
    user.then("clientConnectDialog", [&main_pc](QDialog& dialog) {
        field<QSpinBox>(dialog, "portField")->setValue(main_pc.port());
        field<QLineEdit>(dialog, "keyField")->setText("new-key");
        press(dialog, "connectBtn");
    });

    EXPECT_EQ(bring_up_data_side(data), QStringLiteral("client"));
    EXPECT_EQ(get_api()->base_url(), main_pc.url());
    EXPECT_EQ(get_api()->api_token(), "new-key");
    EXPECT_FALSE(server.is_running());
    EXPECT_EQ(backend::load_network_config().api_port, main_pc.port());
    EXPECT_GE(main_pc.count("GET", "/api/health"), 2);  // the dialog's probe, then start-up's
    EXPECT_EQ(main_pc.last().token, "new-key");
    data.shutdown();
}

// Both ways of leaving must return no value, start no server and keep the saved client mode. In
// the second case the user passes through the connection dialog and the role choice first, and
// still nothing is changed.
TEST_F(DataSideStartTest, GivingUpEndsTheStart) {
    struct Case {
        const char* name;
        StandardButton at_error;
        // An empty list means that no dialog may appear at all; ModalDriver reports one that does.
        std::vector<std::pair<const char*, const char*>> presses;  // dialog, button
    };
    const std::vector<Case> cases{
        {"Выход at the error", StandardButton::No, {}},
        {"Выход at the role choice",
         StandardButton::Ok,
         {{"clientConnectDialog", "backBtn"}, {"initialSetupChoiceDialog", "exitBtn"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backend::ApiServer server(m_server_options);
        DataSide data(server, quick());
        ScriptedPrompts prompts;
        ModalDriver user;
        prompts.answer(c.at_error);
        for (const auto& [dialog_name, button] : c.presses) {
            // The button name is captured by value, since the step runs later, after this loop has
            // ended.
            user.then(dialog_name, [button](QDialog& dialog) { press(dialog, button); });
        }
        EXPECT_FALSE(bring_up_data_side(data).has_value());
        ASSERT_EQ(prompts.messages().size(), 1u);
        expect_connection_error(prompts.messages()[0]);
        EXPECT_FALSE(server.is_running());
        EXPECT_TRUE(backend::is_client_mode());
    }
}

}  // namespace
}  // namespace vendello::test
