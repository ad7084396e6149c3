// Sales of a period over real HTTP: the list bounded by date_from / date_to, its next pages by
// before_id, and the period's figures, checked against the sale records themselves for a shop
// with more sales than one page.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "backend/sales/return_service.h"
#include "backend/sales/sales_service.h"
#include "backend/test_support.h"

using namespace vendello;
using namespace vendello::backend;
using json = nlohmann::json;

namespace {

class SalesPeriodRoutesTest : public test::ServerTest {
protected:
    SalesPeriodRoutesTest() {
        auto db = open_db();
        db.run("INSERT INTO accounts (name, kind, balance) VALUES ('Касса', 'cash', 0)");
        db.run(
            "INSERT INTO products (sku, name, purchase_price, sale_price, stock) "
            "VALUES ('K-1', 'Кабель', 130, 250, 100000)");
        m_cable = db.last_insert_id();
        db.run(
            "INSERT INTO products (sku, name, purchase_price, sale_price, stock) "
            "VALUES ('C-1', 'Чехол', 420, 990, 100000)");
        m_case = db.last_insert_id();
    }

    SaleOut sell(const std::string& at, double qty, double discount = 0) {
        clock().set_fixed_local(at);
        SaleCreate in;
        in.items = {{m_cable, std::nullopt, qty}, {m_case, std::nullopt, 1}};
        in.discount = discount;
        return service().sales().create_sale(in);
    }

    // 300 sales over five days, 60 a day from 09:00 a minute apart, with the day's last sale at
    // 23:59:59; one discounted, one returned in full, one in part; and one stored last with a
    // moment earlier than many before it.
    void fill_shop() {
        const char* days[] = {"2026-03-10", "2026-03-11", "2026-03-12", "2026-03-13", "2026-03-14"};
        for (const char* day : days) {
            for (int i = 0; i < 59; ++i) {
                char at[32];
                std::snprintf(at, sizeof at, "%s %02d:%02d:00", day, 9 + i / 30, i % 30 * 2);
                sell(at, 1 + i % 3);
            }
            sell(std::string(day) + " 23:59:59", 2);
        }
        const SaleOut discounted = sell("2026-03-15 00:00:00", 4, 300);
        ASSERT_GT(discounted.discount, 0);
        const SaleOut full = sell("2026-03-15 08:00:00", 2);
        std::vector<ReturnItemIn> every;
        for (const auto& item : full.items) {
            every.push_back({item.id, item.qty});
        }
        service().returns().create_return(full.id, {every, std::nullopt, std::nullopt});
        const SaleOut part = sell("2026-03-15 09:00:00", 3);
        service().returns().create_return(part.id,
                                          {{{part.items[0].id, 1.0}}, std::nullopt, std::nullopt});
        // The clock was set back: a high id with an early moment.
        sell("2026-03-11 12:30:30", 1);
    }

    json get(const std::string& target) {
        auto res = http().Get(target);
        EXPECT_TRUE(res);
        EXPECT_EQ(res->status, 200) << target << ": " << res->body;
        return body_json(res);
    }
    json all_sales() { return get("/api/sales?limit=100000"); }

    std::int64_t m_cable = 0;
    std::int64_t m_case = 0;
};

struct Bounds {
    std::string from;  // "" for open
    std::string to;
};

// "&date_from=…&date_to=…" for the bounds given.
std::string query(const Bounds& b) {
    std::string out;
    if (!b.from.empty()) {
        out += "&date_from=" + httplib::detail::encode_query_param(b.from);
    }
    if (!b.to.empty()) {
        out += "&date_to=" + httplib::detail::encode_query_param(b.to);
    }
    return out;
}

// The sales of the full list whose moment lies in the bounds; a bare "to" date takes in its day.
json in_bounds(const json& all, Bounds b) {
    std::replace(b.from.begin(), b.from.end(), 'T', ' ');
    std::replace(b.to.begin(), b.to.end(), 'T', ' ');
    json out = json::array();
    for (const json& sale : all) {
        const std::string at = sale["created_at"];
        const bool after = b.from.empty() || at >= b.from;
        const bool before =
            b.to.empty() || (b.to.size() == 10 ? at.substr(0, 10) <= b.to : at <= b.to);
        if (after && before) {
            out.push_back(sale);
        }
    }
    return out;
}

std::vector<std::int64_t> ids_of(const json& sales) {
    std::vector<std::int64_t> ids;
    for (const json& sale : sales) {
        ids.push_back(sale["id"]);
    }
    return ids;
}

const std::vector<Bounds> kPeriods = {
    {"", ""},
    {"2026-03-11", "2026-03-11"},
    {"2026-03-11 12:00:00", ""},
    {"2026-03-12", "2026-03-14 23:59:59"},
    {"2026-03-12T10:00:00", "2026-03-12T10:10:00"},
    {"2026-03-14 23:59:59", "2026-03-15"},
    {"2026-03-16", ""},
    {"2026-03-13", "2026-03-12"},
};

}  // namespace

