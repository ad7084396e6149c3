// Shifts: one open at a time, totals computed from sales and returns, times and listing.
#include <gtest/gtest.h>

#include "backend/sales/return_service.h"
#include "backend/sales/sales_service.h"
#include "backend/sales/shift_service.h"
#include "backend/test_support.h"

using namespace vendello;
using namespace vendello::backend;

namespace {

class ShiftServiceTest : public test::ServiceTest {
protected:
    ShiftService& shifts() { return service().shifts(); }

    // A sale row of a shift, written directly: totals read only these columns.
    void sale_row(std::int64_t shift_id, double total, double profit, const std::string& payment,
                  const std::string& status,
                  const std::string& created_at = "2026-03-15 12:00:00") {
        service().core().db().run(
            "INSERT INTO sales (shift_id, total, profit, payment_type, status, created_at) "
            "VALUES (?, ?, ?, ?, ?, ?)",
            shift_id, total, profit, payment, status, created_at);
    }
};

}  // namespace

TEST_F(ShiftServiceTest, OpeningIsIdempotentAndClosingFreezesTheDuration) {
    EXPECT_EQ(shifts().current_shift(), std::nullopt);
    EXPECT_EQ(shifts().close_shift(), std::nullopt);

    const ShiftOut opened = shifts().open_shift("Мария");
    EXPECT_EQ(opened.opened_at, "2026-03-15 12:00:00");
    EXPECT_EQ(opened.closed_at, std::nullopt);
    EXPECT_EQ(opened.opened_by, "Мария");
    EXPECT_EQ(opened.status, "open");
    EXPECT_EQ(opened.duration_sec, 0);
    EXPECT_EQ(opened.sales_count, 0);

    clock().set_fixed_local("2026-03-15 13:30:05");
    EXPECT_EQ(shifts().open_shift().id, opened.id);
    EXPECT_EQ(shifts().current_shift()->duration_sec, 5405);  // grows while open

    const auto closed = shifts().close_shift();
    ASSERT_TRUE(closed);
    EXPECT_EQ(closed->id, opened.id);
    EXPECT_EQ(closed->status, "closed");
    EXPECT_EQ(closed->closed_at, "2026-03-15 13:30:05");
    clock().set_fixed_local("2026-03-16 09:00:00");
    EXPECT_EQ(shifts().get_shift(opened.id)->duration_sec, 5405);
    EXPECT_EQ(shifts().current_shift(), std::nullopt);

    const ShiftOut next = shifts().open_shift();
    EXPECT_NE(next.id, opened.id);
    EXPECT_EQ(next.opened_by, "Администратор");
    EXPECT_EQ(open_db().scalar_int("SELECT COUNT(*) FROM shifts WHERE status = 'open'"), 1);
}

TEST_F(ShiftServiceTest, TotalsSplitCashCreditAndReturnedSales) {
    const auto id = shifts().open_shift().id;
    sale_row(id, 1000, 400, "cash", "completed");
    sale_row(id, 500, 100, "credit", "credit");
    sale_row(id, 300, 90, "cash", "returned");
    sale_row(id, 200, 50, "cash", "credit");  // status "credit" counts as credit
    sale_row(id, 700, 70, "credit", "completed");
    service().core().db().run(
        "INSERT INTO shifts (opened_at, status) VALUES ('2026-03-14 08:00:00', 'closed')");
    sale_row(service().core().db().last_insert_id(), 9999, 999, "cash", "completed");

    const ShiftOut out = *shifts().current_shift();
    EXPECT_EQ(out.sales_count, 5);
    EXPECT_EQ(out.sales_total, 2400);
    EXPECT_EQ(out.cash_total, 1000);
    EXPECT_EQ(out.credit_total, 1400);
    EXPECT_EQ(out.profit, 620);
    EXPECT_EQ(out.returns_count, 0);
    EXPECT_EQ(out.returns_total, 0);
}

TEST_F(ShiftServiceTest, ReturnsCountInTheShiftOfTheirSale) {
    service().money().create_account({"Касса", "cash", 0});
    auto& db = service().core().db();
    db.run("INSERT INTO products (sku, name, sale_price, stock) VALUES ('K', 'Кабель', 100, 10)");
    const auto product = db.last_insert_id();
    clock().set_fixed_local("2026-03-14 10:00:00");
    const auto yesterday = shifts().open_shift().id;
    SaleCreate in;
    in.items = {{product, std::nullopt, 3}};
    in.shift_id = yesterday;
    const SaleOut sale = service().sales().create_sale(in);
    shifts().close_shift();

    clock().set_fixed_local("2026-03-15 10:00:00");
    const auto today = shifts().open_shift().id;
    service().returns().create_return(sale.id,
                                      {{{sale.items[0].id, 1.0}}, std::nullopt, std::nullopt});

    const auto old_shift = shifts().get_shift(yesterday);
    EXPECT_EQ(old_shift->returns_count, 1);
    EXPECT_EQ(old_shift->returns_total, 100);
    EXPECT_EQ(old_shift->sales_total, 300);
    ASSERT_EQ(old_shift->sales.size(), 1u);
    EXPECT_EQ(old_shift->sales[0].items[0].returned_qty, 1);
    const auto new_shift = shifts().get_shift(today);
    EXPECT_EQ(new_shift->returns_count, 0);
    EXPECT_TRUE(new_shift->sales.empty());
}

