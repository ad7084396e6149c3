// A sale that a workstation kept while the main PC was unreachable: booked on the moment it was
// made, in the shift still open, stored once.
#include <gtest/gtest.h>

#include "backend/sales/sale_period.h"
#include "backend/sales/sales_service.h"
#include "backend/test_support.h"

using namespace vendello;
using namespace vendello::backend;

namespace {

class OfflineSaleTest : public test::ServiceTest {
protected:
    void SetUp() override {
        auto& db = service().core().db();
        db.run(
            "INSERT INTO products (sku, name, purchase_price, sale_price, stock, unit) "
            "VALUES ('MILK', 'Молоко', 60, 100, 10, 'шт')");
        m_product = db.last_insert_id();
        m_account = service().money().create_account({"Касса", "cash", 0}).id;
    }
    SaleCreate kept_sale(const std::string& request_id, const std::string& made_at) {
        SaleCreate in;
        in.items = {SaleItemIn{.product_id = m_product, .qty = 2}};
        in.account_id = m_account;
        in.request_id = request_id;
        in.made_at = made_at;
        return in;
    }
    SaleSummaryOut day(const std::string& date) {
        return service().sales().summarize_sales(parse_sale_period(date, date));
    }
    std::int64_t count(const std::string& table) {
        return open_db().scalar_int("SELECT COUNT(*) FROM " + table).value();
    }

    std::int64_t m_product = 0;
    std::int64_t m_account = 0;
};

TEST_F(OfflineSaleTest, AKeptSaleCountsOnTheDayItWasMadeAndIsStoredOnce) {
    clock().set_fixed_local("2027-01-03 00:10:00");
    const SaleOut sale =
        service().sales().create_sale(kept_sale("till-2:42", "2027-01-02 23:50:00"));
    EXPECT_EQ(sale.made_at, "2027-01-02 23:50:00");
    EXPECT_EQ(sale.created_at, "2027-01-03 00:10:00");
    EXPECT_EQ(day("2027-01-02").count, 1);
    EXPECT_DOUBLE_EQ(day("2027-01-02").revenue, 200);
    EXPECT_EQ(day("2027-01-03").count, 0);
    // The money moved on the same day as the sale, so the journal agrees with the report.
    EXPECT_EQ(open_db().scalar_text("SELECT created_at FROM operations ORDER BY id DESC LIMIT 1"),
              "2027-01-02 23:50:00");

    // The answer was lost and the workstation sends it again.
    bool repeated = false;
    const SaleOut again =
        service().sales().create_sale(kept_sale("till-2:42", "2027-01-02 23:50:00"), &repeated);
    EXPECT_TRUE(repeated);
    EXPECT_EQ(again.id, sale.id);
    EXPECT_EQ(count("sales"), 1);
    EXPECT_EQ(open_db().scalar_real("SELECT stock FROM products WHERE id = ?", m_product), 8);
}

TEST_F(OfflineSaleTest, TheMomentIsCheckedAgainstThisClock) {
    clock().set_fixed_local("2027-01-03 12:00:00");
    struct Case {
        const char* made_at;
        const char* booked;  // nullptr: refused
    };
    const Case cases[] = {
        {"2027-01-03T11:59:00", "2027-01-03 11:59:00"},
        // The workstation's clock runs ahead: the sale is booked now, never in the future.
        {"2027-01-03 12:30:00", "2027-01-03 12:00:00"},
        {"2026-12-27 12:00:00", "2026-12-27 12:00:00"},
        {"2026-12-27 11:59:59", nullptr},
        {"вчера", nullptr},
        {"2027-01-03", nullptr},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.made_at);
        const SaleCreate in = kept_sale("k" + std::to_string(++n), c.made_at);
        if (c.booked) {
            EXPECT_EQ(service().sales().create_sale(in).made_at, c.booked);
        } else {
            const std::int64_t before = count("sales");
            EXPECT_THROW(service().sales().create_sale(in), RuleError);
            EXPECT_EQ(count("sales"), before);
        }
    }
}

TEST_F(OfflineSaleTest, AKeptSaleGoesToTheShiftStillOpen) {
    clock().set_fixed_local("2027-01-03 12:00:00");
    ShiftService& shifts = service().shifts();
    const std::int64_t morning = shifts.open_shift().id;
    shifts.close_shift();
    // No shift open when it arrives: the sale stands outside any shift.
    SaleCreate in = kept_sale("a", "2027-01-03 11:00:00");
    in.shift_id = morning;
    EXPECT_EQ(open_db().scalar_int("SELECT shift_id FROM sales WHERE id = ?",
                                   service().sales().create_sale(in).id),
              std::nullopt);

    const std::int64_t evening = shifts.open_shift().id;
    in = kept_sale("b", "2027-01-03 11:30:00");
    in.shift_id = morning;
    EXPECT_EQ(open_db().scalar_int("SELECT shift_id FROM sales WHERE id = ?",
                                   service().sales().create_sale(in).id),
              evening);
    in = kept_sale("c", "2027-01-03 11:40:00");
    in.shift_id = evening;
    EXPECT_EQ(open_db().scalar_int("SELECT shift_id FROM sales WHERE id = ?",
                                   service().sales().create_sale(in).id),
              evening);
}

}  // namespace
