// An order placed once however often its request is sent, and no sale left behind when the
// order itself cannot be written.
#include <gtest/gtest.h>

#include "backend/orders/kiosk_service.h"
#include "backend/sales/sales_service.h"
#include "backend/task_kiosk_fixtures.h"
#include "backend/test_support.h"

using namespace vendello;
using namespace vendello::backend;

namespace {

class KioskOrderRequestTest : public test::ServiceTest {
protected:
    KioskOrderRequestTest() {
        m_cash = test::add_account(db(), "Касса", 100);
        m_coffee = test::add_product(db(), "Кофе", "шт", 40, 150, 10);
    }
    KioskService& kiosk() { return service().kiosk(); }
    Database& db() { return service().core().db(); }
    KioskOrderCreate order_of(double qty, std::optional<std::string> request_id) {
        KioskOrderCreate in;
        in.items = {{m_coffee, qty}};
        in.note = "у окна";
        in.request_id = std::move(request_id);
        return in;
    }
    double stock() {
        return db().scalar_real("SELECT stock FROM products WHERE id = ?", m_coffee).value();
    }
    double balance() {
        return db().scalar_real("SELECT balance FROM accounts WHERE id = ?", m_cash).value();
    }

    std::int64_t m_cash = 0;
    std::int64_t m_coffee = 0;
};

TEST_F(KioskOrderRequestTest, ResentOrderIsStoredOnce) {
    const KioskOrderOut first = kiosk().create_kiosk_order(order_of(2, "kiosk-1:a"));
    const KioskOrderOut again = kiosk().create_kiosk_order(order_of(2, "kiosk-1:a"));
    EXPECT_EQ(again.id, first.id);
    EXPECT_EQ(again.number, first.number);
    EXPECT_EQ(again.sale_id, first.sale_id);
    EXPECT_EQ(test::count_rows(db(), "kiosk_orders"), 1);
    EXPECT_EQ(test::count_rows(db(), "sales"), 1);
    EXPECT_DOUBLE_EQ(stock(), 8);
    EXPECT_DOUBLE_EQ(balance(), 400);

    // Without an id every request is an order of its own.
    kiosk().create_kiosk_order(order_of(1, std::nullopt));
    kiosk().create_kiosk_order(order_of(1, std::nullopt));
    EXPECT_EQ(test::count_rows(db(), "kiosk_orders"), 3);
}

TEST_F(KioskOrderRequestTest, SameIdWithAnotherRequestIsRefused) {
    kiosk().create_kiosk_order(order_of(2, "kiosk-1:b"));
    SaleCreate sale;
    sale.items = {{.product_id = m_coffee, .dish_id = {}, .qty = 2}};
    sale.request_id = "kiosk-1:b";
    const std::function<void()> other_requests[] = {
        [&] { kiosk().create_kiosk_order(order_of(3, "kiosk-1:b")); },
        // A till's sale under the order's id is another request too.
        [&] { service().sales().create_sale(sale); },
    };
    for (const auto& send : other_requests) {
        EXPECT_THROW(send(), ConflictError);
    }
    EXPECT_EQ(test::count_rows(db(), "sales"), 1);
    EXPECT_DOUBLE_EQ(stock(), 8);
}

TEST_F(KioskOrderRequestTest, FailedOrderWriteLeavesNoSale) {
    db().exec(
        "CREATE TRIGGER refuse_order BEFORE INSERT ON kiosk_orders "
        "BEGIN SELECT RAISE(ABORT, 'order refused'); END");
    EXPECT_ANY_THROW(kiosk().create_kiosk_order(order_of(2, "kiosk-1:c")));
    EXPECT_EQ(test::count_rows(db(), "sales"), 0);
    EXPECT_EQ(test::count_rows(db(), "sale_requests"), 0);
    EXPECT_EQ(test::count_rows(db(), "operations"), 0);
    EXPECT_DOUBLE_EQ(stock(), 10);
    EXPECT_DOUBLE_EQ(balance(), 100);

    // Once the order can be written, the retry under the same id places it.
    db().exec("DROP TRIGGER refuse_order");
    const KioskOrderOut order = kiosk().create_kiosk_order(order_of(2, "kiosk-1:c"));
    EXPECT_EQ(test::count_rows(db(), "sales"), 1);
    EXPECT_EQ(order.total, 300);
    EXPECT_DOUBLE_EQ(stock(), 8);
}

}  // namespace
