// Creating, reading, listing and deleting sales: stock, money and journal effects.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "backend/db/service_helpers.h"
#include "backend/money/money_service.h"
#include "backend/sales/return_service.h"
#include "backend/sales/sales_service.h"
#include "backend/test_support.h"

using namespace vendello;
using namespace vendello::backend;

namespace {

class SalesServiceTest : public test::ServiceTest {
protected:
    SalesService& sales() { return service().sales(); }
    MoneyService& money() { return service().money(); }

    std::int64_t product(const std::string& name, double sale_price, double purchase_price,
                         double stock, const std::string& unit = "шт", bool is_service = false) {
        auto& db = service().core().db();
        db.run(
            "INSERT INTO products (sku, name, purchase_price, sale_price, stock, unit, is_service) "
            "VALUES (?, ?, ?, ?, ?, ?, ?)",
            "SKU-" + name, name, purchase_price, sale_price, stock, unit, is_service);
        return db.last_insert_id();
    }
    std::int64_t account(const std::string& name, double balance = 0,
                         const std::string& kind = "cash") {
        return money().create_account({name, kind, balance}).id;
    }
    std::int64_t client(const std::string& name) {
        return money().create_client({name, std::nullopt, std::nullopt, std::nullopt}).id;
    }
    double stock(std::int64_t id) {
        return open_db().scalar_real("SELECT stock FROM products WHERE id = ?", id).value();
    }
    double balance(std::int64_t id) {
        return open_db().scalar_real("SELECT balance FROM accounts WHERE id = ?", id).value();
    }
    std::int64_t count(const std::string& table) {
        return open_db().scalar_int("SELECT COUNT(*) FROM " + table).value();
    }
    struct JournalRow {
        std::optional<std::int64_t> account_id;
        std::string kind, title, detail;
        double amount;
        std::string created_at;
    };
    JournalRow last_journal_row() {
        auto db = open_db();
        auto st = db.query(
            "SELECT account_id, kind, title, detail, amount, created_at FROM operations "
            "ORDER BY id DESC LIMIT 1");
        EXPECT_TRUE(st.step());
        return {st.opt_int64(0), st.text(1), st.text(2), st.opt_text(3).value_or(""),
                st.real(4),      st.text(5)};
    }
    static SaleCreate receipt(std::vector<SaleItemIn> items) {
        SaleCreate in;
        in.items = std::move(items);
        return in;
    }
    static SaleItemIn line(std::int64_t product_id, double qty) {
        return {product_id, std::nullopt, qty};
    }
    std::string refusal(const SaleCreate& in) {
        try {
            sales().create_sale(in);
        } catch (const RuleError& e) {
            return e.what();
        }
        return "(accepted)";
    }
};

}  // namespace

TEST_F(SalesServiceTest, CashSaleWithDiscountScalesProfitAndJournalsIt) {
    const auto cash = account("Основная касса", 50);
    const auto cable = product("Кабель", 300, 100, 10);
    const auto charger = product("Зарядка", 400, 250, 5);
    SaleCreate in = receipt({line(cable, 2), line(charger, 1)});
    in.discount = 100;

    const SaleOut sale = sales().create_sale(in);
    EXPECT_EQ(sale.total, 900);
    EXPECT_EQ(sale.discount, 100);
    EXPECT_DOUBLE_EQ(sale.profit, (2 * 200 + 150) * 0.9);
    EXPECT_EQ(sale.status, "completed");
    EXPECT_EQ(sale.payment_type, "cash");
    EXPECT_EQ(sale.account_id, cash);
    EXPECT_EQ(sale.channel, "Касса · Основная касса");
    EXPECT_EQ(sale.created_at, "2026-03-15 12:00:00");
    EXPECT_EQ(sale.debt_remaining, 0);
    ASSERT_EQ(sale.items.size(), 2u);
    EXPECT_EQ(sale.items[0].name, "Кабель");
    EXPECT_EQ(sale.items[0].qty, 2);
    EXPECT_EQ(sale.items[0].price, 300);
    EXPECT_EQ(sale.items[0].purchase_price, 100);
    EXPECT_EQ(sale.items[0].returnable_qty, 2);
    EXPECT_EQ(sale.items[1].product_id, charger);

    EXPECT_EQ(stock(cable), 8);
    EXPECT_EQ(stock(charger), 4);
    EXPECT_EQ(balance(cash), 950);
    const auto row = last_journal_row();
    EXPECT_EQ(row.account_id, cash);
    EXPECT_EQ(row.kind, "income");
    EXPECT_EQ(row.title, "Продажа (2 позиций)");
    EXPECT_EQ(row.detail, "Продажа #" + std::to_string(sale.id) + ", скидка 100 ₽");
    EXPECT_EQ(row.amount, 900);
    EXPECT_EQ(row.created_at, sale.created_at);
}

