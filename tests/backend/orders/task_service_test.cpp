// Tasks: numbering, the price and cost text kept consistent, completion, the sellable list.
#include <gtest/gtest.h>

#include "backend/orders/task_service.h"
#include "backend/task_kiosk_fixtures.h"
#include "backend/test_support.h"

using namespace vendello;
using namespace vendello::backend;

namespace {

class TaskServiceTest : public test::ServiceTest {
protected:
    TaskService& tasks() { return service().tasks(); }
    Database& db() { return service().core().db(); }

    TaskOut create(const std::string& title, std::optional<std::string> cost = std::nullopt,
                   std::optional<double> price = std::nullopt, const std::string& status = "new") {
        TaskCreate in;
        in.title = title;
        in.cost = std::move(cost);
        in.sale_price = price;
        in.status = status;
        return tasks().create_task(in);
    }
    TaskOut update(std::int64_t id, const json& body) {
        return tasks().update_task(id, parse_record<TaskUpdate>(body, "body")).value();
    }
    std::optional<std::string> stored_cost(std::int64_t id) {
        return db().scalar_text("SELECT cost FROM tasks WHERE id = ?", id);
    }
};

TEST(TaskPriceTest, ResolvesPriceFromPriceThenCostTextThenFallback) {
    struct Case {
        std::optional<double> price;
        std::optional<std::string> cost;
        double fallback;
        double expected;
    };
    const Case cases[] = {
        {1500, "900", 0, 1500},                          // a given price wins
        {std::nullopt, "1 500 ₽", 0, 1500},            // the digits of the cost text
        {0, "1,5", 0, 1.5},                              // a comma is a decimal point
        {std::nullopt, "около 2000", 0, 2000},           // words around the digits
        {std::nullopt, "от 2000 до 3000", 0, 20003000},  // all digits are joined
        {std::nullopt, "1.500,00", 700, 700},            // two points: unreadable, fallback
        {std::nullopt, "", 0, 0},
        {std::nullopt, std::nullopt, 0, 0},
        {-5, "без цены", -10, 0},  // never below 0
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(resolve_task_price(c.price, c.cost, c.fallback), c.expected)
            << c.cost.value_or("<null>");
    }
}

TEST_F(TaskServiceTest, NumbersStartAt1001AndReuseADeletedHighestNumber) {
    const TaskOut first = create("Ремонт ноутбука");
    const TaskOut second = create("Сборка ПК");
    const TaskOut third = create("Установка ОС");
    EXPECT_EQ(first.number, 1001);
    EXPECT_EQ(second.number, 1002);
    EXPECT_EQ(third.number, 1003);

    ASSERT_TRUE(tasks().delete_task(third.id));
    EXPECT_EQ(create("Замена экрана").number, 1003);
    ASSERT_TRUE(tasks().delete_task(first.id));
    EXPECT_EQ(create("Чистка").number, 1004);
    EXPECT_FALSE(tasks().delete_task(first.id));
}

TEST_F(TaskServiceTest, CreationFillsPriceFromCostTextAndCostTextFromPrice) {
    const TaskOut from_text = create("A", "2 000");
    EXPECT_DOUBLE_EQ(from_text.sale_price, 2000);
    EXPECT_EQ(from_text.cost, "2 000");

    const TaskOut from_price = create("B", std::nullopt, 1500);
    EXPECT_DOUBLE_EQ(from_price.sale_price, 1500);
    EXPECT_EQ(from_price.cost, "1 500 ₽");
    EXPECT_EQ(stored_cost(from_price.id), "1 500 ₽");

    const TaskOut unpriced = create("C", "  ");
    EXPECT_DOUBLE_EQ(unpriced.sale_price, 0);
    EXPECT_FALSE(unpriced.cost.has_value());
    EXPECT_EQ(unpriced.performer, "Администратор");
    EXPECT_TRUE(unpriced.is_active);
    EXPECT_FALSE(unpriced.completed_at.has_value());
}

TEST_F(TaskServiceTest, CreatedAsDoneIsInactiveAndCompletedNow) {
    const TaskOut done = create("  Прошивка  ", std::nullopt, 800, " DONE ");
    EXPECT_EQ(done.title, "Прошивка");
    EXPECT_EQ(done.status, "done");
    EXPECT_FALSE(done.is_active);
    EXPECT_EQ(done.completed_at, "2026-03-15 12:00:00");
}

TEST_F(TaskServiceTest, CreationRefusesBadTitleAndStatusWritingNothing) {
    struct Case {
        std::string title, status, message;
    };
    const Case cases[] = {
        {"   ", "new", "Укажите название задачи"},
        {"Задача", "closed", "Некорректный статус задачи"},
        {"Задача", "Новый", "Некорректный статус задачи"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(
            test::rule_message([&] { create(c.title, std::nullopt, std::nullopt, c.status); }),
            c.message);
    }
    EXPECT_EQ(test::count_rows(db(), "tasks"), 0);
}

TEST_F(TaskServiceTest, ReadingSynthesisesPriceFromStoredCostText) {
    db().run(
        "INSERT INTO tasks (number, title, status, cost, sale_price) "
        "VALUES (1001, 'Старая', '', '5 000 ₽', 0)");
    const auto listed = tasks().list_tasks(true);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_DOUBLE_EQ(listed[0].sale_price, 5000);
    EXPECT_EQ(listed[0].status, "new");
}

TEST_F(TaskServiceTest, EditingOnlyThePriceRewritesACostWithoutDigits) {
    const TaskOut task = create("Настройка", "договорная");
    EXPECT_DOUBLE_EQ(task.sale_price, 0);
    const TaskOut edited = update(task.id, {{"sale_price", 1500}});
    EXPECT_DOUBLE_EQ(edited.sale_price, 1500);
    EXPECT_EQ(edited.cost, "1 500 ₽");
    EXPECT_EQ(stored_cost(task.id), "1 500 ₽");
}

TEST_F(TaskServiceTest, EditingTheCostTextMovesThePrice) {
    const TaskOut task = create("Настройка", std::nullopt, 1500);
    const TaskOut edited = update(task.id, {{"cost", "около 2500"}});
    EXPECT_DOUBLE_EQ(edited.sale_price, 2500);
    // The text disagrees with nothing, so it is kept as typed.
    EXPECT_EQ(edited.cost, "около 2500");

    // A cleared cost keeps the current price and writes the price as text again.
    const TaskOut cleared = update(task.id, {{"cost", nullptr}});
    EXPECT_DOUBLE_EQ(cleared.sale_price, 2500);
    EXPECT_EQ(cleared.cost, "2 500 ₽");
}

TEST_F(TaskServiceTest, StatusEditsMoveActivityAndCompletionTime) {
    const TaskOut task = create("Ремонт");

    const TaskOut kept_active = update(task.id, {{"status", "done"}, {"is_active", true}});
    EXPECT_EQ(kept_active.status, "done");
    EXPECT_TRUE(kept_active.is_active);
    EXPECT_EQ(kept_active.completed_at, "2026-03-15 12:00:00");

    clock().set_fixed_local("2026-03-16 09:30:00");
    const TaskOut again_done = update(task.id, {{"status", "done"}});
    EXPECT_FALSE(again_done.is_active);
    EXPECT_EQ(again_done.completed_at, "2026-03-15 12:00:00");

    const TaskOut reopened = update(task.id, {{"status", "in_progress"}});
    EXPECT_TRUE(reopened.is_active);
    EXPECT_FALSE(reopened.completed_at.has_value());

    // A null status keeps the old one and still counts as a status given.
    const TaskOut null_status = update(task.id, {{"status", nullptr}, {"is_active", false}});
    EXPECT_EQ(null_status.status, "in_progress");
    EXPECT_FALSE(null_status.is_active);
}

TEST_F(TaskServiceTest, EditAppliesOnlyPresentFieldsAndTellsNullFromAbsent) {
    TaskCreate in;
    in.title = "Ремонт";
    in.client_name = "Иван";
    in.client_phone = "+7 900";
    in.performer = "Пётр";
    const TaskOut task = tasks().create_task(in);

    EXPECT_EQ(update(task.id, json::object()).client_name, "Иван");

    const TaskOut edited = update(task.id, {{"client_name", nullptr},
                                            {"deadline", " 2026-04-01 "},
                                            {"performer", nullptr},
                                            {"title", " Новый ремонт "}});
    EXPECT_FALSE(edited.client_name.has_value());
    EXPECT_EQ(edited.client_phone, "+7 900");
    EXPECT_EQ(edited.deadline, "2026-04-01");
    EXPECT_EQ(edited.performer, "Пётр");
    EXPECT_EQ(edited.title, "Новый ремонт");

    EXPECT_EQ(update(task.id, {{"performer", "  "}}).performer, "Администратор");
}

TEST_F(TaskServiceTest, EditRefusalsLeaveTheTaskUnchanged) {
    const TaskOut task = create("Ремонт", std::nullopt, 900);
    struct Case {
        json body;
        std::string message;
    };
    const Case cases[] = {
        {{{"title", "  "}, {"sale_price", 100}}, "Укажите название задачи"},
        {{{"title", nullptr}}, "Укажите название задачи"},
        {{{"status", "archived"}, {"sale_price", 100}}, "Некорректный статус задачи"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(test::rule_message([&] { update(task.id, c.body); }), c.message);
    }
    const auto stored = tasks().list_tasks(std::nullopt);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].title, "Ремонт");
    EXPECT_DOUBLE_EQ(stored[0].sale_price, 900);
    EXPECT_FALSE(tasks().update_task(task.id + 1, TaskUpdate{}).has_value());
}

TEST_F(TaskServiceTest, CompletingWritesPriceAndCostAndKeepsFirstCompletionTime) {
    db().run("INSERT INTO tasks (number, title, cost, sale_price) VALUES (1001, 'Т', '3 000', 0)");
    const std::int64_t id = db().last_insert_id();
    const TaskOut done = tasks().complete_task(id).value();
    EXPECT_EQ(done.status, "done");
    EXPECT_FALSE(done.is_active);
    EXPECT_EQ(done.completed_at, "2026-03-15 12:00:00");
    EXPECT_DOUBLE_EQ(db().scalar_real("SELECT sale_price FROM tasks WHERE id = ?", id).value(),
                     3000);

    const TaskOut priced = create("Цена без текста", std::nullopt, 1200);
    db().run("UPDATE tasks SET cost = 'договорная' WHERE id = ?", priced.id);
    EXPECT_EQ(tasks().complete_task(priced.id)->cost, "1 200 ₽");

    clock().set_fixed_local("2026-03-20 08:00:00");
    EXPECT_EQ(tasks().complete_task(id)->completed_at, "2026-03-15 12:00:00");
    EXPECT_FALSE(tasks().complete_task(999).has_value());
}

TEST_F(TaskServiceTest, ListsSplitByActivityAndSellableByCompletion) {
    const TaskOut open = create("Открытая", std::nullopt, 100);
    const TaskOut unpriced = create("Без цены", std::nullopt, std::nullopt, "done");
    const TaskOut early = create("Ранняя", std::nullopt, 200);
    const TaskOut late = create("Поздняя", std::nullopt, 300);
    clock().set_fixed_local("2026-03-15 10:00:00");
    tasks().complete_task(late.id);
    clock().set_fixed_local("2026-03-15 09:00:00");
    tasks().complete_task(early.id);
    db().run("UPDATE tasks SET sold_at = '2026-03-15 11:00:00' WHERE id = ?", open.id);

    auto numbers = [](const std::vector<TaskOut>& list) {
        std::vector<std::int64_t> out;
        for (const TaskOut& t : list) {
            out.push_back(t.number);
        }
        return out;
    };
    EXPECT_EQ(numbers(tasks().list_tasks(true)), (std::vector<std::int64_t>{open.number}));
    EXPECT_EQ(numbers(tasks().list_tasks(false)),
              (std::vector<std::int64_t>{late.number, early.number, unpriced.number}));
    EXPECT_EQ(numbers(tasks().list_tasks(std::nullopt)).size(), 4u);
    EXPECT_EQ(numbers(tasks().list_sellable_tasks()),
              (std::vector<std::int64_t>{late.number, early.number}));
}

}  // namespace
