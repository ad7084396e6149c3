#include <gtest/gtest.h>

#include "backend/test_support.h"

namespace vendello::test {
namespace {

using ReportRoutesTest = ServerTest;

TEST_F(ReportRoutesTest, AnswersTheReportRecord) {
    {
        auto db = open_db();
        db.run("INSERT INTO sales (total, profit, created_at) VALUES (?, ?, ?)", 120.0, 40.0,
               "2025-02-10 18:00:00");
    }
    auto res = http().Get("/api/reports/finance?date_to=2025-02-10T23:59:59");
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200) << res->body;
    const auto body = nlohmann::ordered_json::parse(res->body);
    std::vector<std::string> keys;
    for (const auto& item : body.items()) {
        keys.push_back(item.key());
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"key", "title", "description", "period", "columns",
                                              "rows", "summary"}));
    EXPECT_EQ(body["key"], "finance_articles");
    EXPECT_EQ(body["period"], "01.02.2025 — 10.02.2025");

    auto company = http().Get("/api/reports/company?date_from=2025-02-10&date_to=2025-02-10");
    ASSERT_TRUE(company);
    EXPECT_EQ(body_json(company)["summary"]["revenue"], 120);
}

TEST_F(ReportRoutesTest, ErrorsAre400WithTheMessage) {
    struct Case {
        std::string path;
        std::string detail;
    };
    const std::vector<Case> cases = {
        {"/api/reports/abc?date_from=bad", "Неизвестный отчёт"},
        {"/api/reports/goods?date_to=2025-02-30", "Некорректная дата окончания"},
        {"/api/reports/goods?date_from=05.03.2025", "Некорректная дата начала"},
        {"/api/reports/goods?date_from=2025-03-05&date_to=2025-03-01",
         "Дата начала позже даты окончания"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto res = http().Get(c.path);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 400);
        EXPECT_EQ(body_json(res)["detail"], c.detail);
    }
}

}  // namespace
}  // namespace vendello::test
