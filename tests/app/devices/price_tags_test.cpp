#include <gtest/gtest.h>

#include <QTextDocument>

#include "app/app_test_support.h"
#include "app/devices/barcode_image.h"
#include "app/devices/device_test_support.h"
#include "app/devices/price_tags.h"
#include "backend/wire/catalog_records.h"

namespace vendello::test {
namespace {

using app::BarcodeSymbology;
using app::PriceTagProduct;
using app::StandardButton;

// Lays the HTML out as Qt does and returns the visible text. Blocks end up on separate lines, so a
// test can check their order with "\n" between the parts.
std::string shown(const QString& html) {
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText().toStdString();
}

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// "TYPE:text" lines of every barcode zbarimg finds on one page of the PDF, rasterised at 300 dpi.
std::string decoded_barcodes(const std::filesystem::path& pdf, int page) {
    // The name has no extension because pdftoppm adds ".png" itself; the full name is put together
    // again for zbarimg below.
    const auto png = pdf.parent_path() / ("page-" + std::to_string(page));
    run_tool("pdftoppm", "poppler-utils",
             {"-r", "300", "-png", "-singlefile", "-f", QString::number(page), "-l",
              QString::number(page), QString::fromStdString(pdf.string()),
              QString::fromStdString(png.string())});
    return run_tool("zbarimg", "zbar-tools",
                    {"--quiet", QString::fromStdString(png.string() + ".png")});
}

std::string page_text(const std::filesystem::path& pdf, int page) {
    // The same number as first and last page limits the output to that page, and "-" sends it to
    // standard output.
    return run_tool("pdftotext", "poppler-utils",
                    {"-f", QString::number(page), "-l", QString::number(page), "-layout",
                     QString::fromStdString(pdf.string()), "-"});
}

// An EAN code needs the right length and check digit. For 4600000000008 the weighted sum is 4 + 3
// × 6 = 22, and 8 brings it to 30, so a final 1 is refused. Everything refused falls back to Code
// 128, including a number written in other than ASCII digits.
TEST(BarcodeTest, ValidEanCodesKeepTheirSymbologyOthersGoToCode128) {
    const struct {
        const char* code;
        BarcodeSymbology symbology;
    } cases[] = {
        {"4006381333931", BarcodeSymbology::ean13},
        {"4600000000008", BarcodeSymbology::ean13},
        {"4600000000001", BarcodeSymbology::code128},  // wrong check digit
        {"96385074", BarcodeSymbology::ean8},
        {"96385075", BarcodeSymbology::code128},
        {"460000000000", BarcodeSymbology::code128},  // twelve digits
        {"A1", BarcodeSymbology::code128},
        {"٤٦٠٠٠٠٠٠٠٠٠٠٨", BarcodeSymbology::code128},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(app::barcode_symbology(c.code), c.symbology) << c.code;
    }
    EXPECT_FALSE(app::render_barcode("4006381333931").isNull());
    EXPECT_TRUE(app::render_barcode("Артикул").isNull()) << "Code 128 carries no Cyrillic";
}

TEST(PriceTagHtmlTest, BlocksPriceAndCode) {
    const std::string tag = shown(
        app::build_price_tag_html(" Чай <зелёный> & мята ", 1234.5, "SKU-1", "4006381333931"));
    EXPECT_TRUE(has(tag, "Vendello\nЧай <зелёный> & мята\n1 234,50 ₽\n")) << tag;
    EXPECT_TRUE(has(tag, "4006381333931")) << tag;
    EXPECT_FALSE(has(tag, "SKU-1")) << "the barcode is the code when there is one";
    EXPECT_TRUE(has(shown(app::build_price_tag_html("Кофе", 1235.5, "", "", "Лавка")),
                    "Лавка\nКофе\n1 235,50 ₽"));
    EXPECT_TRUE(has(shown(app::build_price_tag_html("Кофе", -50, "A1")), "50 ₽\n"));

    const QString with_code = app::build_price_tag_html("Кофе", 10, "A1");
    EXPECT_TRUE(with_code.contains("<img"));
    EXPECT_TRUE(has(shown(with_code), "A1"));
    const QString without_code = app::build_price_tag_html("Кофе", 10);
    EXPECT_FALSE(without_code.contains("<img"));
    EXPECT_FALSE(without_code.contains("class=\"code\""));
    // A code that no barcode carries still prints as text.
    const QString cyrillic = app::build_price_tag_html("Кофе", 10, "АРТ-7");
    EXPECT_FALSE(cyrillic.contains("<img"));
    EXPECT_TRUE(has(shown(cyrillic), "АРТ-7"));
}

TEST(PriceTagHtmlTest, ACatalogProductGivesItsSalePriceAndCodes) {
    backend::ProductOut product;
    product.name = "Сахар";
    product.sku = "SUG-1";
    product.sale_price = 79.5;
    // Set to a different amount so that a mix-up of the two prices would show.
    product.purchase_price = 50;
    const PriceTagProduct tag = app::price_tag_product(product);
    EXPECT_EQ(tag.name, "Сахар");
    EXPECT_EQ(tag.price, 79.5);
    EXPECT_EQ(tag.sku, "SUG-1");
    EXPECT_EQ(tag.barcode, "");
    product.barcode = "96385074";
    EXPECT_EQ(app::price_tag_product(product).barcode, "96385074");
}

class PriceTagPrintingTest : public AppTest {
protected:
    // Default state for printing: the stored label printer exists, so no dialog is needed, and the
    // shop name has spaces around it to show that it is trimmed on the tag.
    PriceTagPrintingTest() {
        use_api(m_server.url());
        m_server.set_setting("org_legal_name", " Лавка у дома ");
        m_server.set_setting("wh_label_printer", "Godex G500");
        m_system.printers = {"Godex G500", "Office"};
    }
    RecordingServer m_server;
    PdfPrintSystem m_system{dir()};
    ScriptedPrompts m_prompts;
};

TEST_F(PriceTagPrintingTest, OneTagFillsOneSmallPageWithAScannableBarcode) {
    const struct {
        const char* name;
        const char* code;
        const char* decoded;
        // What the tag shows of the name: a name past two lines ends in an ellipsis.
        const char* shown;
    } cases[] = {
        {"Печенье овсяное", "4006381333931", "EAN-13:4006381333931", "Печенье овсяное"},
        {"Печенье", "96385074", "EAN-8:96385074", "Печенье"},
        {"Печенье", "4600000000001", "CODE-128:4600000000001", "Печенье"},
        {"Печенье", "SKU-77/b", "CODE-128:SKU-77/b", "Печенье"},
        {"Печенье овсяное с изюмом и грецким орехом", "ABCDEFGHIJ0123456789",
         "CODE-128:ABCDEFGHIJ0123456789", "Печенье овсяное"},
        {"Печенье овсяное с изюмом, грецким орехом, курагой, черносливом и тёмным шоколадом",
         "4006381333931", "EAN-13:4006381333931", "…"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        m_system.jobs.clear();
        ASSERT_TRUE(app::print_price_tag({c.name, 89.9, "", c.code}));
        ASSERT_EQ(m_system.jobs.size(), 1u);
        const auto& job = m_system.jobs[0];
        EXPECT_EQ(job.printer_name, "Godex G500");
        const QSizeF size = job.layout.pageSize().size(QPageSize::Millimeter);
        EXPECT_NEAR(size.width(), 58, 0.1);
        EXPECT_NEAR(size.height(), 40, 0.1);
        EXPECT_EQ(pdf_pages(job.pdf), 1);
        const std::string text = pdf_text(job.pdf);
        for (const char* part : {"Лавка у дома", c.shown, "90 ₽", c.code}) {
            EXPECT_TRUE(has(text, part)) << part << "\n" << text;
        }
        EXPECT_EQ(decoded_barcodes(job.pdf, 1), std::string(c.decoded) + "\n");
    }
    EXPECT_TRUE(m_system.dialog_titles.empty());
}

TEST_F(PriceTagPrintingTest, PriceOverrideRefusalAndTheDialog) {
    m_prompts.answer(StandardButton::Ok);
    EXPECT_FALSE(app::print_price_tag({"Вода", 0, "W-1", ""}));
    ASSERT_EQ(m_prompts.messages().size(), 1u);
    EXPECT_EQ(m_prompts.messages()[0].title, "Ценник");
    EXPECT_EQ(m_prompts.messages()[0].text, "Укажите цену больше нуля.");
    EXPECT_TRUE(m_system.jobs.empty());

    // No price-tag printer and automatic connection off: the dialog asks.
    m_server.store_setting("wh_label_printer", "");
    m_server.store_setting("wh_equipment_auto", "0");
    m_system.dialog_answers = {true, false};
    EXPECT_TRUE(app::print_price_tag({"", 0, "W-1", ""}, nullptr, false, 45));
    EXPECT_FALSE(app::print_test_label());
    EXPECT_EQ(m_system.dialog_titles, (std::vector<QString>{"Печать ценника", "Печать ценника"}));
    const std::string text = m_system.only_job_text();
    EXPECT_TRUE(has(text, "Товар")) << text;
    EXPECT_TRUE(has(text, "45 ₽")) << text;
}

TEST_F(PriceTagPrintingTest, ManyTagsPrintOnePerPageInOneJob) {
    // The number after each tag is its count of copies: 2 + 0 + 1 gives three pages, and the tag
    // with a zero count is skipped.
    ASSERT_TRUE(app::print_price_tags({{{"Сок яблочный", 120, "", "4006381333931"}, 2},
                                       {{"Не печатается", 10, "X", ""}, 0},
                                       {{"Пряник", 35, "PR-1", ""}, 1}}));
    ASSERT_EQ(m_system.jobs.size(), 1u);
    const auto& pdf = m_system.jobs[0].pdf;
    ASSERT_EQ(pdf_pages(pdf), 3);
    for (int page : {1, 2}) {
        const std::string text = page_text(pdf, page);
        EXPECT_TRUE(has(text, "Сок яблочный") && has(text, "120 ₽")) << text;
        EXPECT_FALSE(has(text, "Пряник")) << text;
    }
    const std::string last = page_text(pdf, 3);
    EXPECT_TRUE(has(last, "Пряник") && has(last, "35 ₽")) << last;
    // This tag has no barcode, so its article is encoded instead.
    EXPECT_EQ(decoded_barcodes(pdf, 3), "CODE-128:PR-1\n");
    EXPECT_FALSE(has(pdf_text(pdf), "Не печатается"));

    // A tag without a price stops the whole job.
    m_prompts.answer(StandardButton::Ok);
    EXPECT_FALSE(app::print_price_tags({{{"Сок", 120, "", ""}, 1}, {{"Пряник", 0, "", ""}, 3}}));
    // Still the one job from above: the first tag was valid, but it was not printed either.
    EXPECT_EQ(m_system.jobs.size(), 1u);
}

}  // namespace
}  // namespace vendello::test