TEST_F(SalesPeriodRoutesTest, PeriodListsAndFiguresEqualTheRecordsOfThePeriod) {
    fill_shop();
    const json all = all_sales();
    ASSERT_EQ(all.size(), 304u);
    for (const Bounds& b : kPeriods) {
        SCOPED_TRACE(b.from + " … " + b.to);
        const json expected = in_bounds(all, b);
        EXPECT_EQ(ids_of(get("/api/sales?limit=100000" + query(b))), ids_of(expected));

        double revenue = 0;
        double profit = 0;
        for (const json& sale : expected) {
            revenue += sale["total"].get<double>();
            profit += sale["profit"].get<double>();
        }
        const std::string bounds = query(b);
        const json summary =
            get("/api/sales/summary?" + (bounds.empty() ? bounds : bounds.substr(1)));
        EXPECT_EQ(summary["count"], expected.size());
        EXPECT_NEAR(summary["revenue"].get<double>(), revenue, 1e-6);
        EXPECT_NEAR(summary["profit"].get<double>(), profit, 1e-6);
        EXPECT_NEAR(summary["average"].get<double>(),
                    expected.empty() ? 0.0 : revenue / static_cast<double>(expected.size()), 1e-6);
    }
}

TEST_F(SalesPeriodRoutesTest, ReturnsAndDiscountsCountAsTheirRecordsShowThem) {
    // One sale of 2 cables and a case (1490), returned in full: the figures keep its total and
    // take its profit down to what the record shows, 0.
    const SaleOut full = sell("2026-03-15 08:00:00", 2);
    std::vector<ReturnItemIn> every;
    for (const auto& item : full.items) {
        every.push_back({item.id, item.qty});
    }
    service().returns().create_return(full.id, {every, std::nullopt, std::nullopt});
    // 1490 − 490 = 1000, profit (240 + 570) × 1000 / 1490.
    const SaleOut discounted = sell("2026-03-15 09:00:00", 2, 490);
    const json summary = get("/api/sales/summary?date_from=2026-03-15");
    EXPECT_EQ(summary["count"], 2);
    EXPECT_NEAR(summary["revenue"].get<double>(), 1490 + 1000, 1e-9);
    EXPECT_NEAR(summary["profit"].get<double>(), 810.0 * 1000 / 1490, 1e-9);
    EXPECT_NEAR(summary["average"].get<double>(), 1245, 1e-9);
    const json none = get("/api/sales/summary?date_from=2026-03-16");
    EXPECT_EQ(none, json({{"count", 0}, {"revenue", 0.0}, {"average", 0.0}, {"profit", 0.0}}));
}

TEST_F(SalesPeriodRoutesTest, PagesFollowEachOtherWithoutGapsOrRepeats) {
    fill_shop();
    const json all = all_sales();
    for (const Bounds& b : {Bounds{"", ""}, Bounds{"2026-03-11", "2026-03-14"},
                            Bounds{"2026-03-11 12:30:30", "2026-03-13 10:00:00"}}) {
        SCOPED_TRACE(b.from + " … " + b.to);
        const std::vector<std::int64_t> expected = ids_of(in_bounds(all, b));
        std::vector<std::int64_t> paged;
        std::string next = "/api/sales?limit=70" + query(b);
        for (int page = 0; page < 10; ++page) {
            const json got = get(next);
            const auto ids = ids_of(got);
            paged.insert(paged.end(), ids.begin(), ids.end());
            if (got.size() < 70) {
                break;
            }
            next = "/api/sales?limit=70" + query(b) + "&before_id=" + std::to_string(ids.back());
        }
        EXPECT_EQ(paged, expected);
        EXPECT_EQ(std::set<std::int64_t>(paged.begin(), paged.end()).size(), paged.size());
    }
}

TEST_F(SalesPeriodRoutesTest, PageAfterADeletedSaleGoesOnByNumber) {
    const SaleOut first = sell("2026-03-14 10:00:00", 1);
    const SaleOut second = sell("2026-03-14 11:00:00", 1);
    const SaleOut third = sell("2026-03-14 12:00:00", 1);
    ASSERT_TRUE(service().sales().delete_sale(second.id));
    EXPECT_EQ(ids_of(get("/api/sales?before_id=" + std::to_string(second.id))),
              std::vector<std::int64_t>{first.id});
    EXPECT_EQ(ids_of(get("/api/sales?before_id=" + std::to_string(third.id))),
              std::vector<std::int64_t>{first.id});
}

TEST_F(SalesPeriodRoutesTest, UnreadableBoundsAreRefused) {
    sell("2026-03-14 10:00:00", 1);
    const std::vector<std::string> bad = {"2026-13-01",       "15.03.2026", "2026-03-15 25:00:00",
                                          "2026-03-15 12:00", "2026-02-30", "вчера"};
    for (const std::string& text : bad) {
        for (const std::string route : {"/api/sales?date_from=", "/api/sales/summary?date_to="}) {
            auto res = http().Get(route + httplib::detail::encode_query_param(text));
            ASSERT_TRUE(res);
            EXPECT_EQ(res->status, 422) << route << text;
            EXPECT_TRUE(body_json(res)["detail"].is_array()) << res->body;
        }
    }
    // Empty bounds are open, as if not given.
    EXPECT_EQ(get("/api/sales?date_from=&date_to=").size(), 1u);
}

TEST_F(SalesPeriodRoutesTest, PeriodFiguresAreReadFromAnIndexAlone) {
    auto db = open_db();
    auto st = db.query(
        "EXPLAIN QUERY PLAN SELECT COUNT(*), COALESCE(SUM(total), 0), COALESCE(SUM(profit), 0) "
        "FROM sales WHERE 1 AND created_at >= ? AND created_at < ?");
    std::string plan;
    while (st.step()) {
        plan += st.text(3) + "\n";
    }
    EXPECT_NE(plan.find("COVERING INDEX"), std::string::npos) << plan;
}
