// The task and preorder routes over a real server: status codes and error answers.
#include <gtest/gtest.h>

#include "backend/test_support.h"

using namespace vendello;
using nlohmann::json;

namespace {

class TaskRoutesTest : public test::ServerTest {
protected:
    httplib::Result post(const std::string& path, const json& body) {
        return http().Post(path, body.dump(), "application/json");
    }
    httplib::Result patch(const std::string& path, const json& body) {
        return http().Patch(path, body.dump(), "application/json");
    }
};

TEST_F(TaskRoutesTest, TaskLifecycleAndNotFoundAnswers) {
    auto created = post("/api/tasks", {{"title", "Ремонт"}, {"cost", "2 000 ₽"}});
    ASSERT_TRUE(created);
    EXPECT_EQ(created->status, 201);
    const json task = body_json(created);
    EXPECT_EQ(task["number"], 1001);
    EXPECT_EQ(task["sale_price"], 2000.0);
    EXPECT_TRUE(task["sold_sale_id"].is_null());
    const std::string path = "/api/tasks/" + std::to_string(task["id"].get<int>());

    auto done = http().Post(path + "/complete");
    EXPECT_EQ(done->status, 200);
    EXPECT_EQ(body_json(done)["status"], "done");

    EXPECT_EQ(body_json(http().Get("/api/tasks")).size(), 0u);
    EXPECT_EQ(body_json(http().Get("/api/tasks?active=false")).size(), 1u);
    // A fixed path, not a task number.
    auto sellable = http().Get("/api/tasks/sellable");
    EXPECT_EQ(sellable->status, 200);
    EXPECT_EQ(body_json(sellable).size(), 1u);

    std::vector<httplib::Result> missing_answers;
    missing_answers.push_back(patch("/api/tasks/999", {{"title", "X"}}));
    missing_answers.push_back(http().Post("/api/tasks/999/complete"));
    missing_answers.push_back(http().Delete("/api/tasks/999"));
    for (const auto& missing : missing_answers) {
        EXPECT_EQ(missing->status, 404);
        EXPECT_EQ(body_json(missing)["detail"], "Задача не найдена");
    }
    // Selling a missing task is refused like any other bad sale.
    auto sell_missing = post("/api/tasks/999/sell", json::object());
    EXPECT_EQ(sell_missing->status, 400);
    EXPECT_EQ(body_json(sell_missing)["detail"], "Задача не найдена");

    EXPECT_EQ(body_json(http().Delete(path)), (json{{"ok", true}}));
}

TEST_F(TaskRoutesTest, BadInputAnswers400Or422) {
    auto blank = post("/api/tasks", {{"title", "  "}});
    EXPECT_EQ(blank->status, 400);
    EXPECT_EQ(body_json(blank)["detail"], "Укажите название задачи");

    auto bad_status = post("/api/tasks", {{"title", "A"}, {"status", "closed"}});
    EXPECT_EQ(bad_status->status, 400);
    EXPECT_EQ(body_json(bad_status)["detail"], "Некорректный статус задачи");

    auto no_title = post("/api/tasks", {{"status", "new"}});
    EXPECT_EQ(no_title->status, 422);
    EXPECT_TRUE(body_json(no_title)["detail"].is_array());

    EXPECT_EQ(patch("/api/tasks/abc", {{"title", "X"}})->status, 422);
    EXPECT_EQ(http().Get("/api/tasks?active=maybe")->status, 422);
    EXPECT_EQ(body_json(http().Get("/api/tasks?active=false")).size(), 0u);
}

TEST_F(TaskRoutesTest, PreorderRoutes) {
    auto created =
        post("/api/preorders", {{"title", "Велосипед"}, {"total", 10000}, {"prepaid", 3000}});
    ASSERT_TRUE(created);
    EXPECT_EQ(created->status, 201);
    const json preorder = body_json(created);
    EXPECT_EQ(preorder["balance"], 7000.0);
    const std::string path = "/api/preorders/" + std::to_string(preorder["id"].get<int>());

    auto edited = patch(path, {{"status", "issued"}});
    EXPECT_EQ(edited->status, 200);
    EXPECT_EQ(body_json(edited)["status"], "issued");

    auto bad = patch(path, {{"status", "lost"}});
    EXPECT_EQ(bad->status, 400);
    EXPECT_EQ(body_json(bad)["detail"], "Некорректный статус предзаказа");

    EXPECT_EQ(body_json(http().Get("/api/preorders")).size(), 1u);
    EXPECT_EQ(body_json(http().Delete(path)), (json{{"ok", true}}));
    std::vector<httplib::Result> missing_answers;
    missing_answers.push_back(patch(path, {{"title", "X"}}));
    missing_answers.push_back(http().Delete(path));
    for (const auto& missing : missing_answers) {
        EXPECT_EQ(missing->status, 404);
        EXPECT_EQ(body_json(missing)["detail"], "Предзаказ не найден");
    }
}

}  // namespace
