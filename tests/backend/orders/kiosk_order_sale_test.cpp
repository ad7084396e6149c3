// Placing kiosk orders: the sale made in the order's own operation, stock and money, numbering,
// and no half order when the sale is refused.
#include <gtest/gtest.h>

#include "backend/orders/kiosk_service.h"
#include "backend/sales/shift_service.h"
#include "backend/task_kiosk_fixtures.h"
#include "backend/test_support.h"

using namespace vendello;
using namespace vendello::backend;

namespace {

class KioskOrderSaleTest : public test::ServiceTest {
protected:
    KioskOrderSaleTest() {
        m_coffee = test::add_product(db(), "Кофе", "шт", 40, 150, 10);
        m_cookie = test::add_product(db(), "Печенье", "", 10, 40, 5);
    }
    KioskService& kiosk() { return service().kiosk(); }
    Database& db() { return service().core().db(); }

    KioskOrderOut place(const std::vector<std::pair<std::int64_t, double>>& lines,
                        std::optional<std::string> note = std::nullopt) {
        KioskOrderCreate in;
        for (const auto& [product_id, qty] : lines) {
            in.items.push_back({product_id, qty});
        }
        in.note = std::move(note);
        return kiosk().create_kiosk_order(in);
    }
    double stock(std::int64_t product_id) {
        return db().scalar_real("SELECT stock FROM products WHERE id = ?", product_id).value();
    }
    double balance(std::int64_t account_id) {
        return db().scalar_real("SELECT balance FROM accounts WHERE id = ?", account_id).value();
    }

    std::int64_t m_coffee = 0;
    std::int64_t m_cookie = 0;
};

TEST_F(KioskOrderSaleTest, OrderIsPaidBySaleAndTakesStock) {
    const auto cash = test::add_account(db(), "Касса", 0);
    const KioskOrderOut order = place({{m_coffee, 2}, {m_cookie, 3}}, " у окна ");

    EXPECT_EQ(order.number, 1000);
    EXPECT_EQ(order.status, "new");
    EXPECT_EQ(order.status_label, "Новый");
    EXPECT_DOUBLE_EQ(order.total, 420);
    EXPECT_EQ(order.note, "у окна");
    EXPECT_EQ(order.items_summary, "Кофе × 2, Печенье × 3");
    ASSERT_EQ(order.items.size(), 2u);
    EXPECT_EQ(order.items[0].product_id, m_coffee);
    EXPECT_DOUBLE_EQ(order.items[0].price, 150);
    EXPECT_DOUBLE_EQ(order.items[1].line_total, 120);
    ASSERT_TRUE(order.sale_id.has_value());

    EXPECT_DOUBLE_EQ(stock(m_coffee), 8);
    EXPECT_DOUBLE_EQ(stock(m_cookie), 2);
    EXPECT_DOUBLE_EQ(balance(cash), 420);
    EXPECT_EQ(db().scalar_text("SELECT channel FROM sales WHERE id = ?", *order.sale_id),
              "Киоск · Касса");
    EXPECT_EQ(db().scalar_int("SELECT account_id FROM sales WHERE id = ?", *order.sale_id), cash);
}

TEST_F(KioskOrderSaleTest, AccountChannelAndShiftReachTheSale) {
    const auto bank = test::add_account(db(), "Банк", 0, "bank");
    const auto cash = test::add_account(db(), "Касса", 0);
    const auto shift = service().shifts().open_shift().id;
    struct Case {
        std::optional<std::int64_t> account;
        std::optional<std::string> channel;
        std::optional<std::int64_t> shift;
        std::int64_t sale_account;
        std::string sale_channel;
    };
    const Case cases[] = {
        // Without an account the sale takes the first active cash account.
        {std::nullopt, std::nullopt, std::nullopt, cash, "Киоск · Касса"},
        {bank, std::nullopt, std::nullopt, bank, "Киоск · Банк"},
        {cash, "  ", std::nullopt, cash, "Киоск · Касса"},
        {bank, " Зал ", shift, bank, "Зал · Банк"},
        {std::nullopt, "Касса у окна", shift, cash, "Касса у окна"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel.value_or("<none>") + " / " + std::to_string(c.account.value_or(0)));
        KioskOrderCreate in;
        in.items = {{m_coffee, 1}};
        in.account_id = c.account;
        in.channel = c.channel;
        in.shift_id = c.shift;
        const KioskOrderOut order = kiosk().create_kiosk_order(in);
        ASSERT_TRUE(order.sale_id);
        auto sale = db().query("SELECT account_id, channel, shift_id FROM sales WHERE id = ?",
                               *order.sale_id);
        ASSERT_TRUE(sale.step());
        EXPECT_EQ(sale.opt_int64(0), c.sale_account);
        EXPECT_EQ(sale.text(1), c.sale_channel);
        EXPECT_EQ(sale.opt_int64(2), c.shift);
    }
}

TEST_F(KioskOrderSaleTest, NumbersStartAt1000AndOnlyTheHighestIsReused) {
    test::add_account(db(), "Касса", 0);
    std::vector<KioskOrderOut> orders;
    for (int i = 0; i < 5; ++i) {
        orders.push_back(place({{m_coffee, 1}}));
        EXPECT_EQ(orders.back().number, 1000 + i);
    }
    ASSERT_TRUE(kiosk().delete_kiosk_order(orders[4].id));
    EXPECT_EQ(place({{m_coffee, 1}}).number, 1004);
    ASSERT_TRUE(kiosk().delete_kiosk_order(orders[1].id));
    EXPECT_EQ(place({{m_coffee, 1}}).number, 1005);
    // Deleting orders does not give their goods back: the sales stay.
    EXPECT_DOUBLE_EQ(stock(m_coffee), 3);
    EXPECT_EQ(test::count_rows(db(), "sales"), 7);
}

TEST_F(KioskOrderSaleTest, ARefusedSaleLeavesNoOrderAndNoSale) {
    const auto cash = test::add_account(db(), "Касса", 10);
    struct Case {
        std::vector<std::pair<std::int64_t, double>> lines;
        std::string message;
    };
    const Case cases[] = {
        {{{m_coffee, 1}, {m_cookie, 6}},
         "Недостаточно «Печенье» на складе. Доступно: 5 шт, нужно: 6 шт"},
        {{{m_coffee, 1}, {999, 1}}, "Товар 999 не найден"},
        {{{m_coffee, 0}}, "Количество должно быть больше нуля"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(test::rule_message([&] { place(c.lines); }), c.message);
    }
    for (const char* table :
         {"sales", "sale_items", "kiosk_orders", "kiosk_order_items", "operations"}) {
        EXPECT_EQ(test::count_rows(db(), table), 0) << table;
    }
    EXPECT_DOUBLE_EQ(stock(m_coffee), 10);
    EXPECT_DOUBLE_EQ(stock(m_cookie), 5);
    EXPECT_DOUBLE_EQ(balance(cash), 10);
    // The next order still starts the numbering.
    EXPECT_EQ(place({{m_coffee, 1}}).number, 1000);
}

TEST_F(KioskOrderSaleTest, WithoutAnActiveAccountNothingIsWritten) {
    EXPECT_EQ(test::rule_message([&] {
                  place({{m_coffee, 1}});
              }),
              "Нет активного счёта. Создайте счёт во вкладке «Баланс».");
    EXPECT_EQ(test::count_rows(db(), "kiosk_orders"), 0);
    EXPECT_DOUBLE_EQ(stock(m_coffee), 10);
}

}  // namespace
