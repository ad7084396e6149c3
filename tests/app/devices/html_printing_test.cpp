#include <gtest/gtest.h>

#include "app/app_test_support.h"
#include "app/devices/device_test_support.h"
#include "app/devices/html_printing.h"

namespace vendello::test {
namespace {

class HtmlPrintingTest : public AppTest {
protected:
    PdfPrintSystem m_system{dir()};
};

TEST_F(HtmlPrintingTest, AResolvedPrinterPrintsWithoutTheDialog) {
    // The request asks for "epson" below: part of the name in another case is enough to find this
    // printer.
    m_system.printers = {"EPSON TM-T20II Receipt"};
    ASSERT_TRUE(app::print_html_document(
        {.html = "<p>Проба &amp; печать</p>", .title = "Печать", .preferred_printer = "epson"}));
    EXPECT_TRUE(m_system.dialog_titles.empty());
    ASSERT_EQ(m_system.jobs.size(), 1u);
    EXPECT_EQ(m_system.jobs[0].printer_name, "EPSON TM-T20II Receipt");
    // The entity has become a plain ampersand, so the text went through HTML layout and was not
    // printed as source.
    EXPECT_NE(pdf_text(m_system.jobs[0].pdf).find("Проба & печать"), std::string::npos);
}

TEST_F(HtmlPrintingTest, TheDialogAsksWhenNoPrinterResolvesOrWhenForced) {
    m_system.printers = {"EPSON TM-T20"};
    // One answer per dialog, in order: two accepted, then one cancelled.
    m_system.dialog_answers = {true, true, false};
    // No preferred printer means the dialog opens even though a single printer is installed.
    EXPECT_TRUE(app::print_html_document({.html = "<p>1</p>", .title = "Один"}));
    EXPECT_TRUE(app::print_html_document({.html = "<p>2</p>",
                                          .title = "Два",
                                          .preferred_printer = "EPSON TM-T20",
                                          .force_dialog = true}));
    // Cancelled: false, and nothing printed.
    EXPECT_FALSE(app::print_html_document(
        {.html = "<p>3</p>", .title = "Три", .preferred_printer = "— Спрашивать каждый раз —"}));
    EXPECT_EQ(m_system.dialog_titles, (std::vector<QString>{"Один", "Два", "Три"}));
    ASSERT_EQ(m_system.jobs.size(), 2u);
    // Nothing was preferred in the first job, so it has no printer name; the forced dialog of the
    // second still carries the preferred one.
    EXPECT_EQ(m_system.jobs[0].printer_name, "");
    EXPECT_EQ(m_system.jobs[1].printer_name, "EPSON TM-T20");
}

TEST_F(HtmlPrintingTest, WithoutAnyPrinterAMessageSaysWhereToSetOneUp) {
    ScriptedPrompts prompts;
    for (const bool forced : {false, true}) {
        prompts.answer(app::StandardButton::Ok);
        EXPECT_FALSE(app::print_html_document({.html = "<p>1</p>",
                                               .title = "Чек",
                                               .preferred_printer = "EPSON TM-T20",
                                               .force_dialog = forced}));
        ASSERT_FALSE(prompts.messages().empty());
        EXPECT_EQ(prompts.messages().back().kind, "warning");
        EXPECT_EQ(prompts.messages().back().text,
                  "Принтер не настроен. Добавьте принтер в системе и выберите его в "
                  "Настройках → Склад.");
    }
    EXPECT_EQ(prompts.messages().size(), 2u);
    EXPECT_TRUE(m_system.dialog_titles.empty());
    EXPECT_TRUE(m_system.jobs.empty());
}

TEST_F(HtmlPrintingTest, ACustomPageNeedsBothSidesAndGetsNarrowMargins) {
    m_system.printers = {"P"};
    const struct {
        std::optional<double> width;
        std::optional<double> height;
        bool custom;
    } cases[] = {{58.0, 40.0, true},
                 {58.0, std::nullopt, false},
                 {58.0, 0.0, false},
                 {std::nullopt, std::nullopt, false}};
    for (const auto& c : cases) {
        // Drops the job of the previous row, so jobs[0] belongs to this one.
        m_system.jobs.clear();
        ASSERT_TRUE(app::print_html_document({.html = "<p>x</p>",
                                              .preferred_printer = "P",
                                              .page_width_mm = c.width,
                                              .page_height_mm = c.height}));
        ASSERT_EQ(m_system.jobs.size(), 1u);
        const QPageLayout& layout = m_system.jobs[0].layout;
        const QSizeF size = layout.pageSize().size(QPageSize::Millimeter);
        const QMarginsF margins = layout.margins(QPageLayout::Millimeter);
        if (c.custom) {
            EXPECT_NEAR(size.width(), 58, 0.1);
            EXPECT_NEAR(size.height(), 40, 0.1);
            EXPECT_NEAR(margins.left(), 2, 0.05);
            EXPECT_NEAR(margins.bottom(), 2, 0.05);
        } else {
            // A width of 58 mm with a missing or zero height is ignored as a whole: the page is a
            // normal wide one with 8 mm margins.
            EXPECT_GT(size.width(), 100);
            EXPECT_NEAR(margins.left(), 8, 0.05);
            EXPECT_NEAR(margins.top(), 8, 0.05);
        }
    }
}

}  // namespace
}  // namespace vendello::test
