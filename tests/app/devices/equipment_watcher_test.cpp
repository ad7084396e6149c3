#include <gtest/gtest.h>

#include <QSignalSpy>

#include "app/app_test_support.h"
#include "app/devices/equipment_watcher.h"
#include "app/devices/pty_pair.h"
#include "app/devices/serial_barcode_scanner.h"
#include "app/devices/serial_ports.h"

namespace vendello::test {
namespace {

using app::EquipmentWatcher;
using app::SerialBarcodeScanner;

class EquipmentWatcherTest : public AppTest {
protected:
    EquipmentWatcherTest() {
        use_api(m_server.url());
        // The lister reads m_ports at the time of the call, so a test plugs or unplugs a port by
        // assigning a new list.
        app::set_serial_port_lister([this] { return m_ports; });
    }
    // The lister holds a pointer to this fixture and is installed globally, so it has to be
    // removed before m_ports is destroyed.
    ~EquipmentWatcherTest() override { app::set_serial_port_lister({}); }

    // Returns the first argument of each status_changed signal, in the order they were emitted.
    QStringList statuses() const {
        QStringList out;
        for (const auto& args : m_status) {
            out << args.at(0).toString();
        }
        return out;
    }

    RecordingServer m_server;
    PdfPrintSystem m_system{dir()};
    QStringList m_ports;
    // The declaration order matters here: the watcher keeps working with this scanner and the spy
    // listens to the watcher, so each is built after the object it needs and destroyed before it.
    SerialBarcodeScanner m_scanner;
    EquipmentWatcher m_watcher{m_scanner};
    QSignalSpy m_status{&m_watcher, &EquipmentWatcher::status_changed};
};

TEST_F(EquipmentWatcherTest, StartTicksQuietlyAndKeepsTicking) {
    m_system.printers = {"Office", "EPSON TM-T20"};
    // start() ticks before it returns: the stored printers are checked below without running the
    // event loop.
    m_watcher.start();
    EXPECT_TRUE(m_watcher.is_active());
    // The first tick picks both printers: the receipt one by keyword, the price-tag one as the
    // first by name, every printer being new at the first tick.
    EXPECT_EQ(m_server.settings().at("wh_receipt_printer"), "EPSON TM-T20");
    EXPECT_EQ(m_server.settings().at("wh_label_printer"), "EPSON TM-T20");
    EXPECT_EQ(m_status.count(), 0);
    m_watcher.stop();
    EXPECT_FALSE(m_watcher.is_active());
}

TEST_F(EquipmentWatcherTest, StartingSoonTicksOnTheNextTurnUnlessStoppedFirst) {
    m_system.printers = {"EPSON TM-T20"};
    m_watcher.start_soon();
    EXPECT_TRUE(m_watcher.is_active());
    EXPECT_EQ(m_server.settings().count("wh_receipt_printer"), 0u) << "nothing before the turn";
    QCoreApplication::processEvents();
    EXPECT_EQ(m_server.settings().at("wh_receipt_printer"), "EPSON TM-T20");
    EXPECT_EQ(m_status.count(), 0) << "the first tick is quiet";
    m_watcher.stop();

    m_server.store_setting("wh_receipt_printer", "Gone");
    m_server.clear_seen();
    m_watcher.start_soon();
    m_watcher.stop();
    QCoreApplication::processEvents();
    EXPECT_EQ(m_server.count("PUT", "/api/settings/wh_receipt_printer"), 0)
        << "a stopped watcher does not tick";
}

// A tick reads the settings the model holds: with the main PC hung it would otherwise wait for
// its answer every round. A change of the equipment settings is applied on the next turn.
TEST_F(EquipmentWatcherTest, TicksAskNothingAndChangesApplySoon) {
    m_system.printers = {"EPSON TM-T20"};
    m_server.store_setting("wh_receipt_printer", "EPSON TM-T20");
    m_server.store_setting("wh_label_printer", "EPSON TM-T20");
    m_watcher.start();
    m_server.clear_seen();
    for (int i = 0; i < 5; ++i) {
        m_watcher.tick();
    }
    EXPECT_TRUE(m_server.seen().empty());

    // The price-tag printer is gone from the settings: picked again at once, not at the round.
    m_server.store_setting("wh_label_printer", "");
    EXPECT_EQ(m_server.settings().at("wh_label_printer"), "");
    QCoreApplication::processEvents();
    EXPECT_EQ(m_server.settings().at("wh_label_printer"), "EPSON TM-T20");
    EXPECT_EQ(statuses(), QStringList{"Автопринтеры: ценник → EPSON TM-T20"});
    // Its own write, announced in turn, changes nothing more.
    QCoreApplication::processEvents();
    EXPECT_EQ(m_server.count("PUT", "/api/settings/wh_label_printer"), 1);
    m_watcher.stop();
}

TEST_F(EquipmentWatcherTest, APrinterPluggedInLaterBecomesThePriceTagPrinter) {
    m_system.printers = {"Office"};
    m_server.store_setting("wh_receipt_printer", "Office");
    m_server.store_setting("wh_label_printer", "Godex");
    m_watcher.tick(true);
    // At the first tick every printer is new: the first by name is taken.
    EXPECT_EQ(m_server.settings().at("wh_label_printer"), "Office");
    m_server.store_setting("wh_label_printer", "Godex");
    m_system.printers = {"Office", "Canon LBP"};
    m_watcher.tick();
    EXPECT_EQ(m_server.settings().at("wh_label_printer"), "Canon LBP");
    EXPECT_EQ(m_server.settings().at("wh_receipt_printer"), "Office");
    EXPECT_EQ(statuses(), QStringList{"Автопринтеры: ценник → Canon LBP"});

    // Everything resolves: nothing is written or said.
    m_server.clear_seen();
    m_watcher.tick();
    EXPECT_EQ(m_server.count("PUT", "/api/settings/wh_label_printer"), 0);
    EXPECT_EQ(m_status.count(), 1);
}

TEST_F(EquipmentWatcherTest, WithAutomaticConnectionOffItOnlyRemembersWhatItSaw) {
    m_server.store_setting("wh_equipment_auto", "0");
    m_system.printers = {"Office", "Xprinter"};
    m_watcher.tick(true);
    m_watcher.tick();
    EXPECT_EQ(m_server.count("PUT", "/api/settings/wh_label_printer"), 0);
    EXPECT_EQ(m_server.count("PUT", "/api/settings/wh_receipt_printer"), 0);
    // Seen while it was off, so not new once it is on: the keyword decides. Neither printer
    // looks like a receipt printer, and there are two of them: no receipt printer.
    m_server.store_setting("wh_equipment_auto", "1");
    m_watcher.tick();
    EXPECT_EQ(m_server.settings().at("wh_label_printer"), "Xprinter");
    EXPECT_EQ(m_server.settings().count("wh_receipt_printer"), 0u);
    EXPECT_EQ(statuses(), QStringList{"Автопринтеры: ценник → Xprinter"});
}

TEST_F(EquipmentWatcherTest, AStoreThatFailsIsNoChange) {
    m_system.printers = {"EPSON TM-T20"};
    m_server.reply("PUT /api/settings/wh_receipt_printer", {500, "{}"});
    m_watcher.tick(true);
    // The first tick is quiet anyway, so this one carries the check: the receipt printer still
    // cannot be stored, and a choice that was not stored is not announced.
    m_watcher.tick();
    EXPECT_EQ(m_status.count(), 0);
}

TEST_F(EquipmentWatcherTest, InKeyboardModeOnlyAUsbPortPluggedInLaterIsTakenOver) {
    PtyPair early(dir(), "ttyUSB-early", "early-host");
    PtyPair serial(dir(), "ttyS-plain", "plain-host");
    PtyPair usb(dir(), "ttyUSB-scanner", "usb-host");
    // The early port looks like USB too; what rules it out in the later ticks is that it was
    // already there at the first one.
    m_ports = {early.device()};
    m_watcher.tick(true);
    EXPECT_FALSE(m_scanner.is_running()) << "a port present at start-up is left alone";

    m_ports = {early.device(), serial.device()};
    m_watcher.tick();
    EXPECT_FALSE(m_scanner.is_running()) << "a port that does not look like USB is left alone";

    m_ports = {early.device(), serial.device(), usb.device()};
    m_watcher.tick();
    ASSERT_TRUE(m_scanner.is_running());
    EXPECT_EQ(m_scanner.port_name(), usb.device());
    // The takeover also changes the stored mode, so from here on the settings describe a serial
    // scanner on this port.
    EXPECT_EQ(m_server.settings().at("wh_scanner_mode"), "serial");
    EXPECT_EQ(m_server.settings().at("wh_scanner_port"), usb.device().toStdString());
    EXPECT_EQ(statuses(), QStringList{"Сканер авто (COM): " + usb.device()});
}

TEST_F(EquipmentWatcherTest, InSerialModeTheStoredPortIsKeptConnected) {
    PtyPair stored(dir(), "ttyUSB0", "stored-host");
    PtyPair other(dir(), "ttyACM0", "other-host");
    m_server.store_setting("wh_scanner_mode", "serial");
    m_server.store_setting("wh_scanner_port", stored.device().toStdString());
    m_ports = {stored.device(), other.device()};
    m_watcher.tick(true);
    ASSERT_TRUE(m_scanner.is_running());
    EXPECT_EQ(m_scanner.port_name(), stored.device());
    m_watcher.tick();
    EXPECT_EQ(m_status.count(), 0) << "already running on it: no change";

    // The stored port is gone: the other USB-looking one is picked and stored.
    m_ports = {other.device()};
    m_watcher.tick();
    EXPECT_EQ(m_scanner.port_name(), other.device());
    EXPECT_EQ(m_server.settings().at("wh_scanner_port"), other.device().toStdString());
    EXPECT_EQ(statuses(), QStringList{"Сканер авто: " + other.device()});

    // No port at all: the scanner stops.
    m_ports = {};
    m_watcher.tick();
    EXPECT_FALSE(m_scanner.is_running());
    EXPECT_EQ(m_status.count(), 1);
}

TEST_F(EquipmentWatcherTest, TheScannerFollowsTheSettings) {
    PtyPair usb(dir(), "ttyUSB0", "usb-host");
    QSignalSpy scanner_status(&m_scanner, &SerialBarcodeScanner::status_changed);
    m_ports = {usb.device()};
    m_scanner.apply_settings();
    EXPECT_FALSE(m_scanner.is_running());
    EXPECT_EQ(scanner_status.last().at(0).toString(), "Сканер: USB HID");

    // Serial mode with no port stored: the port is found, started and stored.
    m_server.store_setting("wh_scanner_mode", "serial");
    m_scanner.apply_settings();
    ASSERT_TRUE(m_scanner.is_running());
    EXPECT_EQ(m_server.settings().at("wh_scanner_port"), usb.device().toStdString());

    // Serial mode and no port to be found: stopped, waiting.
    m_ports = {};
    m_server.store_setting("wh_scanner_port", "");
    m_scanner.apply_settings();
    EXPECT_FALSE(m_scanner.is_running());
    EXPECT_EQ(scanner_status.last().at(0).toString(), "COM: ожидание сканера");
}

}  // namespace
}  // namespace vendello::test
