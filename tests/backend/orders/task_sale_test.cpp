// Selling a done task: its own one-line sale, the money on the account, the journal row.
#include <gtest/gtest.h>

#include "backend/orders/task_service.h"
#include "backend/sales/sales_service.h"
#include "backend/task_kiosk_fixtures.h"
#include "backend/test_support.h"

using namespace vendello;
using namespace vendello::backend;

namespace {

class TaskSaleTest : public test::ServiceTest {
protected:
    TaskService& tasks() { return service().tasks(); }
    Database& db() { return service().core().db(); }

    TaskOut done_task(const std::string& title, std::optional<double> price) {
        TaskCreate in;
        in.title = title;
        in.sale_price = price;
        in.status = "done";
        return tasks().create_task(in);
    }
    SaleOut sell(std::int64_t task_id, std::optional<std::int64_t> account_id,
                 const std::string& channel = "Касса") {
        return tasks().sell_task(task_id, TaskSellIn{account_id, std::nullopt, channel});
    }
    double balance(std::int64_t account_id) {
        return db().scalar_real("SELECT balance FROM accounts WHERE id = ?", account_id).value();
    }
};

TEST_F(TaskSaleTest, SaleCarriesTheTaskAndPaysTheAccount) {
    const auto card = test::add_account(db(), "Карта", 100, "bank");
    const TaskOut task = done_task("Ремонт", 1500);

    const SaleOut sale = sell(task.id, card);
    EXPECT_DOUBLE_EQ(sale.total, 1500);
    EXPECT_DOUBLE_EQ(sale.profit, 1500);
    EXPECT_DOUBLE_EQ(sale.discount, 0);
    EXPECT_EQ(sale.channel, "Касса · Карта");
    EXPECT_EQ(sale.payment_type, "cash");
    EXPECT_EQ(sale.status, "completed");
    EXPECT_EQ(sale.account_id, card);
    EXPECT_FALSE(sale.client_id.has_value());
    EXPECT_EQ(sale.created_at, "2026-03-15 12:00:00");
    ASSERT_EQ(sale.items.size(), 1u);
    EXPECT_EQ(sale.items[0].name, "Задача №1001: Ремонт");
    EXPECT_FALSE(sale.items[0].product_id.has_value());
    EXPECT_DOUBLE_EQ(sale.items[0].qty, 1);
    EXPECT_DOUBLE_EQ(sale.items[0].price, 1500);
    EXPECT_DOUBLE_EQ(sale.items[0].purchase_price, 0);

    EXPECT_DOUBLE_EQ(balance(card), 1600);
    auto journal =
        db().query("SELECT account_id, kind, title, detail, amount, created_at FROM operations");
    ASSERT_TRUE(journal.step());
    EXPECT_EQ(journal.int64(0), card);
    EXPECT_EQ(journal.text(1), "income");
    EXPECT_EQ(journal.text(2), "Задача №1001: Ремонт");
    EXPECT_EQ(journal.text(3), "Продажа задачи #1001 · продажа #" + std::to_string(sale.id));
    EXPECT_DOUBLE_EQ(journal.real(4), 1500);
    EXPECT_EQ(journal.text(5), "2026-03-15 12:00:00");
    EXPECT_FALSE(journal.step());

    const TaskOut sold = tasks().list_tasks(false).at(0);
    EXPECT_EQ(sold.sold_at, "2026-03-15 12:00:00");
    EXPECT_EQ(sold.sold_sale_id, sale.id);
    EXPECT_TRUE(tasks().list_sellable_tasks().empty());
    EXPECT_EQ(test::rule_message([&] { sell(task.id, card); }), "Задача уже продана");
    EXPECT_EQ(test::count_rows(db(), "sales"), 1);
}

TEST_F(TaskSaleTest, ChannelNamesTheAccountOnlyWhenItDoesNotAlready) {
    const auto card = test::add_account(db(), "Карта", 0, "bank");
    struct Case {
        std::string channel, expected;
    };
    const Case cases[] = {
        {"Касса", "Касса · Карта"},
        {"  ", "Касса · Карта"},
        {"Оплата Карта", "Оплата Карта"},
    };
    for (const Case& c : cases) {
        const TaskOut task = done_task("Т", 100);
        EXPECT_EQ(sell(task.id, card, c.channel).channel, c.expected);
    }
}

TEST_F(TaskSaleTest, WithoutAnAccountNoMoneyMoves) {
    const TaskOut task = done_task("Диагностика", 700);
    const SaleOut sale = sell(task.id, std::nullopt, " Выезд ");
    EXPECT_EQ(sale.channel, "Выезд");
    EXPECT_FALSE(sale.account_id.has_value());
    EXPECT_EQ(test::count_rows(db(), "operations"), 0);
}

TEST_F(TaskSaleTest, RefusalsLeaveNoSaleMoneyOrJournal) {
    const auto cash = test::add_account(db(), "Наличные", 50);
    TaskCreate open_in;
    open_in.title = "Открытая";
    open_in.sale_price = 900;
    const TaskOut open = tasks().create_task(open_in);
    const TaskOut unpriced = done_task("Без цены", std::nullopt);
    const TaskOut ready = done_task("Готова", 900);

    struct Case {
        std::int64_t task_id;
        std::optional<std::int64_t> account_id;
        std::optional<std::int64_t> shift_id;
        std::string message;
    };
    const Case cases[] = {
        {ready.id + 100, cash, std::nullopt, "Задача не найдена"},
        {open.id, cash, std::nullopt, "Продать можно только выполненную задачу"},
        {unpriced.id, cash, std::nullopt, "У задачи нет цены для продажи"},
        {ready.id, cash + 100, std::nullopt, "Счёт не найден"},
        {ready.id, cash, 4242, "Смена не найдена"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(test::rule_message([&] {
                      tasks().sell_task(c.task_id, TaskSellIn{c.account_id, c.shift_id, "Касса"});
                  }),
                  c.message);
    }
    EXPECT_EQ(test::count_rows(db(), "sales"), 0);
    EXPECT_EQ(test::count_rows(db(), "sale_items"), 0);
    EXPECT_EQ(test::count_rows(db(), "operations"), 0);
    EXPECT_DOUBLE_EQ(balance(cash), 50);
    EXPECT_EQ(tasks().list_sellable_tasks().size(), 1u);
}

TEST_F(TaskSaleTest, TheTaskHoldsItsSaleUntilTheTaskIsDeleted) {
    const auto cash = test::add_account(db(), "Наличные", 0);
    const TaskOut task = done_task("Ремонт", 500);
    const SaleOut sale = sell(task.id, cash);

    EXPECT_ANY_THROW(service().sales().delete_sale(sale.id));
    EXPECT_EQ(test::count_rows(db(), "sales"), 1);

    ASSERT_TRUE(tasks().delete_task(task.id));
    EXPECT_TRUE(service().sales().delete_sale(sale.id));
    // The sale's journal row goes with it.
    EXPECT_EQ(test::count_rows(db(), "operations"), 0);
    EXPECT_DOUBLE_EQ(balance(cash), 0);
}

}  // namespace

// The task sold, the answer lost: the same attempt again gets the same sale, not "already sold".
TEST_F(TaskSaleTest, RepeatedAttemptAnswersTheSaleMadeBefore) {
    const auto cash = test::add_account(db(), "Касса", 0, "cash");
    const TaskOut task = done_task("Ремонт", 900);
    TaskSellIn in{cash, std::nullopt, "Касса"};
    in.request_id = "till-1:task-5";
    const SaleOut first = tasks().sell_task(task.id, in);
    const SaleOut again = tasks().sell_task(task.id, in);
    EXPECT_EQ(again.id, first.id);
    EXPECT_DOUBLE_EQ(balance(cash), 900);
    EXPECT_EQ(db().scalar_int("SELECT COUNT(*) FROM sales"), 1);
    EXPECT_EQ(db().scalar_int("SELECT COUNT(*) FROM operations"), 1);
    in.request_id = "till-1:task-6";
    try {
        tasks().sell_task(task.id, in);
        ADD_FAILURE() << "a task was sold twice";
    } catch (const RuleError& e) {
        EXPECT_STREQ(e.what(), "Задача уже продана");
    }
}

// One id table serves the checkout and the tasks: an id used for goods, or for another task,
// does not answer a task sale with a sale it did not make, and the task stays unsold.
TEST_F(TaskSaleTest, IdOfAnotherSaleOrTaskIsRefused) {
    const auto cash = test::add_account(db(), "Касса", 0, "cash");
    const auto cable = test::add_product(db(), "Кабель", "", 100, 300, 10);
    SaleCreate goods;
    goods.items = {SaleItemIn{cable, std::nullopt, 1}};
    goods.request_id = "till-2:17";
    service().sales().create_sale(goods);
    const TaskOut first = done_task("Ремонт", 900);
    const TaskOut second = done_task("Чистка", 400);
    TaskSellIn in{cash, std::nullopt, "Касса"};
    in.request_id = "till-2:18";
    tasks().sell_task(first.id, in);

    const std::pair<std::string, std::int64_t> reused[] = {{"till-2:17", first.id},
                                                           {"till-2:18", second.id}};
    for (const auto& [id, task_id] : reused) {
        in.request_id = id;
        EXPECT_THROW(tasks().sell_task(task_id, in), ConflictError) << id;
    }
    EXPECT_EQ(db().scalar_int("SELECT COUNT(*) FROM sales"), 2);
    EXPECT_FALSE(
        db().scalar_int("SELECT 1 FROM tasks WHERE id = ? AND sold_at IS NOT NULL", second.id));
    in.request_id = "till-2:18";
    EXPECT_EQ(tasks().sell_task(first.id, in).total, 900);
}
