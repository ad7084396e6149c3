// No request waits on the UI thread: in the tests, a request made on the application's thread
// outside a call runner's work fails the test that made it (the hook of app_test_main.cpp).
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "app/api/api_client.h"
#include "app/api/call_runner.h"
#include "app/api/settings_api.h"
#include "app/async_calls.h"

namespace vendello::test {
namespace {

using namespace vendello::app;

class UiThreadGuardTest : public AppTest {
protected:
    UiThreadGuardTest() { use_api(m_server.url()); }
    RecordingServer m_server;
};

// What a screen must not do: ask the server straight from the UI thread.
void read_settings_on_the_ui_thread() {
    SettingsApi(*get_api()).settings();
}

TEST_F(UiThreadGuardTest, ARequestOnTheUiThreadFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(read_settings_on_the_ui_thread(),
                            "API call on the UI thread outside a call runner's work: GET "
                            "/api/settings");
}

// The runner's synchronous mode runs the work on this very thread, marked as the runner's.
TEST_F(UiThreadGuardTest, ARunnerCallPasses) {
    ASSERT_TRUE(call_runner().synchronous());
    QObject owner;
    std::optional<std::size_t> read;
    call_runner().run<std::vector<backend::SettingOut>>(
        &owner, QStringLiteral("read"),
        {.work = [](ApiClient& api) { return SettingsApi(api).settings(); },
         .done = [&read](std::vector<backend::SettingOut> rows) { read = rows.size(); }});
    EXPECT_EQ(read, 0u);
    EXPECT_EQ(m_server.count("GET", "/api/settings"), 1);
}

TEST_F(UiThreadGuardTest, TheHookHearsOnlyRequestsOnTheUiThreadOutsideRunnerWork) {
    std::vector<std::string> heard;
    const UiThreadCallHook tests_hook =
        set_ui_thread_call_hook([&heard](const std::string& request) { heard.push_back(request); });

    SettingsApi(*get_api()).set_setting("profile_name", "Мария");
    {
        const RunnerWork marked;
        SettingsApi(*get_api()).settings();
        {
            const RunnerWork nested;
            SettingsApi(*get_api()).settings();
        }
        SettingsApi(*get_api()).settings();
    }
    std::thread worker([url = m_server.url()] {
        ApiClient client(url, 5, "");
        SettingsApi(client).settings();
    });
    worker.join();
    get_api()->health();

    set_ui_thread_call_hook(tests_hook);
    EXPECT_EQ(heard,
              (std::vector<std::string>{"PUT /api/settings/profile_name", "GET /api/health"}));
    EXPECT_EQ(m_server.count("GET", "/api/settings"), 4);
}

class UiThreadGuardAsyncTest : public AsyncCallTest {
protected:
    UiThreadGuardAsyncTest() { use_api(m_server.url()); }
    RecordingServer m_server;
};

TEST_F(UiThreadGuardAsyncTest, WorkerCallsPass) {
    QObject owner;
    bool read = false;
    call_runner().run<std::vector<backend::SettingOut>>(
        &owner, QStringLiteral("read"),
        {.work = [](ApiClient& api) { return SettingsApi(api).settings(); },
         .done = [&read](std::vector<backend::SettingOut>) { read = true; }});
    call_runner().wait_for_calls();
    EXPECT_TRUE(read);
}

}  // namespace
}  // namespace vendello::test
