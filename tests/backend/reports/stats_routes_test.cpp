#include <gtest/gtest.h>

#include "backend/test_support.h"

namespace vendello::test {
namespace {

class StatsRoutesTest : public ServerTest {
protected:
    void SetUp() override {
        auto db = open_db();
        db.run("INSERT INTO sales (total, profit, status, created_at) VALUES (?, ?, ?, ?)", 1000.0,
               300.0, "completed", "2026-03-15 09:30:00");
        db.run("INSERT INTO sales (total, profit, status, created_at) VALUES (?, ?, ?, ?)", 500.0,
               100.0, "completed", "2026-03-02 10:00:00");
    }
};

TEST_F(StatsRoutesTest, DashboardFieldsAndDefaultPeriod) {
    auto res = http().Get("/api/stats/dashboard");
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200) << res->body;
    const auto body = nlohmann::ordered_json::parse(res->body);
    std::vector<std::string> keys;
    for (const auto& item : body.items()) {
        keys.push_back(item.key());
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"period", "sales_count", "turnover", "profit",
                                              "avg_check", "tasks_done", "warehouse_value",
                                              "credit_count", "credit_total", "series", "goal"}));
    EXPECT_EQ(body["period"], "day");
    EXPECT_EQ(body["sales_count"], 1);
    EXPECT_EQ(body["series"][2],
              nlohmann::ordered_json::parse(R"j({"label": "08:00", "value": 1000})j"));
}

TEST_F(StatsRoutesTest, EveryRussianLabelIsItsCode) {
    struct Case {
        const char* label;
        const char* code;
        int sales_count;  // of the two sales, on the 15th (today) and on the 2nd of March
    };
    const Case cases[] = {
        {"День", "day", 1}, {"Неделя", "week", 1},       {"Месяц", "month", 2},
        {"Год", "year", 2}, {"Интервал", "interval", 2},  // the last 14 days
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto by_label =
            http().Get("/api/stats/dashboard", httplib::Params{{"period", c.label}}, {});
        auto by_code = http().Get("/api/stats/dashboard", httplib::Params{{"period", c.code}}, {});
        ASSERT_TRUE(by_label && by_code);
        ASSERT_EQ(by_label->status, 200) << by_label->body;
        EXPECT_EQ(by_label->body, by_code->body);
        EXPECT_EQ(body_json(by_label)["period"], c.code);
        EXPECT_EQ(body_json(by_label)["sales_count"], c.sales_count);
    }
}

TEST_F(StatsRoutesTest, OtherPeriodsAreRefused) {
    for (const char* period : {"DAY", "Month", "fortnight", "", "%D0%BC%D0%B5%D1%81%D1%8F%D1%86"}) {
        SCOPED_TRACE(period);
        auto res = http().Get(std::string("/api/stats/dashboard?period=") + period);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 400);
        EXPECT_EQ(body_json(res)["detail"], "Некорректный period");
    }
}

TEST_F(StatsRoutesTest, IntervalDatesPassThrough) {
    auto res =
        http().Get("/api/stats/dashboard?period=interval&date_from=2026-03-02&date_to=2026-03-02");
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200) << res->body;
    const auto body = body_json(res);
    EXPECT_EQ(body["period"], "interval");
    EXPECT_EQ(body["series"].size(), 6u);
    EXPECT_EQ(body["turnover"], 500);
}

TEST_F(StatsRoutesTest, OverviewIsTheMonthInSixFields) {
    auto res = http().Get("/api/stats/overview");
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200) << res->body;
    EXPECT_EQ(nlohmann::ordered_json::parse(res->body),
              nlohmann::ordered_json::parse(R"j({"sales_count": 2, "turnover": 1500,
                  "profit": 400, "avg_check": 750, "tasks_done": 0, "warehouse_value": 0})j"));
}

}  // namespace
}  // namespace vendello::test
