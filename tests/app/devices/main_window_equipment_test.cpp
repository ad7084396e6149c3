/*
 * Checks that the main window connects the shared serial scanner and the equipment watcher to the
 * terminal and stops them when it goes away. A code travels from a pseudo-terminal through the
 * scanner to the window's barcode_scanned signal and on to the product lookup, whose failure shows
 * a message. The scanner and watcher are reached through global accessors, so they can be
 * inspected after the window has gone.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "app/app_test_support.h"
#include "app/devices/equipment_watcher.h"
#include "app/devices/pty_pair.h"
#include "app/devices/serial_barcode_scanner.h"
#include "app/devices/serial_ports.h"
#include "app/shell/main_window.h"

namespace vendello::test {
namespace {

using app::MainWindow;

class MainWindowEquipmentTest : public AppTest {
protected:
    MainWindowEquipmentTest() {
        m_server.reply("GET /api/shifts/current", {200, "null"});
        use_api(m_server.url());
        // Set before a test creates its window, because the scanner looks for its port while the
        // window is being built.
        app::set_serial_port_lister([this] { return m_ports; });
    }
    ~MainWindowEquipmentTest() override { app::set_serial_port_lister({}); }
    RecordingServer m_server;
    PdfPrintSystem m_system{dir()};
    QStringList m_ports;
};

TEST_F(MainWindowEquipmentTest, TheWindowReadsTheSerialScannerUntilItCloses) {
    PtyPair pty(dir(), "ttyUSB0");
    m_ports = {pty.device()};
    m_server.set_setting("wh_scanner_mode", "serial");
    m_server.set_setting("wh_scanner_port", pty.device().toStdString());
    MainWindow window;
    EXPECT_TRUE(app::get_serial_scanner().is_running());
    EXPECT_TRUE(app::get_equipment_watcher().is_active());

    QSignalSpy scanned(&window, &MainWindow::barcode_scanned);
    // The code reaches the terminal, which knows no such product.
    ScriptedPrompts prompts;
    // Queued before the code is sent, since the message opens while wait_until() is still running
    // below.
    prompts.answer(app::StandardButton::Ok);
    // The spaces and the line ending surround the code on the wire and must be gone from the
    // signal.
    pty.send("  4600000000008 \r\n");
    ASSERT_TRUE(wait_until([&] { return scanned.count() == 1; }));
    EXPECT_EQ(scanned.at(0).at(0).toString(), "4600000000008");
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].title, "Сканер");
    EXPECT_TRUE(prompts.messages()[0].text.startsWith("Товар со штрихкодом «4600000000008»"));

    EXPECT_TRUE(window.close());
    EXPECT_FALSE(app::get_serial_scanner().is_running());
    EXPECT_FALSE(app::get_equipment_watcher().is_active());
}

TEST_F(MainWindowEquipmentTest, BlankCodesAreNotPassedOnAndAGoneWindowStopsTheWatcher) {
    {
        // The inner scope destroys the window without calling close(), so the last check covers
        // the destructor's path.
        MainWindow window;
        EXPECT_FALSE(app::get_serial_scanner().is_running()) << "keyboard mode needs no port";
        EXPECT_TRUE(app::get_equipment_watcher().is_active());
        QSignalSpy scanned(&window, &MainWindow::barcode_scanned);
        ScriptedPrompts prompts;
        prompts.answer(app::StandardButton::Ok);
        // Emitting the scanner's signal directly needs no port. The blank code must give neither a
        // signal nor a message, so the single queued answer is left for "123".
        emit app::get_serial_scanner().barcode_scanned(" \t");
        emit app::get_serial_scanner().barcode_scanned(" 123 ");
        ASSERT_EQ(scanned.count(), 1);
        EXPECT_EQ(scanned.at(0).at(0).toString(), "123");
        ASSERT_EQ(prompts.messages().size(), 1u);
        EXPECT_TRUE(prompts.messages()[0].text.startsWith("Товар со штрихкодом «123»"));
    }
    EXPECT_FALSE(app::get_equipment_watcher().is_active());
}

}  // namespace
}  // namespace vendello::test
