// Cancelling and deleting an order whose sale stands: with a refund the sale is returned in full
// (money to its account, goods to stock) in the same step; without one both stay booked.
#include <gtest/gtest.h>

#include "backend/orders/kiosk_service.h"
#include "backend/sales/return_service.h"
#include "backend/task_kiosk_fixtures.h"
#include "backend/test_support.h"

using namespace vendello;
using namespace vendello::backend;

namespace {

class KioskOrderRefundTest : public test::ServiceTest {
protected:
    KioskOrderRefundTest() {
        m_cash = test::add_account(db(), "Касса", 1000);
        m_coffee = test::add_product(db(), "Кофе", "шт", 40, 150, 10);
        m_cookie = test::add_product(db(), "Печенье", "", 10, 40, 5);
    }
    KioskService& kiosk() { return service().kiosk(); }
    Database& db() { return service().core().db(); }

    KioskOrderOut place() {
        KioskOrderCreate in;
        in.items = {{m_coffee, 2}, {m_cookie, 3}};
        return kiosk().create_kiosk_order(in);
    }
    double stock(std::int64_t id) {
        return db().scalar_real("SELECT stock FROM products WHERE id = ?", id).value();
    }
    double balance() {
        return db().scalar_real("SELECT balance FROM accounts WHERE id = ?", m_cash).value();
    }

    std::int64_t m_cash = 0;
    std::int64_t m_coffee = 0;
    std::int64_t m_cookie = 0;
};

TEST_F(KioskOrderRefundTest, CancelOrDeleteWithOrWithoutRefund) {
    struct Case {
        const char* name;
        bool remove;
        bool refund;
    };
    const Case cases[] = {
        {"cancel, refund", false, true},
        {"cancel only", false, false},
        {"delete, refund", true, true},
        {"delete only", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double balance_before = balance();
        const double coffee_before = stock(m_coffee);
        const KioskOrderOut order = place();
        EXPECT_TRUE(order.refundable);
        EXPECT_DOUBLE_EQ(balance(), balance_before + 420);
        if (c.remove) {
            EXPECT_TRUE(kiosk().delete_kiosk_order(order.id, c.refund));
        } else {
            const KioskOrderOut cancelled =
                kiosk().update_kiosk_order_status(order.id, "cancelled", c.refund);
            EXPECT_EQ(cancelled.status, "cancelled");
            EXPECT_EQ(cancelled.refundable, !c.refund);
        }
        const auto sale_status =
            db().scalar_text("SELECT status FROM sales WHERE id = ?", *order.sale_id);
        if (c.refund) {
            EXPECT_DOUBLE_EQ(balance(), balance_before);
            EXPECT_DOUBLE_EQ(stock(m_coffee), coffee_before);
            EXPECT_EQ(sale_status, "returned");
            EXPECT_EQ(
                db().scalar_real("SELECT amount FROM returns WHERE sale_id = ?", *order.sale_id),
                420);
        } else {
            EXPECT_DOUBLE_EQ(balance(), balance_before + 420);
            EXPECT_DOUBLE_EQ(stock(m_coffee), coffee_before - 2);
            EXPECT_EQ(sale_status, "completed");
        }
        // Put the stock back for the next case.
        db().run("UPDATE products SET stock = 10 WHERE id = ?", m_coffee);
        db().run("UPDATE products SET stock = 5 WHERE id = ?", m_cookie);
    }
}

TEST_F(KioskOrderRefundTest, RefundTakesOnlyWhatIsLeftAndNeverTwice) {
    const KioskOrderOut order = place();
    // One coffee already returned at the till.
    const auto line = db().scalar_int(
        "SELECT id FROM sale_items WHERE sale_id = ? AND product_id = ?", *order.sale_id, m_coffee);
    service().returns().create_return(*order.sale_id, {.items = {{*line, 1.0}}});
    EXPECT_DOUBLE_EQ(balance(), 1000 + 420 - 150);

    kiosk().update_kiosk_order_status(order.id, "cancelled", true);
    EXPECT_DOUBLE_EQ(balance(), 1000);
    EXPECT_DOUBLE_EQ(stock(m_coffee), 10);
    EXPECT_DOUBLE_EQ(stock(m_cookie), 5);

    // Already returned: a second cancel with a refund moves nothing.
    const KioskOrderOut again = kiosk().update_kiosk_order_status(order.id, "cancelled", true);
    EXPECT_FALSE(again.refundable);
    EXPECT_DOUBLE_EQ(balance(), 1000);
    EXPECT_EQ(test::count_rows(db(), "returns"), 2);
}

TEST_F(KioskOrderRefundTest, RefundIsRefusedWithAnotherStatusAndRollsBackWhole) {
    const KioskOrderOut order = place();
    EXPECT_EQ(
        test::rule_message([&] { kiosk().update_kiosk_order_status(order.id, "done", true); }),
        "Вернуть деньги можно только при отмене заказа");
    // The money cannot go back to a retired account: the order stays as it was.
    db().run("UPDATE accounts SET is_active = 0 WHERE id = ?", m_cash);
    EXPECT_EQ(
        test::rule_message([&] { kiosk().update_kiosk_order_status(order.id, "cancelled", true); }),
        "Выбранный счёт не найден или неактивен");
    EXPECT_EQ(kiosk().get_kiosk_order(order.id)->status, "new");
    EXPECT_EQ(test::count_rows(db(), "returns"), 0);
    EXPECT_FALSE(test::rule_message([&] { kiosk().delete_kiosk_order(order.id, true); }).empty());
    EXPECT_TRUE(kiosk().get_kiosk_order(order.id).has_value());
}

}  // namespace
