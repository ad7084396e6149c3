#include <gtest/gtest.h>

#include <QSignalSpy>

#include "app/app_test_support.h"
#include "app/devices/pty_pair.h"
#include "app/devices/serial_barcode_scanner.h"
#include "app/devices/serial_ports.h"

namespace vendello::test {
namespace {

using app::SerialBarcodeScanner;

QStringList codes_of(const QSignalSpy& spy) {
    QStringList out;
    for (const auto& args : spy) {
        out << args.at(0).toString();
    }
    return out;
}

class SerialPortsTest : public ::testing::Test {
protected:
    ~SerialPortsTest() override { app::set_serial_port_lister({}); }
    void ports(QStringList list) {
        app::set_serial_port_lister([list] { return list; });
    }
};

TEST_F(SerialPortsTest, Scores) {
    const struct {
        const char* port;
        int score;
    } cases[] = {{"/dev/cu.usbserial-1410", 21},
                 {"/dev/ttyACM0", 11},
                 {"/dev/ttyUSB0", 11},
                 {"COM3", 6},
                 {"/dev/ttyS0", 1},
                 {"/dev/cu.wchusbserial14", 31}};
    for (const auto& c : cases) {
        EXPECT_EQ(app::serial_port_score(c.port), c.score) << c.port;
    }
}

TEST_F(SerialPortsTest, CandidatesAndTheChoiceOfAPort) {
    const struct {
        QStringList ports;
        QString preferred;
        QStringList candidates;
        std::optional<QString> chosen;
    } cases[] = {
        {{"/dev/cu.usbserial-1410", "/dev/tty.usbserial-1410", "/dev/cu.Bluetooth-Incoming-Port"},
         "",
         {"/dev/cu.usbserial-1410"},
         "/dev/cu.usbserial-1410"},
        {{"COM3", "COM4"}, "", {"COM3", "COM4"}, std::nullopt},
        {{"COM3"}, "", {"COM3"}, "COM3"},
        {{"COM3", "COM4"}, "COM4", {"COM3", "COM4"}, "COM4"},
        {{"/dev/ttyS0", "/dev/ttyUSB0", "/dev/ttyACM0"},
         "",
         {"/dev/ttyS0", "/dev/ttyUSB0", "/dev/ttyACM0"},
         "/dev/ttyUSB0"},
        {{"/dev/ttyS0", "/dev/ttyS1"}, "/dev/ttyS9", {"/dev/ttyS0", "/dev/ttyS1"}, std::nullopt},
        {{"/dev/ttyS0", "com0com-1", "/dev/debug-console"}, "", {"/dev/ttyS0"}, "/dev/ttyS0"},
        {{}, "", {}, std::nullopt},
    };
    for (const auto& c : cases) {
        ports(c.ports);
        EXPECT_EQ(app::candidate_serial_ports(), c.candidates) << c.ports.join(", ").toStdString();
        EXPECT_EQ(app::auto_detect_serial_port(c.preferred), c.chosen)
            << c.ports.join(", ").toStdString();
    }
}

class SerialScannerTest : public AppTest {};

struct ReadStep {
    std::string bytes;
    std::string pending;  // what waits for a line end after this read
    int codes;            // codes emitted so far
};

TEST_F(SerialScannerTest, CodesAreCutAtEveryKindOfLineEndAndJoinedAcrossReads) {
    const struct {
        const char* name;
        std::vector<ReadStep> reads;
        QStringList codes;
    } cases[] = {
        {"CR LF, then a code split over two reads",
         {{"4600000000001\r\n4600", "4600", 1}, {"000000002\r", "", 2}},
         {"4600000000001", "4600000000002"}},
        {"CR, then LF at the start of the next read",
         {{"123\r", "", 1}, {"\n456\r", "", 2}},
         {"123", "456"}},
        {"LF", {{"777\n888\n", "", 2}}, {"777", "888"}},
        {"fragments and blanks",
         {{"  12", "  12", 0}, {"34", "  1234", 0}, {"5 \r\n\r\n", "", 1}},
         {"12345"}},
        {"UTF-8 split inside a letter", {{"Код-\xD0", "Код-", 0}, {"\xB1\r", "", 1}}, {"Код-б"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PtyPair pty(dir(), "scanner");
        SerialBarcodeScanner scanner;
        QSignalSpy codes(&scanner, &SerialBarcodeScanner::barcode_scanned);
        QSignalSpy status(&scanner, &SerialBarcodeScanner::status_changed);
        ASSERT_TRUE(scanner.start(pty.device()));
        EXPECT_TRUE(scanner.is_running());
        EXPECT_EQ(scanner.port_name(), pty.device());
        ASSERT_EQ(status.count(), 1);
        EXPECT_EQ(status.at(0).at(0).toString(), "Сканер на " + pty.device());
        for (const ReadStep& step : c.reads) {
            pty.send(step.bytes);
            // Each step is read before the next one is sent.
            const QString want = QString::fromStdString(step.pending);
            EXPECT_TRUE(wait_until([&] {
                return scanner.pending() == want && codes.count() == step.codes;
            })) << "pending \""
                << scanner.pending().toStdString() << "\", " << codes.count() << " code(s)";
        }
        EXPECT_EQ(codes_of(codes), c.codes);
    }
}

TEST_F(SerialScannerTest, APortThatVanishesStopsTheScanner) {
    PtyPair pty(dir(), "scanner");
    SerialBarcodeScanner scanner;
    ASSERT_TRUE(scanner.start(pty.device()));
    QSignalSpy status(&scanner, &SerialBarcodeScanner::status_changed);
    pty.send("42\r\n");
    QSignalSpy codes(&scanner, &SerialBarcodeScanner::barcode_scanned);
    ASSERT_TRUE(wait_until([&] { return codes.count() == 1; }));
    pty.vanish();
    ASSERT_TRUE(wait_until([&] { return !scanner.is_running(); }));
    ASSERT_EQ(status.count(), 1);
    EXPECT_TRUE(status.at(0).at(0).toString().startsWith("Сканер отключён: "))
        << status.at(0).at(0).toString().toStdString();
    EXPECT_EQ(scanner.port_name(), "");
    EXPECT_EQ(scanner.pending(), "");
}

TEST_F(SerialScannerTest, StartingRefusesNoPortAndReportsPortErrors) {
    SerialBarcodeScanner scanner;
    QSignalSpy status(&scanner, &SerialBarcodeScanner::status_changed);
    EXPECT_FALSE(scanner.start("  "));
    EXPECT_FALSE(scanner.start((dir() / "no-such-port").c_str()));
    EXPECT_FALSE(scanner.is_running());
    ASSERT_EQ(status.count(), 2);
    EXPECT_EQ(status.at(0).at(0).toString(), "Порт не выбран");
    EXPECT_TRUE(status.at(1).at(0).toString().startsWith("Ошибка порта: "));

    // Starting again on the port it reads changes nothing; another port replaces it.
    PtyPair first(dir(), "first", "first-host");
    PtyPair second(dir(), "second", "second-host");
    ASSERT_TRUE(scanner.start(first.device()));
    status.clear();
    EXPECT_TRUE(scanner.start(" " + first.device() + " "));
    EXPECT_EQ(status.count(), 0);
    ASSERT_TRUE(scanner.start(second.device()));
    EXPECT_EQ(scanner.port_name(), second.device());
    QSignalSpy codes(&scanner, &SerialBarcodeScanner::barcode_scanned);
    first.send("111\r");
    second.send("222\r");
    ASSERT_TRUE(wait_until([&] { return codes.count() == 1; }));
    EXPECT_EQ(codes_of(codes), QStringList{"222"});
    scanner.stop();
    EXPECT_FALSE(scanner.is_running());
}

}  // namespace
}  // namespace vendello::test
