// Kiosk orders as stored: their output, status changes, listing and deletion.
#include <gtest/gtest.h>

#include "backend/orders/kiosk_service.h"
#include "backend/task_kiosk_fixtures.h"
#include "backend/test_support.h"

using namespace vendello;
using namespace vendello::backend;

namespace {

class KioskOrderTest : public test::ServiceTest {
protected:
    KioskService& kiosk() { return service().kiosk(); }
    Database& db() { return service().core().db(); }

    struct Line {
        std::string name;
        double qty;
        double price;
    };
    std::int64_t add_order(std::int64_t number, const std::string& status,
                           const std::string& created_at, const std::vector<Line>& lines) {
        db().run(
            "INSERT INTO kiosk_orders (number, status, total, created_at, updated_at) "
            "VALUES (?, ?, 0, ?, ?)",
            number, status, created_at, created_at);
        const std::int64_t id = db().last_insert_id();
        for (const Line& line : lines) {
            db().run(
                "INSERT INTO kiosk_order_items (order_id, name, qty, price) VALUES (?, ?, ?, ?)",
                id, line.name, line.qty, line.price);
        }
        return id;
    }
    std::string stored_status(std::int64_t id) {
        return db().scalar_text("SELECT status FROM kiosk_orders WHERE id = ?", id).value_or("");
    }
};

TEST_F(KioskOrderTest, OutputHasLineTotalsLabelAndSummaryOfFirstFourItems) {
    const auto id = add_order(1000, "new", "2026-03-15 09:00:00",
                              {{"Капучино", 2, 150},
                               {"Круассан", 0.5, 90},
                               {"Сок", 1, 120},
                               {"Вода", 3, 50},
                               {"Печенье", 1, 40}});
    const KioskOrderOut order = kiosk().get_kiosk_order(id).value();
    EXPECT_EQ(order.number, 1000);
    EXPECT_EQ(order.status_label, "Новый");
    ASSERT_EQ(order.items.size(), 5u);
    EXPECT_EQ(order.items[0].name, "Капучино");
    EXPECT_DOUBLE_EQ(order.items[0].line_total, 300);
    EXPECT_DOUBLE_EQ(order.items[1].line_total, 45);
    EXPECT_EQ(order.items_summary, "Капучино × 2, Круассан × 0.5, Сок × 1, Вода × 3…");

    const auto four = add_order(1001, "new", "2026-03-15 09:00:00",
                                {{"A", 1, 1}, {"B", 1, 1}, {"C", 1, 1}, {"D", 1.25, 1}});
    EXPECT_EQ(kiosk().get_kiosk_order(four)->items_summary, "A × 1, B × 1, C × 1, D × 1.25");
    EXPECT_FALSE(kiosk().get_kiosk_order(four + 1).has_value());
}

TEST_F(KioskOrderTest, StatusChangesAcceptAnyKnownStatusInAnyOrder) {
    const auto id = add_order(1000, "new", "2026-03-15 09:00:00", {{"Чай", 1, 60}});
    struct Step {
        std::string sent, stored, label;
    };
    const Step steps[] = {
        {" READY ", "ready", "Готов"},
        {"done", "done", "Выдан"},
        {"new", "new", "Новый"},
        {"Accepted", "accepted", "Принят"},
        {"cancelled", "cancelled", "Отменён"},
    };
    for (const Step& step : steps) {
        const KioskOrderOut out = kiosk().update_kiosk_order_status(id, step.sent);
        EXPECT_EQ(out.status, step.stored);
        EXPECT_EQ(out.status_label, step.label);
    }
}

TEST_F(KioskOrderTest, StatusRefusalsChangeNothing) {
    const auto id = add_order(1000, "accepted", "2026-03-15 09:00:00", {{"Чай", 1, 60}});
    struct Case {
        std::int64_t order_id;
        std::string status, message;
    };
    const Case cases[] = {
        {id, "cooking", "Некорректный статус заказа"},
        {id, "Готов", "Некорректный статус заказа"},
        {id, "", "Некорректный статус заказа"},
        {id + 1, "ready", "Заказ не найден"},
        // An unknown status is refused before the order is looked up.
        {id + 1, "cooking", "Некорректный статус заказа"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(
            test::rule_message([&] { kiosk().update_kiosk_order_status(c.order_id, c.status); }),
            c.message);
    }
    EXPECT_EQ(stored_status(id), "accepted");
}

TEST_F(KioskOrderTest, ListsNewestFirstAndFiltersByStatus) {
    const auto old_ready = add_order(1000, "ready", "2026-03-14 18:00:00", {});
    const auto new_a = add_order(1001, "new", "2026-03-15 09:00:00", {});
    const auto new_b = add_order(1002, "ready", "2026-03-15 09:00:00", {});

    auto ids = [](const std::vector<KioskOrderOut>& list) {
        std::vector<std::int64_t> out;
        for (const auto& o : list) {
            out.push_back(o.id);
        }
        return out;
    };
    const std::vector<std::int64_t> every{new_b, new_a, old_ready};
    EXPECT_EQ(ids(kiosk().list_kiosk_orders({})), every);
    EXPECT_EQ(ids(kiosk().list_kiosk_orders({.status = "all"})), every);
    EXPECT_EQ(ids(kiosk().list_kiosk_orders({.status = "ready"})),
              (std::vector<std::int64_t>{new_b, old_ready}));
    EXPECT_TRUE(kiosk().list_kiosk_orders({.status = "done"}).empty());
}

TEST_F(KioskOrderTest, DeletionRemovesItemsButLeavesTheSale) {
    db().run("INSERT INTO sales (total, created_at) VALUES (60, '2026-03-15 09:00:00')");
    const std::int64_t sale_id = db().last_insert_id();
    const auto id = add_order(1000, "new", "2026-03-15 09:00:00", {{"Чай", 1, 60}});
    db().run("UPDATE kiosk_orders SET sale_id = ? WHERE id = ?", sale_id, id);

    EXPECT_TRUE(kiosk().delete_kiosk_order(id));
    EXPECT_FALSE(kiosk().delete_kiosk_order(id));
    EXPECT_EQ(test::count_rows(db(), "kiosk_order_items"), 0);
    EXPECT_EQ(test::count_rows(db(), "sales"), 1);
}

TEST_F(KioskOrderTest, AnOrderWithoutItemsIsRefusedBeforeAnySale) {
    EXPECT_EQ(test::rule_message([&] { kiosk().create_kiosk_order(KioskOrderCreate{}); }),
              "Добавьте товары в заказ");
    EXPECT_EQ(test::count_rows(db(), "sales"), 0);
    EXPECT_EQ(test::count_rows(db(), "kiosk_orders"), 0);
}

}  // namespace