// A discount above the goods is refused; one of the whole total leaves a sale of 0.
TEST_F(SalesServiceTest, DiscountAboveTheTotalIsRefused) {
    const auto cash = account("Касса");
    const auto item = product("Чехол", 1000, 600, 2);
    SaleCreate in = receipt({line(item, 1)});
    in.discount = 1500;
    EXPECT_EQ(refusal(in), "Скидка больше суммы чека");
    EXPECT_EQ(count("sales"), 0);
    EXPECT_EQ(stock(item), 2);

    in.discount = 1000;
    const SaleOut sale = sales().create_sale(in);
    EXPECT_EQ(sale.total, 0);
    EXPECT_EQ(sale.profit, 0);
    EXPECT_EQ(sale.discount, 1000);
    EXPECT_EQ(balance(cash), 0);
    EXPECT_EQ(last_journal_row().detail,
              "Продажа #" + std::to_string(sale.id) + ", скидка 1000 ₽");

    // A negative discount counts as none.
    SaleCreate negative = receipt({line(product("Плёнка", 200, 50, 1), 1)});
    negative.discount = -50;
    const SaleOut plain = sales().create_sale(negative);
    EXPECT_EQ(plain.total, 200);
    EXPECT_EQ(plain.discount, 0);
    EXPECT_EQ(last_journal_row().detail, "Продажа #" + std::to_string(plain.id));
}

TEST_F(SalesServiceTest, StockToleranceAtItsBoundary) {
    account("Касса");
    struct Case {
        double stock;
        std::string unit;
        std::string refusal;  // empty: the sale goes through
    };
    const std::vector<Case> cases = {
        {2.995, "шт", ""},
        {2.99, "шт", "Недостаточно «Товар» на складе. Доступно: 2.99 шт, нужно: 3 шт"},
        {2.5, "", "Недостаточно «Товар» на складе. Доступно: 2.5 шт, нужно: 3 шт"},
        {1, "кг", "Недостаточно «Товар» на складе. Доступно: 1 кг, нужно: 3 кг"},
    };
    for (const Case& c : cases) {
        auto& db = service().core().db();
        db.run("DELETE FROM products");
        db.run(
            "INSERT INTO products (sku, name, sale_price, stock, unit) VALUES ('A', 'Товар', "
            "10, ?, ?)",
            c.stock, c.unit);
        const auto id = db.last_insert_id();
        const std::string got = refusal(receipt({line(id, 3)}));
        if (c.refusal.empty()) {
            EXPECT_EQ(got, "(accepted)");
            EXPECT_NEAR(stock(id), c.stock - 3, 1e-9);  // slightly below 0 is kept
        } else {
            EXPECT_EQ(got, c.refusal);
            EXPECT_EQ(stock(id), c.stock);
        }
    }
}

TEST_F(SalesServiceTest, NeedsOfOneProductAreSummedAcrossLines) {
    account("Касса");
    const auto item = product("Батарейка", 50, 20, 3);
    EXPECT_EQ(refusal(receipt({line(item, 2), line(item, 2)})),
              "Недостаточно «Батарейка» на складе. Доступно: 3 шт, нужно: 4 шт");
    EXPECT_EQ(stock(item), 3);
    const SaleOut sale = sales().create_sale(receipt({line(item, 1.5), line(item, 1.5)}));
    EXPECT_EQ(sale.items.size(), 2u);
    EXPECT_EQ(stock(item), 0);
}

