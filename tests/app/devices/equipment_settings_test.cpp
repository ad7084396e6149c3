#include <gtest/gtest.h>

#include "app/app_test_support.h"
#include "app/devices/equipment_settings.h"

namespace vendello::test {
namespace {

class EquipmentSettingsTest : public AppTest {
protected:
    // Members are built before this body runs, so the server already has its address although it
    // is declared below.
    EquipmentSettingsTest() { use_api(m_server.url()); }
    RecordingServer m_server;
};

TEST(EquipmentModelsTest, EveryModelListBeginsWithNoDevice) {
    for (const QStringList* list : {&app::scanner_model_options(), &app::receipt_model_options(),
                                    &app::label_model_options()}) {
        // A wrong size ends the test here, so front() is not called on an empty list.
        ASSERT_EQ(list->size(), 6);
        EXPECT_EQ(list->front(), "— Не выбран —");
    }
    EXPECT_TRUE(app::receipt_model_options().contains("Epson TM-T20"));
    EXPECT_TRUE(app::label_model_options().contains("Атол BP21"));
}

// An unset model becomes kNoneDevice, but an unset port or printer name stays an empty string.
TEST_F(EquipmentSettingsTest, MissingKeysGiveTheDefaults) {
    const app::EquipmentSettings settings = app::load_equipment_settings();
    EXPECT_EQ(settings.scanner_model, app::kNoneDevice);
    EXPECT_EQ(settings.scanner_mode, "hid");
    EXPECT_EQ(settings.scanner_port, "");
    EXPECT_EQ(settings.receipt_printer, "");
    EXPECT_EQ(settings.receipt_model, app::kNoneDevice);
    EXPECT_EQ(settings.label_printer, "");
    EXPECT_EQ(settings.label_model, app::kNoneDevice);
    EXPECT_EQ(settings.auto_connect, "1");
}

TEST_F(EquipmentSettingsTest, StoredValuesAreNormalised) {
    m_server.set_setting("wh_scanner", "Zebra DS2208");
    m_server.set_setting("wh_scanner_mode", "  SERIAL ");
    m_server.set_setting("wh_scanner_port", " /dev/ttyUSB0 ");
    m_server.set_setting("wh_receipt_printer", " EPSON TM-T20 ");
    m_server.set_setting("wh_label_model", "");
    const app::EquipmentSettings settings = app::load_equipment_settings();
    EXPECT_EQ(settings.scanner_model, "Zebra DS2208");
    EXPECT_EQ(settings.scanner_mode, "serial");
    EXPECT_EQ(settings.scanner_port, "/dev/ttyUSB0");
    EXPECT_EQ(settings.receipt_printer, "EPSON TM-T20");
    EXPECT_EQ(settings.label_model, app::kNoneDevice);

    const struct {
        const char* stored;
        const char* flag;
    } flags[] = {{"0", "0"}, {"OFF", "0"}, {" false ", "0"}, {"No", "0"},
                 {"", "1"},  {"1", "1"},   {"yes", "1"},     {"2", "1"}};
    for (const auto& f : flags) {
        m_server.store_setting("wh_equipment_auto", f.stored);
        EXPECT_EQ(app::load_equipment_settings().auto_connect, f.flag) << f.stored;
    }
}

// The settings come from the settings model: a load asks nothing of the server, and the map is
// read again when the settings change.
TEST_F(EquipmentSettingsTest, LoadsFollowTheModel) {
    app::load_equipment_settings();
    m_server.set_setting("wh_scanner_mode", "serial");
    EXPECT_EQ(app::load_equipment_settings().scanner_mode, "hid");
    EXPECT_EQ(m_server.count("GET", "/api/settings"), 1);
    emit app::app_events().settings_changed(QString());
    EXPECT_EQ(app::load_equipment_settings().scanner_mode, "serial");
    EXPECT_EQ(m_server.count("GET", "/api/settings"), 2);
}

// A failed read of the same server keeps what was read; another server's map is never taken
// for the current one's.
TEST_F(EquipmentSettingsTest, AnUnreachableServerGivesTheDefaultsNotAnotherServersRead) {
    m_server.store_setting("wh_equipment_auto", "0");
    EXPECT_EQ(app::load_equipment_settings().auto_connect, "0");
    m_server.reply("GET /api/settings", {500, "{}"});
    emit app::app_events().settings_changed(QString());
    EXPECT_EQ(app::load_equipment_settings().auto_connect, "0");
    use_api("http://127.0.0.1:" + std::to_string(closed_port()));
    EXPECT_EQ(app::load_equipment_settings().auto_connect, "1");
    EXPECT_EQ(app::load_equipment_settings().scanner_mode, "hid");
}

TEST_F(EquipmentSettingsTest, SavingWritesOnlyThePresentFieldsInTableOrder) {
    m_server.set_setting("wh_scanner", "Mertech 2210");
    // Fields left out cause no request. An empty label_printer is still a value, so it is written
    // and clears the stored name.
    app::save_equipment_settings({.scanner_mode = "serial",
                                  .scanner_port = "/dev/ttyACM0",
                                  .label_printer = "",
                                  .auto_connect = "0"});
    std::vector<std::string> written;
    for (const SeenRequest& seen : m_server.seen()) {
        if (seen.method == "PUT") {
            written.push_back(seen.path);
        }
    }
    EXPECT_EQ(written, (std::vector<std::string>{
                           "/api/settings/wh_scanner_mode", "/api/settings/wh_scanner_port",
                           "/api/settings/wh_label_printer", "/api/settings/wh_equipment_auto"}));
    EXPECT_EQ(m_server.settings().at("wh_scanner"), "Mertech 2210");
    EXPECT_EQ(m_server.settings().at("wh_label_printer"), "");
    EXPECT_EQ(app::load_equipment_settings().auto_connect, "0");
}

TEST_F(EquipmentSettingsTest, AFailedWriteReachesTheCaller) {
    m_server.reply("PUT /api/settings/wh_scanner_port", {400, R"({"detail":"Нельзя"})"});
    std::optional<QString> error;
    bool done = false;
    app::save_equipment_settings({.scanner_port = "/dev/ttyUSB0"},
                                 {.done = [&done] { done = true; },
                                  .failed = [&error](const QString& text) { error = text; }});
    EXPECT_FALSE(done);
    EXPECT_EQ(error, QString("Нельзя"));
}

}  // namespace
}  // namespace vendello::test
