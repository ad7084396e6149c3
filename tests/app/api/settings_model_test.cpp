/*
 * Checks the settings cache against live loopback servers: the first read loads the whole map with
 * one GET, a write goes out as a PUT, and signals announce writes and reloads. The tests count
 * recorded requests and caught signals, so a needless round trip fails them just as a wrong value
 * does. The model is shared by the whole process, so each test first points the client at its own
 * server.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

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

    settings_model().set("profile_name", "Кофейня");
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

    // A refused write changes nothing and announces nothing.
    server.reply("PUT /api/settings/dark_theme", {403, R"({"detail":"Нет доступа"})"});
    EXPECT_THROW(settings_model().set("dark_theme", "1"), app::ApiDetailError);
    EXPECT_EQ(settings_model().value("dark_theme", "absent"), "absent");
    // One signal came from set() and one from the hand-made emit above; the refused write added
    // none.
    EXPECT_EQ(changed.count(), 2);
}

class SettingsModelAsyncTest : public AsyncCallTest {};

TEST_F(SettingsModelAsyncTest, ReloadArrivesOnTheUiThread) {
    RecordingServer server;
    use_api(server.url());
    // Loading before the store changes means the value checked at the end can only come from
    // reload().
    settings_model().load_now();
    server.set_setting("tv_voice_enabled", "1");
    QSignalSpy reloaded(&settings_model(), &app::SettingsModel::settings_reloaded);
    settings_model().reload();
    // The worker's answer is not delivered until wait_for_calls() below, so the spy is still empty
    // here.
    EXPECT_EQ(reloaded.count(), 0);
    app::call_runner().wait_for_calls();
    EXPECT_EQ(reloaded.count(), 1);
    EXPECT_EQ(settings_model().value("tv_voice_enabled"), "1");
}

}  // namespace
}  // namespace vendello::test
