// The customer displays on the main PC: what a till publishes is what its display reads, kept
// per till and in memory only, and what cannot be a till or a display state is refused.
#include <gtest/gtest.h>

#include "backend/http/http_frame.h"
#include "backend/test_support.h"

using namespace vendello;
using namespace vendello::backend;

namespace {

class RoutesDisplayTest : public test::ServerTest {
protected:
    int put(const std::string& path, const nlohmann::json& body) {
        auto res = http().Put(path, body.dump(), "application/json");
        return res ? res->status : -1;
    }
    nlohmann::json get(const std::string& path) {
        auto res = http().Get(path);
        EXPECT_TRUE(res && res->status == 200) << path;
        return body_json(res);
    }
};

nlohmann::json receipt_of(const std::string& name, double qty, double price) {
    return {{"state", "receipt"},
            {"lines", {{{"name", name}, {"qty", qty}, {"price", price}, {"total", qty * price}}}},
            {"goods_total", qty * price},
            {"discount", 0},
            {"to_pay", qty * price},
            {"received", 0},
            {"change", 0}};
}

}  // namespace

TEST_F(RoutesDisplayTest, EachTillReadsWhatItPublished) {
    // A till that published nothing is idle.
    const auto idle = get("/api/display/3");
    EXPECT_EQ(idle["till"], 3);
    EXPECT_EQ(idle["display"]["state"], "idle");
    EXPECT_EQ(idle["brand"], "Vendello");
    EXPECT_FALSE(idle["now"].get<std::string>().empty());

    ASSERT_EQ(put("/api/display/1", receipt_of("Чай", 2, 150)), 200);
    ASSERT_EQ(put("/api/display/2", receipt_of("Сыр", 0.25, 800)), 200);
    const auto one = get("/api/display/1")["display"];
    EXPECT_EQ(one["state"], "receipt");
    ASSERT_EQ(one["lines"].size(), 1u);
    EXPECT_EQ(one["lines"][0]["name"], "Чай");
    EXPECT_EQ(one["to_pay"], 300);
    EXPECT_EQ(get("/api/display/2")["display"]["lines"][0]["name"], "Сыр");
}

TEST_F(RoutesDisplayTest, RefusesWhatIsNoTillOrNoDisplay) {
    auto thanks = receipt_of("Чай", 1, 10);
    thanks["state"] = "paused";
    const struct {
        std::string path;
        nlohmann::json body;
        int status;
    } cases[] = {
        {"/api/display/0", receipt_of("Чай", 1, 10), 400},
        {"/api/display/100", receipt_of("Чай", 1, 10), 400},
        {"/api/display/x", receipt_of("Чай", 1, 10), 422},
        {"/api/display/1", thanks, 400},
        {"/api/display/1", {{"lines", {{{"qty", 1}}}}}, 422},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(put(c.path, c.body), c.status) << c.path << " " << c.body.dump();
    }
    EXPECT_EQ(get("/api/display/1")["display"]["state"], "idle");
}

TEST_F(RoutesDisplayTest, LongReceiptKeepsItsNewestLines) {
    nlohmann::json body = receipt_of("первая", 1, 1);
    for (int i = 2; i <= 70; ++i) {
        body["lines"].push_back(
            {{"name", "строка " + std::to_string(i)}, {"qty", 1}, {"price", 1}, {"total", 1}});
    }
    ASSERT_EQ(put("/api/display/1", body), 200);
    const auto lines = get("/api/display/1")["display"]["lines"];
    ASSERT_EQ(lines.size(), 60u);
    EXPECT_EQ(lines.back()["name"], "строка 70");
    EXPECT_EQ(lines.front()["name"], "строка 11");
}

TEST_F(RoutesDisplayTest, PageIsSelfContainedAndWritesTextOnly) {
    auto page = http().Get("/display");
    ASSERT_TRUE(page && page->status == 200);
    EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
    EXPECT_NE(page->body.find("/api/display/"), std::string::npos);
    EXPECT_NE(page->body.find("Спасибо за покупку!"), std::string::npos);
    EXPECT_EQ(page->body.find("http://"), std::string::npos);
    EXPECT_EQ(page->body.find("https://"), std::string::npos);
    EXPECT_EQ(page->body.find("innerHTML"), std::string::npos);
}