TEST_F(SalesServiceTest, RefusalsWriteNothing) {
    const auto cash = account("Касса", 100);
    const auto retired = account("Старая касса");
    money().delete_account(retired);
    const auto item = product("Кабель", 300, 100, 10);

    struct Case {
        std::string name;
        SaleCreate in;
        std::string message;
    };
    auto with = [&](auto change) {
        SaleCreate in = receipt({line(item, 1)});
        change(in);
        return in;
    };
    const std::vector<Case> cases = {
        {"payment type", with([](SaleCreate& s) { s.payment_type = "card"; }),
         "payment_type должен быть cash или credit"},
        {"credit without client", with([](SaleCreate& s) { s.payment_type = "credit"; }),
         "Для продажи в долг выберите клиента"},
        {"credit with client 0", with([](SaleCreate& s) {
             s.payment_type = "CREDIT";
             s.client_id = 0;
         }),
         "Для продажи в долг выберите клиента"},
        {"unknown client", with([](SaleCreate& s) { s.client_id = 999; }), "Клиент не найден"},
        {"unknown credit client", with([](SaleCreate& s) {
             s.payment_type = "credit";
             s.client_id = 999;
         }),
         "Клиент не найден"},
        {"unknown shift", with([](SaleCreate& s) { s.shift_id = 5; }), "Смена не найдена"},
        {"empty", receipt({}), "Чек пуст"},
        {"zero qty", receipt({line(item, 1), line(item, 0)}), "Количество должно быть больше нуля"},
        {"negative qty", receipt({line(item, -1)}), "Количество должно быть больше нуля"},
        {"no product", receipt({line(item, 1), {std::nullopt, std::nullopt, 1}}),
         "Укажите товар или блюдо"},
        {"unknown product", receipt({line(item, 1), line(4242, 1)}), "Товар 4242 не найден"},
        {"unknown dish", receipt({{item, 77, 1}}), "Блюдо #77 не найдено"},
        {"retired account", with([&](SaleCreate& s) { s.account_id = retired; }),
         "Выбранный счёт не найден"},
        {"stock", receipt({line(item, 11)}),
         "Недостаточно «Кабель» на складе. Доступно: 10 шт, нужно: 11 шт"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(refusal(c.in), c.message) << c.name;
    }
    EXPECT_EQ(stock(item), 10);
    EXPECT_EQ(balance(cash), 100);
    EXPECT_EQ(count("sales"), 0);
    EXPECT_EQ(count("sale_items"), 0);
    EXPECT_EQ(count("operations"), 1);  // the opening balance
}

TEST_F(SalesServiceTest, CreditSaleOwesTheTotalAndMovesNoMoney) {
    const auto cash = account("Касса", 10);
    const auto item = product("Наушники", 1000, 700, 5);
    const auto anna = client("Анна");
    SaleCreate in = receipt({line(item, 1)});
    in.payment_type = "credit";
    in.client_id = anna;
    in.account_id = cash;  // no account for a credit sale

    const SaleOut sale = sales().create_sale(in);
    EXPECT_EQ(sale.status, "credit");
    EXPECT_EQ(sale.payment_type, "credit");
    EXPECT_EQ(sale.account_id, std::nullopt);
    EXPECT_EQ(sale.client_id, anna);
    EXPECT_EQ(sale.client_name, "Анна");
    EXPECT_EQ(sale.channel, "Касса · В долг");
    EXPECT_EQ(sale.debt_remaining, 1000);
    EXPECT_EQ(stock(item), 4);
    EXPECT_EQ(balance(cash), 10);
    const auto row = last_journal_row();
    EXPECT_EQ(row.account_id, std::nullopt);
    EXPECT_EQ(row.kind, "income");
    EXPECT_EQ(row.title, "Наушники × 1.0");
    EXPECT_EQ(row.detail, "В долг · Анна · продажа #" + std::to_string(sale.id));
    EXPECT_EQ(row.amount, 1000);

    // Channels that already say "долг" stay; an empty one becomes "В долг".
    for (const auto& [given, stored] : std::vector<std::pair<std::string, std::string>>{
             {"Продажа В ДОЛГ", "Продажа В ДОЛГ"}, {"", "В долг"}}) {
        in.channel = given;
        EXPECT_EQ(sales().create_sale(in).channel, stored);
    }
}

TEST_F(SalesServiceTest, AccountChoiceAndChannel) {
    const auto item = product("Услуга", 100, 0, 0, "шт", true);
    EXPECT_EQ(refusal(receipt({line(item, 1)})),
              "Нет активного счёта. Создайте счёт во вкладке «Баланс».");

    const auto bank2 = account("Банк Б", 0, "bank");
    const auto bank1 = account("Банк А", 0, "bank");
    EXPECT_EQ(sales().create_sale(receipt({line(item, 1)})).account_id, bank2);  // lowest id
    const auto cash = account("Касса 1");
    const SaleOut chosen = sales().create_sale(receipt({line(item, 1)}));
    EXPECT_EQ(chosen.account_id, cash);  // cash desks first
    EXPECT_EQ(chosen.channel, "Касса · Касса 1");

    SaleCreate in = receipt({line(item, 1)});
    in.account_id = bank1;
    in.channel = "Касса · Банк А";
    EXPECT_EQ(sales().create_sale(in).channel, "Касса · Банк А");
    in.channel = "";
    EXPECT_EQ(sales().create_sale(in).channel, "Банк А");
    EXPECT_EQ(balance(bank1), 200);
    EXPECT_EQ(stock(item), 0);  // services keep no stock
}

TEST_F(SalesServiceTest, JournalTitleNamesOneLineWithItsQuantity) {
    account("Касса");
    const auto a = product("Сахар", 80, 50, 10, "кг");
    const auto b = product("Соль", 30, 10, 10);
    const auto c = product("Перец", 60, 20, 10);
    struct Case {
        std::vector<SaleItemIn> items;
        std::string title;
    };
    for (const Case& t : {Case{{line(a, 1)}, "Сахар × 1.0"}, Case{{line(a, 2.5)}, "Сахар × 2.5"},
                          Case{{line(a, 1), line(b, 1), line(c, 2)}, "Продажа (3 позиций)"}}) {
        sales().create_sale(receipt(t.items));
        EXPECT_EQ(last_journal_row().title, t.title);
    }
}

TEST_F(SalesServiceTest, RetiredProductsCanStillBeSold) {
    account("Касса");
    const auto item = product("Старый кабель", 100, 40, 3);
    service().core().db().run("UPDATE products SET is_active = 0 WHERE id = ?", item);
    EXPECT_EQ(sales().create_sale(receipt({line(item, 1)})).total, 100);
}

TEST_F(SalesServiceTest, DishLineTakesIngredientsByWeight) {
    account("Касса");
    const auto flour = product("Мука", 0, 80, 1, "кг");  // 80 ₽ per kg
    const auto cheese = product("Сыр", 0, 1, 500, "г");  // 1 ₽ per gram
    auto& db = service().core().db();
    db.run("INSERT INTO menu_dishes (name, sale_price) VALUES ('Пицца', 450)");
    const auto pizza = db.last_insert_id();
    db.run("INSERT INTO menu_dish_ingredients (dish_id, product_id, grams) VALUES (?, ?, 150)",
           pizza, flour);
    db.run("INSERT INTO menu_dish_ingredients (dish_id, product_id, grams) VALUES (?, ?, 100)",
           pizza, cheese);
    db.run("INSERT INTO menu_dishes (name, sale_price) VALUES ('Воздух', 10)");
    const auto empty_dish = db.last_insert_id();
    db.run("INSERT INTO menu_dishes (name, sale_price, is_active) VALUES ('Старое', 10, 0)");
    const auto inactive = db.last_insert_id();

    EXPECT_EQ(refusal(receipt({{std::nullopt, empty_dish, 1}})),
              "У блюда «Воздух» нет ингредиентов");
    EXPECT_EQ(refusal(receipt({{std::nullopt, inactive, 1}})),
              "Блюдо #" + std::to_string(inactive) + " не найдено");
    // Flour and the dish's own flour are checked together.
    EXPECT_EQ(refusal(receipt({{std::nullopt, pizza, 2}, line(flour, 0.8)})),
              "Недостаточно «Мука» на складе. Доступно: 1 кг, нужно: 1.1 кг");

    const SaleOut sale = sales().create_sale(receipt({{flour, pizza, 2}}));  // the dish wins
    ASSERT_EQ(sale.items.size(), 1u);
    EXPECT_EQ(sale.items[0].product_id, std::nullopt);
    EXPECT_EQ(sale.items[0].name, "Пицца");
    EXPECT_EQ(sale.items[0].price, 450);
    const double cost = 0.15 * 80 + 100 * 1;
    EXPECT_DOUBLE_EQ(sale.items[0].purchase_price, cost);
    EXPECT_EQ(sale.total, 900);
    EXPECT_DOUBLE_EQ(sale.profit, (450 - cost) * 2);
    EXPECT_NEAR(stock(flour), 0.7, 1e-9);
    EXPECT_NEAR(stock(cheese), 300, 1e-9);
}

TEST_F(SalesServiceTest, ListIsNewestFirstWithReturnedQuantities) {
    const auto cash = account("Касса");
    const auto item = product("Кабель", 100, 40, 10);
    const auto anna = client("Анна");
    clock().set_fixed_local("2026-03-14 09:00:00");
    const auto older = sales().create_sale(receipt({line(item, 3)}));
    clock().set_fixed_local("2026-03-15 09:00:00");
    SaleCreate for_anna = receipt({line(item, 1)});
    for_anna.client_id = anna;
    const auto first_today = sales().create_sale(for_anna).id;
    const auto second_today = sales().create_sale(receipt({line(item, 1)})).id;
    // Made earlier in the day but stored last.
    clock().set_fixed_local("2026-03-15 08:00:00");
    const auto early = sales().create_sale(receipt({line(item, 1)})).id;
    service().returns().create_return(older.id, {{{older.items[0].id, 1.0}}, cash, std::nullopt});

    const auto list = sales().list_sales(100);
    std::vector<std::int64_t> ids;
    for (const auto& sale : list) {
        ids.push_back(sale.id);
    }
    EXPECT_EQ(ids, (std::vector<std::int64_t>{second_today, first_today, early, older.id}));
    EXPECT_EQ(list[1].client_name, "Анна");
    EXPECT_EQ(list[0].client_name, std::nullopt);
    ASSERT_EQ(list[3].items.size(), 1u);
    EXPECT_EQ(list[3].items[0].returned_qty, 1);
    EXPECT_EQ(list[3].items[0].returnable_qty, 2);
    EXPECT_EQ(list[3].returned_amount, 100);
    EXPECT_EQ(sales().list_sales(2).size(), 2u);
    EXPECT_TRUE(sales().list_sales(0).empty());
    EXPECT_EQ(sales().get_sale(older.id)->items[0].returned_qty, 1);
    EXPECT_EQ(sales().get_sale(9999), std::nullopt);
}

namespace {

int count_statements(unsigned, void* counter, void*, void*) {
    ++*static_cast<int*>(counter);
    return 0;
}

}  // namespace

TEST_F(SalesServiceTest, ListRunsTheSameQueriesForAnyNumberOfSales) {
    account("Касса");
    const auto item = product("Кабель", 100, 40, 1000);
    auto statements_for_list = [&] {
        int counter = 0;
        sqlite3* db = service().core().db().handle();
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT, count_statements, &counter);
        const auto list = sales().list_sales(1000);
        sqlite3_trace_v2(db, 0, nullptr, nullptr);
        return std::make_pair(list.size(), counter);
    };
    for (int i = 0; i < 3; ++i) {
        sales().create_sale(receipt({line(item, 1), line(item, 2)}));
    }
    const auto [few, few_statements] = statements_for_list();
    for (int i = 0; i < 40; ++i) {
        sales().create_sale(receipt({line(item, 1), line(item, 2)}));
    }
    const auto [many, many_statements] = statements_for_list();
    EXPECT_EQ(few, 3u);
    EXPECT_EQ(many, 43u);
    EXPECT_EQ(many_statements, few_statements);
}

