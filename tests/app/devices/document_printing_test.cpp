#include <gtest/gtest.h>

#include "app/app_test_support.h"
#include "app/devices/device_test_support.h"
#include "app/devices/document_printing.h"

namespace vendello::test {
namespace {

using app::StandardButton;

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The line of the printed text that holds `part`, or "" when none does.
std::string line_with(const std::string& text, const std::string& part) {
    const auto at = text.find(part);
    if (at == std::string::npos) {
        return {};
    }
    // Both searches start at the match, and either may find no newline when the match is on the
    // first or last line. For "a\nbc\nd" and "c" the match is at 3, begin is 1 and end is 4, so
    // the result is substr(2, 2), "bc". If `part` occurs more than once, the first line holding it
    // wins.
    const auto begin = text.rfind('\n', at);
    const auto end = text.find('\n', at);
    return text.substr(begin == std::string::npos ? 0 : begin + 1,
                       end == std::string::npos
                           ? std::string::npos
                           : end - (begin == std::string::npos ? 0 : begin + 1));
}

// Starts with complete requisites and a receipt printer that the system knows, so an unchanged
// fixture prints a receipt without asking anything. Each test then takes away the piece it is
// about.
class DocumentPrintingTest : public AppTest {
protected:
    DocumentPrintingTest() {
        use_api(m_server.url());
        m_server.set_setting("org_legal_name", "ООО «Рога & Копыта»");
        m_server.set_setting("org_inn", "7712345678");
        m_server.set_setting("org_tax_system", "osn");
        m_server.set_setting("org_settlement_address", "Москва, Тверская 1");
        m_server.set_setting("profile_name", "Мария");
        m_server.set_setting("wh_receipt_printer", "Receipt PDF");
        m_system.printers = {"Receipt PDF", "Office"};
    }
    static app::PrintedSale sale() {
        app::PrintedSale out;
        out.id = 1042;
        out.total = 1830;
        out.discount = 20;
        out.created_at = "2026-08-21 14:05:09";
        // The amounts agree with each other: 2 × 95.5 + 3 × 553 = 1850, less the discount of 20
        // gives the total of 1830. The names contain <, > and & so that text taken for markup
        // would not come back intact.
        out.items = {{"Молоко <3,2%>", 2, 95.5}, {"Хлеб & булки", 3, 553}};
        return out;
    }
    // Members are built before the constructor body runs, so the server already listens when
    // use_api() takes its URL. They are destroyed in reverse order, which keeps the server up
    // until the prompt and print scripts have checked for leftovers.
    RecordingServer m_server;
    PdfPrintSystem m_system{dir()};
    ScriptedPrompts m_prompts;
};

TEST_F(DocumentPrintingTest, TheReceiptGoesToTheStoredPrinterWithItsWholeContent) {
    ASSERT_TRUE(app::print_receipt_document(nullptr, sale()));
    EXPECT_TRUE(m_system.dialog_titles.empty());
    ASSERT_EQ(m_system.jobs.size(), 1u);
    EXPECT_EQ(m_system.jobs[0].printer_name, "Receipt PDF");
    EXPECT_NEAR(m_system.jobs[0].layout.margins(QPageLayout::Millimeter).left(), 8, 0.05);
    const std::string text = pdf_text(m_system.jobs[0].pdf);
    for (const char* part :
         {"ООО «Рога & Копыта»", "ИНН 7712345678", "Москва, Тверская 1", "СНО: ОСН (общая)",
          "Чек №1042", "21.08.2026 14:05", "Оплата", "Кассир: Мария", "Спасибо за покупку!",
          "не является фискальным документом ККТ"}) {
        EXPECT_TRUE(has(text, part)) << part << "\n" << text;
    }
    const std::string milk = line_with(text, "Молоко <3,2%>");
    EXPECT_TRUE(has(milk, " 2 ") && has(milk, "95,50 ₽") && has(milk, "191 ₽")) << milk;
    const std::string bread = line_with(text, "Хлеб & булки");
    EXPECT_TRUE(has(bread, " 3 ") && has(bread, "553 ₽") && has(bread, "1 659 ₽")) << bread;
    EXPECT_TRUE(has(line_with(text, "Скидка"), "20 ₽")) << text;
    EXPECT_TRUE(has(line_with(text, "ИТОГО"), "1 830 ₽")) << text;
    EXPECT_TRUE(m_prompts.messages().empty());
}

TEST_F(DocumentPrintingTest, TheReceiptPrintsInAMonospacedFace) {
    ASSERT_TRUE(app::print_receipt_document(nullptr, sale()));
    ASSERT_EQ(m_system.jobs.size(), 1u);
    // Neither Menlo nor Courier New is on the test machine: the receipt still prints in a
    // monospaced face, whichever the machine has.
    const std::string fonts = run_tool("pdffonts", "poppler-utils",
                                       {QString::fromStdString(m_system.jobs[0].pdf.string())});
    const QStringList lines = QString::fromStdString(fonts).split('\n', Qt::SkipEmptyParts);
    ASSERT_GT(lines.size(), 2) << fonts;
    for (const QString& line : lines.mid(2)) {
        EXPECT_TRUE(line.section(' ', 0, 0).contains(QStringLiteral("Mono"))) << fonts;
    }
}

TEST_F(DocumentPrintingTest, AnEmptyReceiptIsRefused) {
    app::PrintedSale empty = sale();
    empty.items.clear();
    m_prompts.answer(StandardButton::Ok);
    EXPECT_FALSE(app::print_receipt_document(nullptr, empty));
    ASSERT_EQ(m_prompts.messages().size(), 1u);
    EXPECT_EQ(m_prompts.messages()[0].title, "Печать");
    EXPECT_EQ(m_prompts.messages()[0].text, "В чеке нет позиций.");
    EXPECT_TRUE(m_system.jobs.empty());
}

TEST_F(DocumentPrintingTest, MissingRequisitesAreAskedAbout) {
    // A lone space counts as not filled in, just like the empty string below, so the question
    // names both fields.
    m_server.set_setting("org_inn", " ");
    m_server.set_setting("org_tax_system", "");
    m_prompts.answer(StandardButton::No);
    m_prompts.answer(StandardButton::Yes);
    // The refusal is not remembered as an answer: the second call asks again and prints on Yes,
    // which makes two messages but one job.
    EXPECT_FALSE(app::print_receipt_document(nullptr, sale()));
    EXPECT_TRUE(m_system.jobs.empty());
    EXPECT_TRUE(app::print_receipt_document(nullptr, sale()));
    ASSERT_EQ(m_prompts.messages().size(), 2u);
    EXPECT_EQ(m_prompts.messages()[0].title, "Печать");
    EXPECT_EQ(m_prompts.messages()[0].text,
              "Не заполнены реквизиты организации: ИНН, СНО.\n"
              "Заполните их в Настройки → Профиль.\n\n"
              "Напечатать чек с имеющимися данными?");
    const std::string text = m_system.only_job_text();
    // The label goes together with its missing value; no bare heading is left on the receipt.
    EXPECT_FALSE(has(text, "ИНН"));
    EXPECT_TRUE(has(text, "ИТОГО"));
}

TEST_F(DocumentPrintingTest, WithoutAReceiptPrinterTheDialogAsks) {
    m_server.set_setting("wh_receipt_printer", "");
    // Automatic choice is off as well, so with no stored name the dialog has to decide. The first
    // answer cancels the job and the second lets it print.
    m_server.set_setting("wh_equipment_auto", "0");
    m_system.dialog_answers = {false, true};
    EXPECT_FALSE(app::print_receipt_document(nullptr, sale()));
    EXPECT_TRUE(app::print_receipt_document(nullptr, sale()));
    EXPECT_EQ(m_system.dialog_titles, (std::vector<QString>{"Печать чека", "Печать чека"}));
    EXPECT_EQ(m_system.jobs.size(), 1u);
    // Accepting a printer in the dialog does not store it as the receipt printer.
    EXPECT_EQ(m_server.count("PUT", "/api/settings/wh_receipt_printer"), 0);
}

TEST_F(DocumentPrintingTest, SlipsAlwaysAskAndPrintUnderTheCurrentName) {
    // One answer for each of the four slips; the last one cancels, so three jobs are expected.
    m_system.dialog_answers = {true, true, true, false};
    EXPECT_TRUE(app::print_task({.number = "17",
                                 .title = "Замена экрана",
                                 .status_label = "В работе",
                                 .description = "Трещина <угол> & скол"}));
    EXPECT_TRUE(app::print_preorder({.id = "5", .title = "Торт", .total = 3200, .prepaid = 1000}));
    EXPECT_TRUE(
        app::print_kiosk_order({.number = "K-3", .total = 300, .items = {{"Латте", 2, 150}}}));
    EXPECT_FALSE(app::print_task({.number = "18"}));
    EXPECT_EQ(m_system.dialog_titles, (std::vector<QString>{"Печать задачи", "Печать предзаказа",
                                                            "Печать заказа", "Печать задачи"}));
    ASSERT_EQ(m_system.jobs.size(), 3u);
    for (const auto& job : m_system.jobs) {
        // An empty name means the default printer was requested, although the fixture has a
        // receipt printer stored.
        EXPECT_EQ(job.printer_name, "") << "slips never use the receipt printer";
    }
    const std::string task = pdf_text(m_system.jobs[0].pdf);
    for (const char* part : {"ООО «Рога & Копыта»", "Задача №17", "Замена экрана", "В работе",
                             "Трещина <угол> & скол"}) {
        EXPECT_TRUE(has(task, part)) << part << "\n" << task;
    }
    const std::string preorder = pdf_text(m_system.jobs[1].pdf);
    EXPECT_TRUE(has(preorder, "Предзаказ №5")) << preorder;
    EXPECT_TRUE(has(line_with(preorder, "Сумма:"), "3 200 ₽")) << preorder;
    EXPECT_TRUE(has(line_with(preorder, "Остаток:"), "0 ₽")) << preorder;
    const std::string order = pdf_text(m_system.jobs[2].pdf);
    EXPECT_TRUE(has(order, "Заказ №K-3")) << order;
    EXPECT_TRUE(has(line_with(order, "Латте"), "150 ₽")) << order;
    EXPECT_TRUE(has(line_with(order, "Итого:"), "300 ₽")) << order;
}

}  // namespace
}  // namespace vendello::test
