#include <gtest/gtest.h>

#include <QDateTime>
#include <QTextDocument>

#include "app/devices/print_documents.h"
#include "app/terminal/receipt.h"

namespace vendello::test {
namespace {

using namespace vendello::app;
using Json = nlohmann::json;

Product item(const char* id, double price) {
    Product p;
    p.id = id;
    p.name = id;
    p.price = price;
    return p;
}

TEST(ReceiptTest, TotalsNeverGoBelowZero) {
    struct Case {
        double discount;
        double received;
        double to_pay;
        double change;
    };
    // Goods: 2 × 150 + 99.5 = 399.5.
    const Case cases[] = {
        {0, 0, 399.5, 0},  {100, 500, 299.5, 200.5}, {-50, 399.5, 399.5, 0},
        {1000, 10, 0, 10}, {0, 300, 399.5, 0},
    };
    // With a discount of 100 and 500 received, 399.5 - 100 leaves 299.5 to pay and 200.5 in
    // change. A discount of -50 counts as none, one of 1000 stops at zero, and 300 received
    // against 399.5 gives no negative change.
    for (const Case& c : cases) {
        Receipt receipt;
        receipt.add(item("1", 150));
        receipt.add(item("1", 150));
        receipt.add(item("2", 99.5));
        receipt.discount = c.discount;
        receipt.received = c.received;
        EXPECT_DOUBLE_EQ(receipt.goods_total(), 399.5);
        EXPECT_DOUBLE_EQ(receipt.to_pay(), c.to_pay) << c.discount;
        EXPECT_DOUBLE_EQ(receipt.change(), c.change) << c.received;
    }
}

TEST(ReceiptTest, SameProductGrowsAndRemovingTakesTheWholeLine) {
    Receipt receipt;
    EXPECT_EQ(receipt.add(item("7", 10)), AddOutcome::added);
    EXPECT_EQ(receipt.add(item("7", 10)), AddOutcome::grown);
    EXPECT_EQ(receipt.add(item("7", 10)), AddOutcome::grown);
    EXPECT_EQ(receipt.add(item("dish:3", 250)), AddOutcome::added);
    ASSERT_EQ(receipt.items.size(), 2u);
    EXPECT_EQ(receipt.items[0].qty, 3);
    // The id prefix picks the JSON key and is cut off: "7" becomes product_id 7, "dish:3" becomes
    // dish_id 3, both as numbers.
    EXPECT_EQ(receipt.sale_items(),
              Json::parse(R"([{"product_id":7,"qty":3},{"dish_id":3,"qty":1}])"));
    receipt.remove("7");
    ASSERT_EQ(receipt.items.size(), 1u);
    EXPECT_EQ(receipt.items[0].product.id, "dish:3");
    receipt.discount = 5;
    receipt.received = 300;
    receipt.clear();
    EXPECT_TRUE(receipt.empty());
    EXPECT_DOUBLE_EQ(receipt.discount, 0);
    EXPECT_DOUBLE_EQ(receipt.received, 0);
}

TEST(ReceiptTest, TasksAndGoodsNeverShareAReceipt) {
    struct Case {
        std::vector<const char*> before;
        const char* added;
        AddOutcome outcome;
        // Null marks the cases where the product is accepted.
        const char* text;
    };
    const Case cases[] = {
        {{"1"},
         "task:5",
         AddOutcome::task_with_goods,
         "Нельзя смешивать задачи с товарами в одном чеке.\nОформите продажу задач отдельно."},
        {{"task:5"},
         "dish:2",
         AddOutcome::goods_with_task,
         "В чеке уже есть задача. Оформите её продажу отдельно от товаров."},
        {{"task:5"},
         "1",
         AddOutcome::goods_with_task,
         "В чеке уже есть задача. Оформите её продажу отдельно от товаров."},
        {{"task:5"}, "task:5", AddOutcome::task_already_there, "Эта задача уже в чеке."},
        {{"task:5"}, "task:6", AddOutcome::added, nullptr},
        {{"dish:2"}, "1", AddOutcome::added, nullptr},
    };
    for (const Case& c : cases) {
        Receipt receipt;
        for (const char* id : c.before) {
            receipt.add(item(id, 10));
        }
        // Counted before the last add, so a refusal is shown to leave the lines alone. An accepted
        // case must use an id not yet on the receipt, as a repeated one would grow its line
        // instead of adding one.
        const std::size_t lines = receipt.items.size();
        const AddOutcome outcome = receipt.add(item(c.added, 10));
        EXPECT_EQ(outcome, c.outcome) << c.added;
        const auto text = add_refusal_text(outcome);
        if (c.text) {
            ASSERT_TRUE(text.has_value());
            EXPECT_EQ(*text, QString::fromUtf8(c.text));
            EXPECT_EQ(receipt.items.size(), lines);
        } else {
            EXPECT_FALSE(text.has_value());
            EXPECT_EQ(receipt.items.size(), lines + 1);
        }
    }
    Receipt tasks;
    tasks.add(item("task:1", 10));
    tasks.add(item("task:2", 10));
    EXPECT_TRUE(tasks.only_tasks());
    // An empty receipt does not count as a receipt of tasks.
    EXPECT_FALSE(Receipt{}.only_tasks());
}

// What a printed document shows, as Qt lays it out.
std::string shown(const QString& html) {
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText().toStdString();
}

bool shows(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A draft of the open cart prints what the cashier sees: the lines at their prices, the
// discount, and the amount to pay as the total.
TEST(ReceiptTest, ADraftOfTheCartPrintsWhatIsToPay) {
    Receipt cart;
    Product tea;
    tea.id = "1";
    tea.name = "Чай";
    tea.price = 120;
    cart.add(tea);
    cart.add(tea);
    cart.discount = 40;
    const PrintedSale draft = sale_from_receipt(cart, "credit");
    EXPECT_EQ(draft.id, 0);
    EXPECT_DOUBLE_EQ(draft.total, 200);
    EXPECT_DOUBLE_EQ(draft.discount, 40);
    EXPECT_EQ(draft.payment_type, "credit");
    EXPECT_EQ(draft.status, "draft");
    EXPECT_TRUE(QDateTime::fromString(draft.created_at, "yyyy-MM-dd HH:mm:ss").isValid())
        << draft.created_at.toStdString();
    ASSERT_EQ(draft.items.size(), 1u);
    EXPECT_EQ(draft.items[0].name, "Чай");
    EXPECT_DOUBLE_EQ(draft.items[0].qty, 2);
    EXPECT_DOUBLE_EQ(draft.items[0].price, 120);
    const OrgRequisites org{.legal_name = "ИП Смирнова А. В.", .cashier = "Анна"};
    const std::string text = shown(build_receipt_html(draft, org));
    for (const char* part :
         {"Чек (черновик)", "Чай\n2\n120 ₽\n240 ₽", "ИТОГО\n200 ₽"}) {
        EXPECT_TRUE(shows(text, part)) << part << "\n" << text;
    }
}

TEST(ReceiptTest, SaleChannelNamesTheAccount) {
    EXPECT_EQ(sale_channel(""), "Касса");
    EXPECT_EQ(sale_channel("Наличные"), "Касса · Наличные");
    EXPECT_EQ(sale_channel("Касса"), "Касса");
}

}  // namespace
}  // namespace vendello::test