TEST(SaleDetailPatternTest, MatchesTheSaleNumberAsAWholeNumber) {
    struct Case {
        std::string detail;
        bool names_12;
    };
    const std::vector<Case> cases = {
        {"Продажа #12", true},
        {"Продажа #12, скидка 100 ₽", true},
        {"В долг · Анна · продажа #12", true},
        {"ПРОДАЖА   #12", true},
        {"продажа#12", true},
        {"продажа \t#12 · 1 000 ₽", true},
        {"Продажа #120", false},
        {"Продажа #112", false},
        {"Продажа #1", false},
        {"продажа # 12", false},
        {"Заказ #12", false},
        {"Продажа #120 · продажа #12", true},
        {"Продажа задачи #5 · продажа #12", true},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(detail_names_sale(c.detail, 12), c.names_12) << c.detail;
    }
}

TEST_F(SalesServiceTest, DeletingSaleTwelveKeepsTheRowsOfSale120) {
    const auto cash = account("Касса", 0);
    const auto item = product("Кабель", 100, 40, 10);
    auto& db = service().core().db();
    db.run(
        "INSERT INTO sqlite_sequence (name, seq) SELECT 'sales', 0 WHERE NOT EXISTS "
        "(SELECT 1 FROM sqlite_sequence WHERE name = 'sales')");
    db.run("UPDATE sqlite_sequence SET seq = 11 WHERE name = 'sales'");
    const auto twelve = sales().create_sale(receipt({line(item, 2)}));
    db.run("UPDATE sqlite_sequence SET seq = 119 WHERE name = 'sales'");
    const auto hundred_twenty = sales().create_sale(receipt({line(item, 1)}));
    ASSERT_EQ(twelve.id, 12);
    ASSERT_EQ(hundred_twenty.id, 120);
    {
        Operation op(service().core());
        write_journal(op, {std::nullopt, "income", "Заметка", "см. продажа #12", 0, ""});
        write_journal(op, {std::nullopt, "income", "Заметка", "см. продажа #120", 0, ""});
        op.commit();
    }

    EXPECT_TRUE(sales().delete_sale(12));
    EXPECT_FALSE(sales().delete_sale(12));
    EXPECT_EQ(stock(item), 9);
    EXPECT_EQ(balance(cash), 100);
    EXPECT_EQ(sales().get_sale(12), std::nullopt);
    EXPECT_EQ(count("sale_items"), 1);
    auto check = open_db();
    auto st = check.query("SELECT detail FROM operations ORDER BY id");
    std::vector<std::string> details;
    while (st.step()) {
        details.push_back(st.text(0));
    }
    EXPECT_EQ(details, (std::vector<std::string>{"Продажа #120", "см. продажа #120"}));
}