TEST_F(ShiftServiceTest, DetailListsTheShiftsSalesNewestFirst) {
    service().money().create_account({"Касса", "cash", 0});
    const auto id = shifts().open_shift().id;
    sale_row(id, 10, 1, "cash", "completed", "2026-03-15 09:00:00");
    sale_row(id, 20, 1, "cash", "completed", "2026-03-15T11:00:00");
    sale_row(id, 30, 1, "cash", "completed", "2026-03-15 09:00:00");
    const auto detail = shifts().get_shift(id);
    ASSERT_TRUE(detail);
    std::vector<double> totals;
    for (const auto& sale : detail->sales) {
        totals.push_back(sale.total);
    }
    EXPECT_EQ(totals, (std::vector<double>{20, 30, 10}));
    EXPECT_EQ(shifts().get_shift(id + 100), std::nullopt);
}

TEST_F(ShiftServiceTest, ListingLimitsAndStatusFilter) {
    auto& db = service().core().db();
    for (int i = 0; i < 510; ++i) {
        db.run("INSERT INTO shifts (opened_at, status) VALUES ('2026-03-01 08:00:00', 'closed')");
    }
    shifts().open_shift();
    EXPECT_EQ(shifts().list_shifts(0).size(), 100u);
    EXPECT_EQ(shifts().list_shifts(3).size(), 3u);
    EXPECT_EQ(shifts().list_shifts(9000).size(), 500u);
    EXPECT_EQ(shifts().list_shifts(-4).size(), 1u);
    EXPECT_EQ(shifts().list_shifts(100, "archived").size(), 100u);
    const auto open = shifts().list_shifts(100, "open");
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].status, "open");
    const auto closed = shifts().list_shifts(2, "closed");
    ASSERT_EQ(closed.size(), 2u);
    EXPECT_GT(closed[0].id, closed[1].id);
    EXPECT_EQ(closed[0].status, "closed");
}

TEST_F(ShiftServiceTest, StoredValuesFallBackWhenEmptyOrUnreadable) {
    auto& db = service().core().db();
    db.run(
        "INSERT INTO shifts (opened_at, closed_at, opened_by, status) "
        "VALUES ('вчера', '2026-03-15 10:00:00', '', 'closed')");
    const auto out = shifts().get_shift(db.last_insert_id());
    EXPECT_EQ(out->duration_sec, 0);
    EXPECT_EQ(out->opened_by, "Администратор");
    db.run(
        "INSERT INTO shifts (opened_at, closed_at, status) "
        "VALUES ('2026-03-15 10:00:00', '2026-03-15 09:00:00', 'closed')");
    EXPECT_EQ(shifts().get_shift(db.last_insert_id())->duration_sec, 0);  // never negative
}

TEST(ShiftTimeTest, ParsesTheStoredForms) {
    const auto base = parse_shift_time("2026-03-15 12:00:00");
    ASSERT_TRUE(base);
    struct Case {
        std::string text;
        std::optional<double> offset;  // seconds from base, or nothing
    };
    const std::vector<Case> cases = {
        {"2026-03-15T12:00:00", 0.0},
        {"  2026-03-15 12:00:00 ", 0.0},
        {"2026-03-15 12:00:07.5", 7.5},
        {"2026-03-15 12:00:00.123456", 0.123456},
        {"2026-03-15", -12 * 3600.0},
        {"2026-03-15 12:00", std::nullopt},
        {"2026-03-15 12:00:00.1234567", 0.123456},  // only the first 26 characters count
        {"2026-03-15 12:00:00.", std::nullopt},
        {"", std::nullopt},
        {"позавчера", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto parsed = parse_shift_time(c.text);
        if (c.offset) {
            ASSERT_TRUE(parsed) << c.text;
            EXPECT_NEAR(*parsed - *base, *c.offset, 1e-6) << c.text;
        } else {
            EXPECT_FALSE(parsed) << c.text;
        }
    }
}
