#include <gtest/gtest.h>

#include "app/app_test_support.h"
#include "app/devices/equipment_check.h"
#include "app/devices/equipment_settings.h"
#include "app/devices/pty_pair.h"
#include "app/devices/serial_barcode_scanner.h"
#include "app/devices/serial_ports.h"

namespace vendello::test {
namespace {

class EquipmentCheckTest : public AppTest {
protected:
    EquipmentCheckTest() {
        use_api(m_server.url());
        // The lambda reads m_ports at the time of the call, so a test can reassign the list
        // between checks. It captures this, so the destructor must remove it before the fixture
        // goes away.
        app::set_serial_port_lister([this] { return m_ports; });
    }
    ~EquipmentCheckTest() override {
        app::get_serial_scanner().stop();
        app::set_serial_port_lister({});
    }
    RecordingServer m_server;
    PdfPrintSystem m_system{dir()};
    QStringList m_ports;
};

TEST_F(EquipmentCheckTest, KeyboardScannerAndPrintersByTheirState) {
    m_system.printers = {"EPSON TM-T20", "Office"};
    m_ports = {"/dev/ttyS0", "/dev/ttyUSB0"};
    m_server.store_setting("wh_receipt_printer", "epson");
    m_server.store_setting("wh_receipt_model", "АТОЛ 30Ф");
    m_server.store_setting("wh_equipment_auto", "0");
    app::EquipmentReport report = app::check_equipment();
    EXPECT_EQ(report.printers, QStringList({"EPSON TM-T20", "Office"}));
    EXPECT_EQ(report.ports, m_ports);
    EXPECT_FALSE(report.auto_connect);
    EXPECT_EQ(report.scanner.mode, "hid");
    EXPECT_TRUE(report.scanner.ok);
    EXPECT_EQ(report.scanner.note, "USB HID: сканируйте в поле штрихкода");
    EXPECT_EQ(report.receipt.name, "EPSON TM-T20");
    EXPECT_EQ(report.receipt.model, "АТОЛ 30Ф");
    EXPECT_TRUE(report.receipt.ok);
    EXPECT_EQ(report.receipt.note, "Принтер: EPSON TM-T20");
    EXPECT_EQ(report.label.name, app::kNonePrinter);
    EXPECT_TRUE(report.label.ok);
    EXPECT_EQ(report.label.note, "Будет показан системный диалог печати");

    m_server.store_setting("wh_label_printer", "Godex G500");
    report = app::check_equipment();
    EXPECT_EQ(report.label.name, "Godex G500");
    EXPECT_FALSE(report.label.ok);
    EXPECT_EQ(report.label.note, "Принтер «Godex G500» не найден в системе");
    m_server.store_setting("wh_equipment_auto", "1");
    EXPECT_EQ(app::check_equipment().label.note, "Автовыбор при печати");
}

TEST_F(EquipmentCheckTest, SerialScannerNotes) {
    m_server.store_setting("wh_scanner_mode", "serial");
    app::EquipmentReport report = app::check_equipment();
    EXPECT_FALSE(report.scanner.ok);
    EXPECT_EQ(report.scanner.note, "COM: ожидание порта");

    m_server.store_setting("wh_scanner_port", "/dev/ttyUSB3");
    report = app::check_equipment();
    EXPECT_TRUE(report.scanner.ok);
    EXPECT_EQ(report.scanner.note, "COM: /dev/ttyUSB3");
    m_ports = {"/dev/ttyACM0"};
    EXPECT_EQ(app::check_equipment().scanner.note, "Порт /dev/ttyUSB3 не найден");

    PtyPair pty(dir(), "ttyUSB0");
    ASSERT_TRUE(app::get_serial_scanner().start(pty.device()));
    report = app::check_equipment();
    EXPECT_TRUE(report.scanner.ok);
    EXPECT_EQ(report.scanner.port, pty.device());
    EXPECT_EQ(report.scanner.note, "Подключён: " + pty.device());
}

}  // namespace
}  // namespace vendello::test