TEST_F(SalesServiceTest, DeletingACreditSaleGivesGoodsBackAndMovesNoMoney) {
    const auto cash = account("Касса", 500);
    const auto item = product("Наушники", 1000, 700, 2);
    const auto service_item = product("Настройка", 300, 0, 0, "шт", true);
    SaleCreate in = receipt({line(item, 1), line(service_item, 1)});
    in.payment_type = "credit";
    in.client_id = client("Анна");
    const auto sale = sales().create_sale(in);
    EXPECT_TRUE(sales().delete_sale(sale.id));
    EXPECT_EQ(stock(item), 2);
    EXPECT_EQ(stock(service_item), 0);
    EXPECT_EQ(balance(cash), 500);
    EXPECT_EQ(count("operations"), 1);  // only the opening balance is left
    EXPECT_EQ(count("sales"), 0);
}

TEST_F(SalesServiceTest, SalesWithReturnsOrDebtPaymentsAreNotDeleted) {
    const auto cash = account("Касса", 0);
    const auto item = product("Кабель", 100, 40, 10);
    const auto returned = sales().create_sale(receipt({line(item, 2)}));
    service().returns().create_return(returned.id,
                                      {{{returned.items[0].id, 1.0}}, std::nullopt, std::nullopt});
    SaleCreate credit = receipt({line(item, 1)});
    credit.payment_type = "credit";
    credit.client_id = client("Анна");
    const auto owed = sales().create_sale(credit);
    service().returns().pay_credit_sale(owed.id, {cash, 40.0, std::nullopt});

    const auto stock_before = stock(item);
    const auto balance_before = balance(cash);
    const auto rows_before = count("operations");
    for (const auto id : {returned.id, owed.id}) {
        try {
            sales().delete_sale(id);
            ADD_FAILURE() << "deleted sale " << id;
        } catch (const RuleError& e) {
            EXPECT_STREQ(e.what(),
                         "Нельзя удалить продажу, по которой были возвраты или погашения долга");
        }
    }
    EXPECT_EQ(stock(item), stock_before);
    EXPECT_EQ(balance(cash), balance_before);
    EXPECT_EQ(count("operations"), rows_before);
    EXPECT_EQ(count("sales"), 2);
    EXPECT_EQ(count("returns"), 1);
}

