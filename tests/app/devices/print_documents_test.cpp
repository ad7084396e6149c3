#include <gtest/gtest.h>

#include <QTextDocument>

#include "app/app_test_support.h"
#include "app/devices/print_documents.h"
#include "backend/wire/sales_records.h"

namespace vendello::test {
namespace {

using app::OrgRequisites;
using app::PrintedLine;
using app::PrintedSale;

// What the document shows, as Qt lays it out, with its blocks and cells on lines of their own.
std::string shown(const QString& html) {
    // Reading the laid-out text and not the markup keeps the checks free of tags and attributes,
    // and it turns escaped characters back into the ones a customer sees.
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText().toStdString();
}

bool shows(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Requisites with all the fields used here filled in; tests that need gaps pass their own.
OrgRequisites full_org() {
    return {.legal_name = "ИП Смирнова А. В.",
            .inn = "771234567890",
            .tax_system = "usn_income",
            .settlement_address = "г. Тверь, ул. Лесная, 5",
            .cashier = "Анна"};
}

// The goods always come to 2 × 100 = 200, whatever total and discount are given. Tests use this to
// tell a total taken from the sale from one worked out from its lines.
PrintedSale two_lines(double total, double discount) {
    PrintedSale sale;
    sale.id = 12;
    sale.total = total;
    sale.discount = discount;
    sale.created_at = "2026-08-21 14:05:09";
    sale.items = {{"Чай", 1, 100}, {"Кофе", 1, 100}};
    return sale;
}

TEST(PrintFormatTest, TaxSystemLabels) {
    EXPECT_EQ(app::tax_system_label("usn_income_expense"), "УСН (доходы минус расходы)");
    EXPECT_EQ(app::tax_system_label("npd"), "НПД (самозанятый)");
    // An unknown code is printed as it stands, and an empty one becomes a dash.
    EXPECT_EQ(app::tax_system_label("ausn"), "ausn");
    EXPECT_EQ(app::tax_system_label(""), "—");
}

TEST(ReceiptHtmlTest, RequisitesHeadTheReceiptOnlyWhenSet) {
    const std::string full = shown(app::build_receipt_html(two_lines(0, 0), full_org()));
    for (const char* part :
         {"ИП Смирнова А. В.", "ИНН 771234567890", "г. Тверь, ул. Лесная, 5", "СНО: УСН (доходы)",
          "Чек №12", "21.08.2026 14:05", "Оплата", "Кассир: Анна", "Спасибо за покупку!",
          "Товарный чек · не является фискальным документом ККТ"}) {
        EXPECT_TRUE(shows(full, part)) << part << "\n" << full;
    }
    // With no legal name the heading falls back to "Организация". The tax number and tax system
    // lines are left out entirely, label included.
    const std::string bare =
        shown(app::build_receipt_html(two_lines(0, 0), {.legal_name = "", .cashier = "Кассир"}));
    EXPECT_TRUE(shows(bare, "Организация"));
    EXPECT_FALSE(shows(bare, "ИНН"));
    EXPECT_FALSE(shows(bare, "СНО"));
}

TEST(ReceiptHtmlTest, TotalsDiscountsAndHeadings) {
    const struct {
        PrintedSale sale;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    } cases[] = {
        // No total of its own: the goods less the discount, not below zero.
        {two_lines(0, 30), {"ИТОГО\n170 ₽", "Скидка\n30 ₽"}, {}},
        {two_lines(0, 250), {"ИТОГО\n0 ₽"}, {}},
        {two_lines(185, 15), {"ИТОГО\n185 ₽"}, {}},
        {two_lines(200, 0.005), {"ИТОГО\n200 ₽"}, {"Скидка"}},
        {two_lines(200, 0.01), {"Скидка\n0,01 ₽"}, {}},
        {[] {
             PrintedSale s = two_lines(1234.5, 0);
             s.id = 0;
             s.payment_type = "card";
             s.status = "credit";
             s.client_name = "Пётр";
             return s;
         }(),
         {"Чек (черновик)", "В долг · Пётр", "ИТОГО\n1 234,50 ₽"},
         {"Оплата"}},
        {[] {
             PrintedSale s = two_lines(0, 0);
             s.payment_type = "credit";
             s.created_at = "2026-08-21T14:05:09.123";
             return s;
         }(),
         {"В долг", "21.08.2026 14:05"},
         {}},
        {[] {
             PrintedSale s = two_lines(0, 0);
             s.created_at = "вчера вечером";
             return s;
         }(),
         {"вчера вечером"},
         {}},
        {[] {
             PrintedSale s = two_lines(0, 0);
             s.items = {};
             return s;
         }(),
         {"Нет позиций", "ИТОГО\n0 ₽"},
         {}},
        // Quantities: whole within 0.0005, else up to six significant digits.
        {[] {
             PrintedSale s = two_lines(0, 0);
             s.items = {{"Гвозди", 2.0004, 10}, {"Сыр", 2.001, 1000}, {"", 1.0 / 3, 3}};
             return s;
         }(),
         {"Гвозди\n2\n10 ₽\n20 ₽", "Сыр\n2.001\n1 000 ₽\n2 001 ₽",
          "Товар\n0.333333\n3 ₽\n1 ₽"},
         {}},
    };
    for (const auto& c : cases) {
        const std::string text = shown(app::build_receipt_html(c.sale, full_org()));
        for (const auto& part : c.present) {
            EXPECT_TRUE(shows(text, part)) << part << "\n" << text;
        }
        for (const auto& part : c.absent) {
            EXPECT_FALSE(shows(text, part)) << part << "\n" << text;
        }
    }
}

TEST(ReceiptHtmlTest, ASavedSalePrintsAsItWasSold) {
    // The sale was entered as a card payment but has the "credit" status, so the conversion must
    // carry the status and client name for the debt line to appear.
    backend::SaleOut sale;
    sale.id = 77;
    sale.total = 450;
    sale.payment_type = "card";
    sale.status = "credit";
    sale.client_name = "Олег";
    sale.created_at = "2026-03-15 12:00:00";
    backend::SaleLineOut line;
    line.name = "Латте";
    line.qty = 3;
    line.price = 150;
    sale.items.push_back(line);
    const std::string text = shown(app::build_receipt_html(app::printed_sale(sale), full_org()));
    for (const char* part : {"Чек №77", "15.03.2026 12:00", "В долг · Олег",
                             "Латте\n3\n150 ₽\n450 ₽", "ИТОГО\n450 ₽"}) {
        EXPECT_TRUE(shows(text, part)) << part << "\n" << text;
    }
}

TEST(ReceiptHtmlTest, MarkupInValuesPrintsLiterally) {
    PrintedSale sale = two_lines(0, 0);
    sale.items = {{"Болт <M6> & гайка", 1, 5}};
    sale.client_name = "<b>ООО</b>";
    OrgRequisites org = full_org();
    org.legal_name = "Рога & Копыта";
    const QString html = app::build_receipt_html(sale, org);
    // The raw tags must be missing from the HTML, or Qt would treat them as markup. The checks
    // after this show that the escaped values still read the same on paper.
    EXPECT_FALSE(html.contains("<M6>"));
    EXPECT_FALSE(html.contains("<b>ООО</b>"));
    const std::string text = shown(html);
    EXPECT_TRUE(shows(text, "Болт <M6> & гайка"));
    EXPECT_TRUE(shows(text, "<b>ООО</b>"));
    EXPECT_TRUE(shows(text, "Рога & Копыта"));
}

TEST(SlipHtmlTest, TaskSlipFillsEmptyFieldsWithDashes) {
    // Without a legal name this slip is headed "Vendello", unlike the receipt. An empty title
    // becomes "Задача", and the other empty fields get a dash. The status and the cost are printed
    // as passed in, with no label lookup and no currency sign.
    const std::string text = shown(app::build_task_html({.number = "T-7",
                                                         .title = "",
                                                         .status = "in_work",
                                                         .client_name = "Ира & Co",
                                                         .cost = "1500",
                                                         .description = ""},
                                                        {.legal_name = "", .cashier = "Кассир"}));
    for (const char* part :
         {"Vendello", "Задача №T-7", "Задача\n", "Статус: in_work", "Клиент: Ира & Co",
          "Телефон: —", "Стоимость: 1500", "Срок: —", "Исполнитель: —", "Описание:\n—"}) {
        EXPECT_TRUE(shows(text, part)) << part << "\n" << text;
    }
}

TEST(SlipHtmlTest, PreorderSlipPrintsMoneyAndDashes) {
    const std::string text = shown(app::build_preorder_html({.id = "31",
                                                             .title = "Торт",
                                                             .status = "new",
                                                             .status_label = "Новый",
                                                             .client_phone = "+7 900",
                                                             .total = 2500,
                                                             .prepaid = 1000.5,
                                                             .balance = 1499.5},
                                                            full_org()));
    for (const char* part :
         {"Предзаказ №31", "Торт", "Статус: Новый", "Клиент: —", "Телефон: +7 900", "Товар: —",
          "Сумма: 2 500 ₽", "Предоплата: 1 000,50 ₽", "Оплачено: 0 ₽",
          "Остаток: 1 499,50 ₽", "Выдача: —"}) {
        EXPECT_TRUE(shows(text, part)) << part << "\n" << text;
    }
}

TEST(SlipHtmlTest, KioskOrderSlipListsItemsWithoutLineSums) {
    // The creation time is already in its printed form and appears unchanged.
    app::PrintedKioskOrder order{.number = "A-15",
                                 .status = "ready",
                                 .total = 450,
                                 .created_at = "21.08.2026 14:05",
                                 .note = "Без сахара",
                                 .items = {{"Капучино", 2, 150}, {"Круассан", 1, 150}}};
    std::string text = shown(app::build_kiosk_order_html(order, full_org()));
    for (const char* part :
         {"Заказ №A-15", "21.08.2026 14:05", "ready", "Капучино\n2\n150 ₽",
          "Круассан\n1\n150 ₽", "Итого: 450 ₽", "Примечание: Без сахара"}) {
        EXPECT_TRUE(shows(text, part)) << part << "\n" << text;
    }
    // Two cappuccinos at 150 would make 300, a number that occurs nowhere else in this order, so
    // finding it would mean that line sums are printed.
    EXPECT_FALSE(shows(text, "300 ₽"));
    // With no items a dash takes their place, while an empty note removes its line together with
    // the label.
    order.items = {};
    order.note = "";
    text = shown(app::build_kiosk_order_html(order, full_org()));
    EXPECT_TRUE(shows(text, "—"));
    EXPECT_FALSE(shows(text, "Примечание"));
}

}  // namespace
}  // namespace vendello::test
