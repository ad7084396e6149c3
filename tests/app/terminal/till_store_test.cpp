/*
 * Checks how the till's receipts survive a save and a load, and how goods no longer on sale are
 * marked. The tests build a TillState from goods(), or write raw text to the till file, then run
 * save_till_state, load_till_state or mark_unavailable and inspect the result. The file at
 * till_state_path() is the state shared between writing and reading.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "app/app_test_support.h"
#include "app/terminal/till_store.h"

namespace vendello::test {
namespace {

using namespace vendello::app;

Product goods(const char* id, const char* name, double price) {
    Product p;
    p.id = id;
    p.name = QString::fromUtf8(name);
    p.price = price;
    p.unit = "кг";
    p.barcode = "4600000000011";
    return p;
}

class TillStoreTest : public AppTest {};

TEST_F(TillStoreTest, ReceiptsComeBackAfterARestart) {
    TillState state;
    state.current.add(goods("1", "Сыр «Российский»", 512.5));
    // Adding the same product again raises the quantity of its line, so the reloaded receipt has
    // one item with qty 2.
    state.current.add(goods("1", "Сыр «Российский»", 512.5));
    state.current.discount = 25;
    state.current.received = 1000;
    PausedReceipt aside;
    aside.receipt.add(goods("dish:4", "Борщ", 250));
    aside.paused_at = QDateTime(QDate(2026, 12, 15), QTime(18, 42, 5));
    state.paused.push_back(aside);
    save_till_state(state);

    const TillState back = load_till_state();
    ASSERT_EQ(back.current.items.size(), 1u);
    const CartItem& line = back.current.items[0];
    EXPECT_EQ(line.product.name, "Сыр «Российский»");
    EXPECT_EQ(line.product.unit, "кг");
    EXPECT_EQ(line.product.barcode, "4600000000011");
    EXPECT_DOUBLE_EQ(line.product.price, 512.5);
    EXPECT_EQ(line.qty, 2);
    EXPECT_DOUBLE_EQ(back.current.discount, 25);
    EXPECT_DOUBLE_EQ(back.current.received, 1000);
    ASSERT_EQ(back.paused.size(), 1u);
    EXPECT_EQ(back.paused[0].receipt.items[0].product.id, "dish:4");
    EXPECT_EQ(back.paused[0].paused_at, aside.paused_at);
    EXPECT_EQ(till_state_path().filename(), "till.json");
}

TEST_F(TillStoreTest, MissingOrDamagedFileGivesAnEmptyTill) {
    // This load stands for the missing file, so it has to come before the loop writes one.
    EXPECT_TRUE(load_till_state().current.empty());
    for (const char* text : {"", "{", "[]", R"({"current":{"items":[{"qty":2}, 5]},"paused":7})"}) {
        // The temporary stream closes at the end of the statement, so the text is written out
        // before the load below.
        std::ofstream(till_state_path()) << text;
        const TillState state = load_till_state();
        EXPECT_TRUE(state.current.empty()) << text;
        EXPECT_TRUE(state.paused.empty()) << text;
    }
}

TEST_F(TillStoreTest, RetiredGoodsAreMarkedJobsAndDishesAreNot) {
    TillState state;
    state.current.add(goods("1", "Чай", 100));
    state.current.add(goods("2", "Кофе", 200));
    PausedReceipt aside;
    aside.receipt.add(goods("dish:9", "Суп", 150));
    aside.receipt.add(goods("2", "Кофе", 200));
    state.paused.push_back(aside);

    // The list holds the goods still on offer, here just id 1. Id 2 is marked in both the current
    // and the paused receipt, while dish:9 is absent from the list too but stays unmarked.
    mark_unavailable(state, {goods("1", "Чай", 100)});
    EXPECT_FALSE(state.current.items[0].unavailable);
    EXPECT_TRUE(state.current.items[1].unavailable);
    EXPECT_TRUE(state.current.has_unavailable());
    EXPECT_FALSE(state.paused[0].receipt.items[0].unavailable);
    EXPECT_TRUE(state.paused[0].receipt.items[1].unavailable);
}

}  // namespace
}  // namespace vendello::test