TEST_F(SalesServiceTest, SaleThatATaskNamesIsNotDeleted) {
    const auto cash = account("Касса", 0);
    const auto item = product("Кабель", 100, 40, 10);
    const auto sale = sales().create_sale(receipt({line(item, 1)}));
    auto& db = service().core().db();
    db.run("INSERT INTO tasks (number, title, sold_sale_id) VALUES (1, 'Ремонт', ?)", sale.id);
    EXPECT_THROW(sales().delete_sale(sale.id), SqliteError);
    EXPECT_EQ(stock(item), 9);
    EXPECT_EQ(balance(cash), 100);
    EXPECT_EQ(count("operations"), 1);
    EXPECT_TRUE(sales().get_sale(sale.id).has_value());
}

// A till that lost the answer sends the same attempt again: the stored sale comes back and
// nothing is sold, paid or journalled twice. Another key is another sale; a deleted sale frees
// its key.
TEST_F(SalesServiceTest, RepeatedCheckoutAttemptIsStoredOnce) {
    const auto cash = account("Касса");
    const auto cable = product("Кабель", 300, 100, 10);
    SaleCreate in = receipt({line(cable, 2)});
    in.request_id = "till-1-attempt-7";

    const SaleOut first = sales().create_sale(in);
    const auto journal_rows = count("operations");
    const SaleOut again = sales().create_sale(in);
    EXPECT_EQ(again.id, first.id);
    EXPECT_EQ(again.total, 600);
    EXPECT_EQ(count("sales"), 1);
    EXPECT_EQ(count("operations"), journal_rows);
    EXPECT_EQ(stock(cable), 8);
    EXPECT_EQ(balance(cash), 600);

    in.request_id = "till-1-attempt-8";
    EXPECT_NE(sales().create_sale(in).id, first.id);
    SaleCreate unkeyed = receipt({line(cable, 1)});
    sales().create_sale(unkeyed);
    sales().create_sale(unkeyed);
    EXPECT_EQ(count("sales"), 4);

    ASSERT_TRUE(sales().delete_sale(first.id));
    in.request_id = "till-1-attempt-7";
    EXPECT_NE(sales().create_sale(in).id, first.id);
    EXPECT_EQ(count("sale_requests"), 2);

    in.request_id = std::string(101, 'k');
    EXPECT_EQ(refusal(in), "request_id: не длиннее 100 символов");
}

