#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTimer>

#include <memory>
#include <optional>

#include "app/api/app_events.h"
#include "app/api/settings_model.h"
#include "app/async_calls.h"

namespace vendello::test {
namespace {

using app::settings_model;

class SettingsModelTest : public AppTest {};

TEST_F(SettingsModelTest, ReadOnceAndAgainForAnotherServer) {
    RecordingServer shop;
    shop.set_setting("dark_theme", "1");
    use_api(shop.url());
    EXPECT_EQ(settings_model().value("dark_theme"), "1");
    EXPECT_EQ(settings_model().value("profile_name", "—"), "—");
    // Asking for an absent key returned the fallback without storing it, so the map still holds
    // one entry.
    EXPECT_EQ(settings_model().values().size(), 1u);
    EXPECT_EQ(shop.count("GET", "/api/settings"), 1);

    // A workstation switched to its main PC reads the main PC's map.
    RecordingServer main_pc;
    main_pc.set_setting("dark_theme", "0");
    use_api(main_pc.url());
    EXPECT_EQ(settings_model().value("dark_theme"), "0");
    EXPECT_EQ(shop.count("GET", "/api/settings"), 1);

    // An unreachable server leaves no other server's values behind, and is asked again later.
    use_api("http://127.0.0.1:" + std::to_string(closed_port()));
    EXPECT_TRUE(settings_model().values().empty());
    // Going back costs main_pc a second GET, because the failed load in between had already
    // dropped its map.
    use_api(main_pc.url());
    EXPECT_EQ(settings_model().value("dark_theme"), "0");
    EXPECT_EQ(main_pc.count("GET", "/api/settings"), 2);
}

TEST_F(SettingsModelTest, WritesAnnounceTheKeyAndOtherWritersMakeItReadAgain) {
    RecordingServer server;
    use_api(server.url());
    EXPECT_TRUE(settings_model().values().empty());
    QSignalSpy changed(&app::app_events(), &app::AppEvents::settings_changed);

    settings_model().write("profile_name", "Кофейня");
    EXPECT_EQ(server.settings().at("profile_name"), "Кофейня");
    EXPECT_EQ(settings_model().value("profile_name"), "Кофейня");
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toString(), "profile_name");
    // Its own write needs no read back.
    EXPECT_EQ(server.count("GET", "/api/settings"), 1);

    // Another screen wrote straight through the API and announced it.
    server.set_setting("sidebar_tabs", "[\"terminal\"]");
    QSignalSpy reloaded(&settings_model(), &app::SettingsModel::settings_reloaded);
    emit app::app_events().settings_changed(QString());
    EXPECT_EQ(reloaded.count(), 1);
    EXPECT_EQ(settings_model().value("sidebar_tabs"), "[\"terminal\"]");

    // A refused write changes nothing and announces nothing; its caller hears why.
    server.reply("PUT /api/settings/dark_theme", {403, R"({"detail":"Нет доступа"})"});
    std::optional<QString> refused;
    settings_model().write("dark_theme", "1",
                           {.failed = [&refused](const QString& error) { refused = error; }});
    EXPECT_EQ(refused, QString("Нет доступа"));
    EXPECT_EQ(settings_model().value("dark_theme", "absent"), "absent");
    EXPECT_EQ(changed.count(), 2);
}

// Several settings go in one call, in their order; the answers reach a caller only while it is
// there.
TEST_F(SettingsModelTest, SeveralWritesInOrderAndAnswersOnlyToACallerStillThere) {
    RecordingServer server;
    use_api(server.url());
    settings_model().values();
    int done = 0;
    settings_model().write({{"org_inn", "7712345678"}, {"org_tax_system", "osn"}},
                           {.done = [&done] { ++done; }});
    EXPECT_EQ(done, 1);
    EXPECT_EQ(settings_model().value("org_tax_system"), "osn");
    std::vector<std::string> written;
    for (const SeenRequest& seen : server.seen()) {
        if (seen.method == "PUT") {
            written.push_back(seen.path);
        }
    }
    EXPECT_EQ(written,
              (std::vector<std::string>{"/api/settings/org_inn", "/api/settings/org_tax_system"}));

    // The second of two is refused: the map is read again, since the first went through.
    server.reply("PUT /api/settings/org_tax_system", {400, R"({"detail":"Нельзя"})"});
    const int reads = server.count("GET", "/api/settings");
    settings_model().write({{"org_inn", "5000000000"}, {"org_tax_system", "usn_income"}});
    EXPECT_EQ(server.count("GET", "/api/settings"), reads + 1);
    EXPECT_EQ(settings_model().value("org_inn"), "5000000000");
    EXPECT_EQ(settings_model().value("org_tax_system"), "osn");
}

// The PIN's set-up writes and goes on only once the server has the setting; a refusal is
// thrown as the client threw it.
TEST_F(SettingsModelTest, SetWaitsForTheAnswer) {
    RecordingServer server;
    use_api(server.url());
    settings_model().values();
    settings_model().set("app_auth_setup", "1");
    EXPECT_EQ(server.settings().at("app_auth_setup"), "1");
    EXPECT_EQ(settings_model().value("app_auth_setup"), "1");
    server.reply("PUT /api/settings/pin_hash", {403, R"({"detail":"Нет доступа"})"});
    EXPECT_THROW(settings_model().set("pin_hash", "x"), app::ApiDetailError);
    use_api("http://127.0.0.1:" + std::to_string(closed_port()));
    EXPECT_THROW(settings_model().set("pin_hash", "x"), app::ApiConnectionError);
}

class SettingsModelAsyncTest : public AsyncCallTest {};

TEST_F(SettingsModelAsyncTest, SetTurnsTheLoopWhileItWaits) {
    RecordingServer server;
    HeldAnswers held;
    server.on("PUT /api/settings/app_auth_setup", [&held](const SeenRequest&) {
        held.wait();
        return CannedResponse{200, R"({"key":"app_auth_setup","value":"1"})"};
    });
    use_api(server.url());
    int turns = 0;
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (++turns == 20) {
            held.open();
        }
    });
    timer.start();
    settings_model().set("app_auth_setup", "1");
    EXPECT_GE(turns, 20);
}

TEST_F(SettingsModelAsyncTest, ReloadArrivesOnTheUiThread) {
    RecordingServer server;
    use_api(server.url());
    settings_model().reload_and_wait();
    EXPECT_TRUE(settings_model().loaded());
    server.set_setting("tv_voice_enabled", "1");
    QSignalSpy reloaded(&settings_model(), &app::SettingsModel::settings_reloaded);
    settings_model().reload();
    EXPECT_EQ(reloaded.count(), 0);
    app::call_runner().wait_for_calls();
    EXPECT_EQ(reloaded.count(), 1);
    EXPECT_EQ(settings_model().value("tv_voice_enabled"), "1");
}

// A write is stored and kept in the map even when the screen that asked for it is gone before
// the answer; the screen hears nothing.
TEST_F(SettingsModelAsyncTest, AWriteOutlivesItsCaller) {
    RecordingServer server;
    use_api(server.url());
    settings_model().reload_and_wait();
    auto owner = std::make_unique<QObject>();
    int done = 0;
    settings_model().write("profile_name", "Мария",
                           {.owner = owner.get(), .done = [&done] { ++done; }});
    owner.reset();
    app::call_runner().wait_for_calls();
    EXPECT_EQ(done, 0);
    EXPECT_EQ(server.settings().at("profile_name"), "Мария");
    EXPECT_EQ(settings_model().value("profile_name"), "Мария");
}

}  // namespace
}  // namespace vendello::test
