// The task and preorder lists a page at a time: status, search, limit and the row to go on from,
// and the preorder figures over every row.
#include <gtest/gtest.h>

#include "backend/test_support.h"

using namespace vendello;
using nlohmann::json;

namespace {

class TaskPageRoutesTest : public test::ServerTest {
protected:
    json post(const std::string& path, const json& body) {
        auto answer = http().Post(path, body.dump(), "application/json");
        EXPECT_TRUE(answer && answer->status == 201) << path;
        return body_json(answer);
    }
    json get(const std::string& path) {
        auto answer = http().Get(path);
        EXPECT_TRUE(answer && answer->status == 200) << path;
        return body_json(answer);
    }
    static std::vector<std::string> titles(const json& rows) {
        std::vector<std::string> out;
        for (const json& row : rows) {
            out.push_back(row["title"].get<std::string>());
        }
        return out;
    }
};

TEST_F(TaskPageRoutesTest, TaskPagesFollowOneAnotherAndTheOldCallsAnswerTheWholeTab) {
    for (int i = 1; i <= 7; ++i) {
        post("/api/tasks", {{"title", "Задача " + std::to_string(i)}});
    }
    post("/api/tasks", {{"title", "Готовая"}, {"status", "done"}});

    // Without the new parameters: the whole tab, highest number first, as before.
    EXPECT_EQ(titles(get("/api/tasks")),
              (std::vector<std::string>{"Задача 7", "Задача 6", "Задача 5", "Задача 4", "Задача 3",
                                        "Задача 2", "Задача 1"}));
    EXPECT_EQ(titles(get("/api/tasks?active=false")), (std::vector<std::string>{"Готовая"}));

    const json first = get("/api/tasks?limit=3");
    EXPECT_EQ(titles(first), (std::vector<std::string>{"Задача 7", "Задача 6", "Задача 5"}));
    const json second =
        get("/api/tasks?limit=3&before_id=" + std::to_string(first.back()["id"].get<int>()));
    EXPECT_EQ(titles(second), (std::vector<std::string>{"Задача 4", "Задача 3", "Задача 2"}));
    const json last =
        get("/api/tasks?limit=3&before_id=" + std::to_string(second.back()["id"].get<int>()));
    EXPECT_EQ(titles(last), (std::vector<std::string>{"Задача 1"}));
    EXPECT_TRUE(get("/api/tasks?limit=0").empty());

    EXPECT_EQ(titles(get("/api/tasks?active=false&status=done")),
              (std::vector<std::string>{"Готовая"}));
    EXPECT_TRUE(get("/api/tasks?status=done").empty());
    EXPECT_EQ(http().Get("/api/tasks?limit=x")->status, 422);
}

TEST_F(TaskPageRoutesTest, TaskSearchFoldsCyrillicCaseAndReadsEveryShownText) {
    post("/api/tasks", {{"title", "Чистка ноутбука"}, {"client_name", "Пётр Ёлкин"}});
    post("/api/tasks",
         {{"title", "Замена экрана"}, {"client_phone", "+7 900 111-22-33"}, {"sale_price", 1500}});
    post("/api/tasks", {{"title", "Сборка ПК"}, {"status", "done"}, {"performer", "Анна"}});

    struct Case {
        std::string query;
        bool active;
        std::vector<std::string> found;
    };
    const std::vector<Case> cases = {
        {"НОУТБУК", true, {"Чистка ноутбука"}},
        {"ёлкин", true, {"Чистка ноутбука"}},
        {"111-22", true, {"Замена экрана"}},
        {"1 500", true, {"Замена экрана"}},   // the cost text the price gave
        {"1002", true, {"Замена экрана"}},    // the number
        {"ВЫПОЛНЕНА", false, {"Сборка ПК"}},  // the status as the page names it
        {"анна", false, {"Сборка ПК"}},
        {"новый", true, {"Замена экрана", "Чистка ноутбука"}},
        {"нет такого", true, {}},
    };
    for (const Case& c : cases) {
        const std::string path = std::string("/api/tasks?active=") + (c.active ? "true" : "false") +
                                 "&q=" + httplib::detail::encode_query_param(c.query);
        EXPECT_EQ(titles(get(path)), c.found) << c.query;
    }
}

TEST_F(TaskPageRoutesTest, SellableTasksComeAPageAtATimeWithTheirSearch) {
    for (int i = 1; i <= 5; ++i) {
        post("/api/tasks", {{"title", "Работа " + std::to_string(i)},
                            {"status", "done"},
                            {"sale_price", 100 * i}});
    }
    post("/api/tasks", {{"title", "Без цены"}, {"status", "done"}});
    const json all = get("/api/tasks/sellable");
    ASSERT_EQ(all.size(), 5u);

    const json first = get("/api/tasks/sellable?limit=2");
    EXPECT_EQ(titles(first), (std::vector<std::string>{titles(all)[0], titles(all)[1]}));
    const json next =
        get("/api/tasks/sellable?limit=2&before_id=" + std::to_string(first[1]["id"].get<int>()));
    EXPECT_EQ(titles(next), (std::vector<std::string>{titles(all)[2], titles(all)[3]}));
    EXPECT_EQ(
        titles(get("/api/tasks/sellable?q=" + httplib::detail::encode_query_param("РАБОТА 3"))),
        (std::vector<std::string>{"Работа 3"}));
}

TEST_F(TaskPageRoutesTest, PriceSetToZeroIsKeptAndAnOmittedPriceIsLeftAlone) {
    const json task = post("/api/tasks", {{"title", "Диагностика"}, {"sale_price", 1500}});
    const std::string path = "/api/tasks/" + std::to_string(task["id"].get<int>());
    auto patch = [&](const json& body) {
        return body_json(http().Patch(path, body.dump(), "application/json"));
    };
    // Another field alone keeps the price.
    EXPECT_EQ(patch({{"title", "Диагностика ПК"}})["sale_price"], 1500.0);
    const json zero = patch({{"sale_price", 0}, {"cost", nullptr}});
    EXPECT_EQ(zero["sale_price"], 0.0);
    EXPECT_TRUE(zero["cost"].is_null());
    EXPECT_EQ(get("/api/tasks")[0]["sale_price"], 0.0);
    // A cost text with a number still gives the price when the price is not set.
    EXPECT_EQ(patch({{"sale_price", 0}, {"cost", "2 000 ₽"}})["sale_price"], 2000.0);
}

TEST_F(TaskPageRoutesTest, PreordersByStatusSearchPagesAndFiguresOverEveryRow) {
    const std::vector<std::pair<std::string, std::string>> made = {
        {"Велосипед", "new"},  {"Самокат", "confirmed"}, {"Ролики", "issued"},
        {"Лыжи", "cancelled"}, {"Коньки", "new"},
    };
    std::vector<int> ids;
    for (const auto& [title, status] : made) {
        ids.push_back(post("/api/preorders", {{"title", title},
                                              {"status", status},
                                              {"client_name", "Ёжиков"},
                                              {"total", 1000},
                                              {"paid", 300}})["id"]
                          .get<int>());
    }
    EXPECT_EQ(titles(get("/api/preorders")),
              (std::vector<std::string>{"Коньки", "Лыжи", "Ролики", "Самокат", "Велосипед"}));
    EXPECT_EQ(titles(get("/api/preorders?status=new")),
              (std::vector<std::string>{"Коньки", "Велосипед"}));
    const json page = get("/api/preorders?limit=2");
    EXPECT_EQ(titles(page), (std::vector<std::string>{"Коньки", "Лыжи"}));
    EXPECT_EQ(titles(get("/api/preorders?limit=2&before_id=" + std::to_string(ids[3]))),
              (std::vector<std::string>{"Ролики", "Самокат"}));
    EXPECT_EQ(titles(get("/api/preorders?q=" + httplib::detail::encode_query_param("САМОКАТ"))),
              (std::vector<std::string>{"Самокат"}));
    EXPECT_EQ(get("/api/preorders?q=" + httplib::detail::encode_query_param("ЁЖИК")).size(), 5u);
    EXPECT_EQ(titles(get("/api/preorders?q=" + std::to_string(ids[2]))),
              (std::vector<std::string>{"Ролики"}));

    EXPECT_EQ(get("/api/preorders/summary"),
              (json{{"count", 5}, {"active", 3}, {"active_balance", 2100.0}}));
}

}  // namespace
