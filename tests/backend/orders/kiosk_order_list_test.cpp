// The queue read in pages: several statuses at once, a search, a page size and a start, and the
// figures over every order; without those parameters every order as before.
#include <gtest/gtest.h>

#include "backend/orders/kiosk_service.h"
#include "backend/task_kiosk_fixtures.h"
#include "backend/test_support.h"

using namespace vendello;
using namespace vendello::backend;

namespace {

class KioskOrderListTest : public test::ServiceTest {
protected:
    KioskOrderListTest() {
        test::add_account(db(), "Касса", 0);
        const auto coffee = test::add_product(db(), "Кофе", "шт", 40, 150, 100);
        const auto tea = test::add_product(db(), "Чай %_", "шт", 10, 50, 100);
        // Placed in this order: ids 1..5, numbers 1000..1004.
        const struct {
            std::int64_t product;
            const char* status;
            const char* note;
        } orders[] = {
            {coffee, "new", nullptr}, {tea, "accepted", "Ёлка у окна"}, {coffee, "ready", nullptr},
            {tea, "done", nullptr},   {coffee, "new", nullptr},
        };
        for (const auto& o : orders) {
            KioskOrderCreate in;
            in.items = {{o.product, 1}};
            if (o.note) {
                in.note = o.note;
            }
            const auto placed = kiosk().create_kiosk_order(in);
            kiosk().update_kiosk_order_status(placed.id, o.status);
        }
        // The oldest order carries the newest moment: the full list goes by moments, pages by id.
        db().run("UPDATE kiosk_orders SET created_at = '2999-01-01 10:00:00' WHERE id = 1");
    }
    KioskService& kiosk() { return service().kiosk(); }
    Database& db() { return service().core().db(); }

    std::vector<std::int64_t> ids(const KioskOrderQuery& query) {
        std::vector<std::int64_t> out;
        for (const auto& order : kiosk().list_kiosk_orders(query)) {
            out.push_back(order.id);
        }
        return out;
    }
};

TEST_F(KioskOrderListTest, FiltersSearchAndPages) {
    struct Case {
        const char* name;
        KioskOrderQuery query;
        std::vector<std::int64_t> ids;
    };
    const Case cases[] = {
        {"everything, by moment", {}, {1, 5, 4, 3, 2}},
        {"all", {.status = "all"}, {1, 5, 4, 3, 2}},
        {"one status", {.status = "new"}, {1, 5}},
        {"several statuses", {.status = "new, accepted,ready", .limit = 10}, {5, 3, 2, 1}},
        {"all among others", {.status = "new,all", .limit = 10}, {5, 4, 3, 2, 1}},
        {"a page", {.limit = 2}, {5, 4}},
        {"the next page", {.limit = 2, .before_id = 4}, {3, 2}},
        {"the last page", {.limit = 2, .before_id = 2}, {1}},
        {"by number", {.q = "1003"}, {4}},
        {"by item, any case", {.q = " кОФе "}, {1, 5, 3}},
        {"by note, Ё folded", {.q = "ёлка"}, {2}},
        {"wildcards are plain", {.q = "%_"}, {4, 2}},
        {"status and search", {.status = "new", .q = "кофе", .limit = 1}, {5}},
        {"nothing found", {.q = "пицца"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ids(c.query), c.ids);
    }
}

TEST_F(KioskOrderListTest, SummaryCountsEveryOrder) {
    const KioskOrderSummaryOut summary = kiosk().summarize_kiosk_orders();
    EXPECT_EQ(summary.count, 5);
    EXPECT_EQ(summary.new_count, 2);
    EXPECT_EQ(summary.active_count, 4);
    EXPECT_DOUBLE_EQ(summary.active_total, 150 + 50 + 150 + 150);
}

TEST_F(KioskOrderListTest, SummaryOfNoOrdersIsZero) {
    db().run("DELETE FROM kiosk_order_items");
    db().run("DELETE FROM kiosk_orders");
    const KioskOrderSummaryOut summary = kiosk().summarize_kiosk_orders();
    EXPECT_EQ(summary.count, 0);
    EXPECT_EQ(summary.active_count, 0);
    EXPECT_DOUBLE_EQ(summary.active_total, 0);
}

}  // namespace
