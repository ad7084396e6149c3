// The supply page's plain rules: reading stored dates, order sums, cards per row, what the order
// form refuses and sends, the details rows and the suppliers search.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/warehouse/supplier_rules.h"
#include "app/warehouse/supply_rules.h"

namespace vendello::test {
namespace {

using namespace vendello::app;

// The fallback handed to the rules as "now". It is fixed so that results can be compared exactly,
// and it differs from every stored date used below, so a fallback cannot pass for a parsed value.
const QDateTime kNow(QDate(2026, 3, 9), QTime(15, 42, 7));

// A bare date reads as midnight, and a fraction of a second is dropped: ".123456" still gives
// 08:05:09 exactly. The form with microseconds is 26 characters long, so a seventh digit is cut
// off and the rest still reads. Text after the time is not forgiven, and neither is a date with
// month 13: both give the fallback.
TEST(SupplyRulesTest, StoredDatesReadInEveryStoredFormAndUnreadableOnesAreNow) {
    struct Case {
        std::string stored;
        QDateTime expected;
    };
    const Case cases[] = {
        {"2025-11-02 08:05:09", QDateTime(QDate(2025, 11, 2), QTime(8, 5, 9))},
        {"2025-11-02T08:05:09", QDateTime(QDate(2025, 11, 2), QTime(8, 5, 9))},
        {"2025-11-02 08:05:09.123456", QDateTime(QDate(2025, 11, 2), QTime(8, 5, 9))},
        {"2025-11-02", QDateTime(QDate(2025, 11, 2), QTime(0, 0))},
        {"вчера", kNow},
        {"", kNow},
        {"2025-13-40 08:05:09", kNow},
        // Only the first 26 characters are read.
        {"2025-11-02 08:05:09.1234567", QDateTime(QDate(2025, 11, 2), QTime(8, 5, 9))},
        {"2025-11-02 08:05:09 утра", kNow},
    };
    for (const Case& c : cases) {
        // The stored text is printed on failure because all the cases share this one assertion.
        EXPECT_EQ(supply_moment(c.stored, kNow), c.expected) << c.stored;
    }
}

// A total of 0 counts as missing, so the second order falls back to 4 × 250 = 1000, while the
// first returns its stored 0.999.
TEST(SupplyRulesTest, SumIsTheTotalOrQuantityTimesPriceWhenTheTotalIsMissing) {
    backend::SupplyOut order;
    order.qty = 3;
    order.purchase_price = 0.333;
    order.total = 0.999;
    EXPECT_DOUBLE_EQ(supply_sum(order), 0.999);
    order.qty = 4;
    order.purchase_price = 250;
    order.total = 0;
    EXPECT_DOUBLE_EQ(supply_sum(order), 1000);
}

// A row of n cards has n - 1 gaps of 12, so one gap is added to the width before dividing by 252
// and rounding down. That is why 996 fits four cards and 990 only three. A known width gives at
// least one column: for 10 / 100 the page leaves 52, and (52 + 12) / 252 is 0, raised to 1. With
// no usable width at all the answer is 4.
TEST(SupplyRulesTest, CardColumnsFollowTheAvailableWidth) {
    struct Case {
        int viewport;
        int page;
        int columns;
    };
    const Case cases[] = {
        {990, 1100, 3},  // (990 + 12) / 252 = 3.98
        {996, 1100, 4},  // (996 + 12) / 252 = 4
        {240, 300, 1},
        {1511, 1600, 6},
        // The viewport narrower than a card: the page less its 48 px of margins.
        {100, 600, 2},
        {0, 30, 4},  // nothing known yet
        {0, 0, 4},
        {10, 100, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(supply_card_columns(c.viewport, c.page), c.columns)
            << c.viewport << " / " << c.page;
    }
}

// The draft is filled in one field at a time and each check relies on the previous steps. Only the
// first problem is reported, in the order name, category, account, and a name made of blanks
// counts as missing.
TEST(SupplyRulesTest, OrderFormRefusesWhatIsMissingInOrder) {
    SupplyDraft draft;
    draft.product_name = QStringLiteral("   ");
    draft.purchase_price = 10;
    EXPECT_EQ(supply_draft_problem(draft), QStringLiteral("Укажите название товара."));
    draft.product_name = QStringLiteral("Кабель");
    EXPECT_EQ(supply_draft_problem(draft), QStringLiteral("Выберите категорию склада."));
    draft.category_id = 4;
    EXPECT_EQ(supply_draft_problem(draft), QStringLiteral("Выберите счёт списания."));
    draft.purchase_price = 0;  // nothing to pay: no account needed
    EXPECT_FALSE(supply_draft_problem(draft).has_value());
    // With the price back, an account is needed again, so the pass below is due to the account and
    // not to a free order.
    draft.purchase_price = 10;
    draft.account_id = 2;
    EXPECT_FALSE(supply_draft_problem(draft).has_value());
}

// The whole object is compared, so supplier_id and account_id must be left out when not chosen: a
// null under either key would fail here. The name goes out trimmed, and the sale price of 0
// becomes the purchase price, 120.
TEST(SupplyRulesTest, PayloadSendsSalePriceZeroAsThePurchasePriceAndOnlyChosenIds) {
    SupplyDraft draft;
    draft.product_name = QStringLiteral("  Кабель USB  ");
    draft.category_id = 7;
    draft.qty = 2.5;
    draft.purchase_price = 120;
    draft.sale_price = 0;
    EXPECT_EQ(supply_payload(draft), (nlohmann::json{{"product_name", "Кабель USB"},
                                                     {"category_id", 7},
                                                     {"qty", 2.5},
                                                     {"purchase_price", 120.0},
                                                     {"sale_price", 120.0}}));
    draft.sale_price = 199;
    draft.supplier_id = 3;
    draft.account_id = 1;
    // A const json object does not add a missing key on lookup, so the keys read below have to be
    // there already.
    const nlohmann::json sent = supply_payload(draft);
    EXPECT_EQ(sent["sale_price"], 199.0);
    EXPECT_EQ(sent["supplier_id"], 3);
    EXPECT_EQ(sent["account_id"], 1);
}

TEST(SupplyRulesTest, DetailsRowsOfAPendingAndAnAcceptedOrder) {
    backend::SupplyOut order;
    order.product_name = "Кабель";
    order.category = "Провода";
    order.qty = 1.5;
    order.purchase_price = 1234.4;
    order.sale_price = 0;
    order.status = "pending";
    order.created_at = "2026-03-01T09:30:00";
    using Rows = std::vector<std::pair<QString, QString>>;
    const Rows pending = supply_details(order, kNow);
    EXPECT_EQ(pending[0].second, QStringLiteral("Ожидает"));
    EXPECT_EQ(pending[1].second, QStringLiteral("01.03.2026 09:30"));
    EXPECT_EQ(pending[2].second, QStringLiteral("Провода"));
    EXPECT_EQ(pending[3].second, QString());  // the dialog shows "—" for empty values
    EXPECT_EQ(pending[4].second, QStringLiteral("1.5 шт"));
    EXPECT_EQ(pending[5].second, QStringLiteral("1 234,40 ₽"));
    EXPECT_EQ(pending[6].second, QStringLiteral("—"));
    EXPECT_EQ(pending[7].second, QStringLiteral("1 851,60 ₽"));
    EXPECT_EQ(pending[8].second, QStringLiteral("—"));

    order.status = "accepted";
    order.sale_price = 1990;
    order.accepted_at = "2026-03-02 18:01:59";
    const Rows accepted = supply_details(order, kNow);
    EXPECT_EQ(accepted[0].second, QStringLiteral("Принят"));
    EXPECT_EQ(accepted[6].second, QStringLiteral("1 990 ₽"));
    EXPECT_EQ(accepted[8].second, QStringLiteral("02.03.2026 18:01"));
}

TEST(SupplyRulesTest, AcceptedTextNamesTheCategoryOrSaysCategory) {
    backend::SupplyOut order;
    order.category = "Провода";
    EXPECT_EQ(supply_accepted_text(order),
              QStringLiteral("Товар принят и добавлен на склад в категорию «Провода»."));
    // Without a category a plain word fills the same place between the quotes, so the sentence
    // keeps its form.
    order.category.reset();
    EXPECT_EQ(supply_accepted_text(order),
              QStringLiteral("Товар принят и добавлен на склад в категорию «категорию»."));
}

// The query is trimmed before the search: " по вт " matches inside "по ВТОРНИКАМ" only without its
// last blank. A query may run across two neighbouring texts, as "север иван" does, but it needs
// the joining blank, which "петров+7" lacks.
TEST(SupplierRulesTest, SearchLooksAtEveryTextIncludingTheNoteInAnyCase) {
    backend::SupplierOut supplier;
    supplier.name = "ООО Север";
    supplier.contact_name = "Иван Петров";
    supplier.phone = "+7 926 111";
    supplier.email = "sales@north.ru";
    supplier.note = "Привозит по ВТОРНИКАМ";
    struct Case {
        const char* query;
        bool matches;
    };
    const Case cases[] = {
        {"", true},          {"   ", true},        {"север", true},   {"ПЕТРОВ", true},
        {"926 1", true},     {"NORTH.RU", true},   {"вторник", true}, {" по вт ", true},
        {"юг", false},       {"север иван", true},  // the texts are joined by blanks
        {"петров+7", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(supplier_matches(supplier, QString::fromUtf8(c.query)), c.matches) << c.query;
    }
    // The word occurs only in the note, so without the note nothing is left to match.
    supplier.note.reset();
    EXPECT_FALSE(supplier_matches(supplier, QStringLiteral("вторник")));
}

// Missing and blank values look the same in a cell.
TEST(SupplierRulesTest, CellsQuestionAndPayload) {
    EXPECT_EQ(supplier_cell(std::nullopt), QStringLiteral("—"));
    EXPECT_EQ(supplier_cell(std::string("  ")), QStringLiteral("—"));
    EXPECT_EQ(supplier_cell(std::string("Иван")), QStringLiteral("Иван"));

    backend::SupplierOut supplier;
    supplier.id = 12;
    supplier.name = "Север";
    EXPECT_EQ(supplier_delete_question(supplier),
              QStringLiteral("Удалить «Север»?\nСвязанные поставки останутся без поставщика."));
    // A blank name would leave empty quotes in the question, so the id stands in for it.
    supplier.name = " ";
    EXPECT_EQ(supplier_delete_question(supplier),
              QStringLiteral("Удалить «#12»?\nСвязанные поставки останутся без поставщика."));

    // Every field is trimmed and sent, with an empty string where nothing was entered. This
    // differs from supply_payload, which leaves out ids that were not chosen.
    EXPECT_EQ(
        supplier_payload({QStringLiteral(" Север "), QStringLiteral(""), QStringLiteral(" +7 1 "),
                          QStringLiteral("  "), QStringLiteral("заметка ")}),
        (nlohmann::json{{"name", "Север"},
                        {"contact_name", ""},
                        {"phone", "+7 1"},
                        {"email", ""},
                        {"note", "заметка"}}));
}

}  // namespace
}  // namespace vendello::test
