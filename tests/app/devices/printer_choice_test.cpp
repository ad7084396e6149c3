#include <gtest/gtest.h>

#include "app/app_test_support.h"
#include "app/devices/device_test_support.h"
#include "app/devices/equipment_settings.h"
#include "app/devices/printer_choice.h"

namespace vendello::test {
namespace {

using app::PrinterKind;

class PrinterChoiceTest : public AppTest {
protected:
    PrinterChoiceTest() { use_api(m_server.url()); }
    RecordingServer m_server;
    PdfPrintSystem m_system{dir()};
};

TEST_F(PrinterChoiceTest, SystemPrintersAreSortedWithoutBlanksOrRepeats) {
    m_system.printers = {"Zebra GK420t", " ", "EPSON TM-T20", "", "Zebra GK420t", "Brother HL"};
    EXPECT_EQ(app::list_system_printers(),
              QStringList({"Brother HL", "EPSON TM-T20", "Zebra GK420t"}));
    EXPECT_EQ(app::printer_combo_items(),
              QStringList({app::kNonePrinter, "Brother HL", "EPSON TM-T20", "Zebra GK420t"}));
}

TEST_F(PrinterChoiceTest, ScoreCountsEveryKeywordOnceAndTheDefaultPrinter) {
    m_system.default_name = "Office Laser";
    const struct {
        const char* name;
        PrinterKind kind;
        int score;
    } cases[] = {
        {"EPSON TM-T20 Receipt", PrinterKind::receipt, 30},
        {"АТОЛ 30Ф ККТ", PrinterKind::receipt, 20},
        {"EPSON TM-T20 Receipt", PrinterKind::label, 0},
        {"Godex G500 Label", PrinterKind::label, 20},
        {"Office Laser", PrinterKind::receipt, 2},
        {"Brother HL", PrinterKind::receipt, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(app::printer_score(c.name, app::printer_keywords(c.kind)), c.score) << c.name;
    }
}

TEST_F(PrinterChoiceTest, StoredNamesResolveExactlyOrByContainment) {
    m_system.printers = {"EPSON TM-T20II Receipt", "Godex G500"};
    const struct {
        const char* stored;
        std::optional<QString> resolved;
    } cases[] = {
        {"EPSON TM-T20II Receipt", "EPSON TM-T20II Receipt"},
        {"  epson ", "EPSON TM-T20II Receipt"},
        {"EPSON TM-T20II Receipt (copy 1)", "EPSON TM-T20II Receipt"},
        {"godex", "Godex G500"},
        {"Xprinter", std::nullopt},
        {"", std::nullopt},
        {"— Спрашивать каждый раз —", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(app::resolve_printer_name(c.stored), c.resolved) << c.stored;
    }
}

TEST_F(PrinterChoiceTest, AutoDetectionPrefersKeywordsThenTheOnlyThenTheDefaultPrinter) {
    const struct {
        QStringList printers;
        QString default_name;
        PrinterKind kind;
        QString preferred;
        std::optional<QString> picked;
    } cases[] = {
        {{}, "", PrinterKind::receipt, "", std::nullopt},
        {{"Brother HL", "Canon LBP"}, "", PrinterKind::receipt, "", std::nullopt},
        {{"Canon LBP"}, "", PrinterKind::receipt, "", "Canon LBP"},
        {{"Brother HL", "Canon LBP"}, "Brother HL", PrinterKind::receipt, "", "Brother HL"},
        {{"Canon LBP", "Brother HL"}, "Canon LBP", PrinterKind::label, "", "Canon LBP"},
        // A tie goes to the first by name.
        {{"Zebra ZD", "Godex G500"}, "", PrinterKind::label, "", "Godex G500"},
        {{"Canon LBP", "EPSON TM-T20"}, "", PrinterKind::receipt, "", "EPSON TM-T20"},
        {{"Canon LBP", "EPSON TM-T20"}, "", PrinterKind::label, "", std::nullopt},
        // The preferred one is taken whatever its score, but only by its exact name.
        {{"Canon LBP", "EPSON TM-T20"}, "", PrinterKind::receipt, "Canon LBP", "Canon LBP"},
        {{"Canon LBP", "EPSON TM-T20"}, "", PrinterKind::receipt, "canon", "EPSON TM-T20"},
    };
    for (const auto& c : cases) {
        m_system.printers = c.printers;
        m_system.default_name = c.default_name;
        EXPECT_EQ(app::auto_detect_printer(c.kind, c.preferred), c.picked)
            << c.printers.join(", ").toStdString();
    }
}

TEST_F(PrinterChoiceTest, AJobPrinterIsTheStoredOneElseAnAutoPickThatIsRemembered) {
    m_system.printers = {"Canon LBP", "Xprinter XP-420B"};
    m_server.clear_seen();
    // The stored one resolves: nothing is read or written.
    EXPECT_EQ(app::preferred_or_auto_printer(PrinterKind::label, "xprinter"), "Xprinter XP-420B");
    EXPECT_TRUE(m_server.seen().empty());

    EXPECT_EQ(app::preferred_or_auto_printer(PrinterKind::label, "Godex"), "Xprinter XP-420B");
    EXPECT_EQ(m_server.settings().at("wh_label_printer"), "Xprinter XP-420B");
    EXPECT_EQ(m_server.settings().count("wh_receipt_printer"), 0u);

    m_system.printers = {"EPSON TM-T20", "Canon LBP"};
    EXPECT_EQ(app::preferred_or_auto_printer(PrinterKind::receipt, ""), "EPSON TM-T20");
    EXPECT_EQ(m_server.settings().at("wh_receipt_printer"), "EPSON TM-T20");
}

TEST_F(PrinterChoiceTest, WithAutomaticConnectionOffNothingIsPickedOrWritten) {
    m_system.printers = {"EPSON TM-T20"};
    m_server.set_setting("wh_equipment_auto", "off");
    m_server.clear_seen();
    EXPECT_EQ(app::preferred_or_auto_printer(PrinterKind::receipt, ""), std::nullopt);
    EXPECT_EQ(app::preferred_or_auto_printer(PrinterKind::receipt, app::kNonePrinter),
              std::nullopt);
    EXPECT_EQ(m_server.count("PUT", "/api/settings/wh_receipt_printer"), 0);
}

TEST_F(PrinterChoiceTest, AFailedStoreStillGivesThePick) {
    m_system.printers = {"EPSON TM-T20"};
    m_server.reply("PUT /api/settings/wh_receipt_printer", {500, "{}"});
    EXPECT_EQ(app::preferred_or_auto_printer(PrinterKind::receipt, ""), "EPSON TM-T20");
    EXPECT_EQ(m_server.count("PUT", "/api/settings/wh_receipt_printer"), 1);
}

}  // namespace
}  // namespace vendello::test