// An id answers only the request it was made by. Another product, quantity, discount or channel
// under the same id is told apart and writes nothing; the stored sale stays as it was.
TEST_F(SalesServiceTest, ReusedCheckoutIdWithAnotherRequestIsRefused) {
    account("Касса");
    const auto cable = product("Кабель", 300, 100, 10);
    const auto plug = product("Вилка", 50, 10, 10);
    SaleCreate first = receipt({line(cable, 2)});
    first.request_id = "till-1-attempt-9";
    const SaleOut sale = sales().create_sale(first);

    SaleCreate other_product = first;
    other_product.items = {line(plug, 2)};
    SaleCreate other_qty = first;
    other_qty.items = {line(cable, 3)};
    SaleCreate other_discount = first;
    other_discount.discount = 10;
    SaleCreate other_channel = first;
    other_channel.channel = "Самовывоз";
    const auto before = count("operations");
    for (const SaleCreate& in : {other_product, other_qty, other_discount, other_channel}) {
        try {
            sales().create_sale(in);
            ADD_FAILURE() << "another request was answered with sale " << sale.id;
        } catch (const ConflictError& e) {
            EXPECT_STREQ(e.what(), "Этот request_id уже использован для другого запроса");
        }
    }
    EXPECT_EQ(count("sales"), 1);
    EXPECT_EQ(count("operations"), before);
    EXPECT_EQ(stock(cable), 8);
    EXPECT_EQ(stock(plug), 10);
    // The same request again is still the retry it always was.
    EXPECT_EQ(sales().create_sale(first).id, sale.id);
}

// The limit counts characters: a Cyrillic id of 100 letters is 200 bytes and still fits.
TEST_F(SalesServiceTest, CheckoutIdLimitCountsCharacters) {
    account("Касса");
    const auto cable = product("Кабель", 300, 100, 10);
    SaleCreate in = receipt({line(cable, 1)});
    std::string letters;
    for (int i = 0; i < 100; ++i) {
        letters += "ж";
    }
    in.request_id = letters;
    const SaleOut sale = sales().create_sale(in);
    EXPECT_EQ(sales().create_sale(in).id, sale.id);
    in.request_id = letters + "ж";
    EXPECT_EQ(refusal(in), "request_id: не длиннее 100 символов");
}

// A row kept before fingerprints were stored answers its sale to any request, as it did then.
TEST_F(SalesServiceTest, CheckoutIdStoredWithoutFingerprintAnswersItsSale) {
    account("Касса");
    const auto cable = product("Кабель", 300, 100, 10);
    SaleCreate in = receipt({line(cable, 1)});
    in.request_id = "old-till";
    const SaleOut sale = sales().create_sale(in);
    open_db().exec("UPDATE sale_requests SET fingerprint = NULL");
    in.items = {line(cable, 4)};
    EXPECT_EQ(sales().create_sale(in).id, sale.id);
    EXPECT_EQ(stock(cable), 9);
}
