// Expenses paid from accounts, stock from expenses, and rent with the date of the next one.
#include <gtest/gtest.h>

#include "backend/money/expense_service.h"
#include "backend/test_support.h"
#include "backend/wire/errors.h"

using namespace vendello;
using namespace vendello::backend;

namespace {

class ExpenseServiceTest : public test::ServiceTest {
protected:
    ExpenseService& expenses() { return service().expenses(); }
    Database& db() { return service().core().db(); }

    std::int64_t add_account(const std::string& name, double balance, bool active = true) {
        db().run("INSERT INTO accounts (name, kind, balance, is_active) VALUES (?, 'bank', ?, ?)",
                 name, balance, active ? 1 : 0);
        return db().last_insert_id();
    }
    std::int64_t add_product(const std::string& sku, double stock) {
        db().run("INSERT INTO products (sku, name, stock) VALUES (?, 'Товар', ?)", sku, stock);
        return db().last_insert_id();
    }
    double balance(std::int64_t id) {
        return db().scalar_real("SELECT balance FROM accounts WHERE id = ?", id).value();
    }
    double stock(std::int64_t id) {
        return db().scalar_real("SELECT stock FROM products WHERE id = ?", id).value();
    }
    std::int64_t count(const std::string& table) {
        return db().scalar_int("SELECT COUNT(*) FROM " + table).value();
    }
    std::optional<std::string> setting(const std::string& key) {
        return db().scalar_text("SELECT value FROM settings WHERE key = ?", key);
    }
    static ExpenseCreate expense(const std::string& category, const std::string& name,
                                 double amount, std::optional<std::int64_t> account_id) {
        ExpenseCreate in;
        in.category = category;
        in.name = name;
        in.amount = amount;
        in.account_id = account_id;
        return in;
    }
    template <class F>
    static void expect_rule(F&& call, const std::string& message) {
        try {
            call();
            ADD_FAILURE() << "no error, expected: " << message;
        } catch (const RuleError& e) {
            EXPECT_EQ(e.what(), message);
        }
    }
};

struct Journal {
    std::string kind, title, detail;
    double amount = 0;
};

std::vector<Journal> journal(Database& db) {
    std::vector<Journal> out;
    auto rows = db.query("SELECT kind, title, detail, amount FROM operations ORDER BY id");
    while (rows.step()) {
        out.push_back({rows.text(0), rows.text(1), rows.text(2), rows.real(3)});
    }
    return out;
}

}  // namespace

TEST_F(ExpenseServiceTest, EachCategoryDebitsTheAccountUnderItsOwnTitle) {
    const auto bank = add_account("Банк", 100000);
    struct Case {
        const char* category;
        const char* title;
    };
    const std::vector<Case> cases = {
        {"Закупки", "Закупка на склад (вкладка «Расходы»)"},
        {"Заработная плата", "Зарплата: Коробки"},
        {"Аренда", "Аренда"},
        {"Благотворительность", "Благотворительность: Коробки"},
        {"Накопительный фонд", "Накопительный фонд"},
    };
    for (const Case& c : cases) {
        // The category is trimmed before it is checked.
        expenses().create_expense(
            expense(std::string(" ") + c.category + " ", " Коробки ", 100, bank));
    }
    EXPECT_DOUBLE_EQ(balance(bank), 99500);
    const auto rows = journal(db());
    ASSERT_EQ(rows.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(rows[i].kind, "expense");
        EXPECT_EQ(rows[i].title, cases[i].title);
        EXPECT_EQ(rows[i].detail, "Коробки");  // no note: the name
        EXPECT_DOUBLE_EQ(rows[i].amount, 100);
    }
}

TEST_F(ExpenseServiceTest, TheStoredExpenseIsAnsweredWithItsNote) {
    const auto bank = add_account("Банк", 1000);
    auto in = expense("Закупки", "Пакеты", 250.5, bank);
    in.note = "  для кассы ";
    in.sku = "  PK-1 ";
    in.qty = 3;
    const ExpenseOut out = expenses().create_expense(in);
    EXPECT_EQ(out.category, "Закупки");
    EXPECT_EQ(out.name, "Пакеты");
    EXPECT_EQ(out.sku, "PK-1");
    EXPECT_DOUBLE_EQ(out.amount, 250.5);
    EXPECT_DOUBLE_EQ(out.qty, 3);
    EXPECT_EQ(out.note, "для кассы");
    EXPECT_EQ(out.account_id, bank);
    EXPECT_EQ(out.created_at, "2026-03-15 12:00:00");  // local time
    EXPECT_EQ(journal(db()).back().detail, "для кассы");
    EXPECT_DOUBLE_EQ(balance(bank), 749.5);
}

TEST_F(ExpenseServiceTest, AZeroAmountKeepsTheAccountButMovesNoMoney) {
    const auto bank = add_account("Банк", 1000);
    auto in = expense("Закупки", "Образец", 0, bank);
    in.qty = 0;
    const ExpenseOut out = expenses().create_expense(in);
    EXPECT_EQ(out.account_id, bank);
    EXPECT_DOUBLE_EQ(out.qty, 1);  // a stored 0 reads as 1
    EXPECT_DOUBLE_EQ(db().scalar_real("SELECT qty FROM expenses").value(), 0);
    EXPECT_DOUBLE_EQ(balance(bank), 1000);
    EXPECT_EQ(count("operations"), 0);
}

TEST_F(ExpenseServiceTest, RefusedExpensesWriteNothing) {
    const auto bank = add_account("Банк", 100.4);
    const auto retired = add_account("Закрытый", 5000, false);
    const auto product = add_product("P-1", 5);

    auto negative_qty = expense("Закупки", "Клей", 10, bank);
    negative_qty.qty = -1;
    auto unknown_product = expense("Закупки", "Клей", 10, bank);
    unknown_product.add_to_stock = true;
    unknown_product.product_id = 999;
    auto stock_and_short = expense("Закупки", "Клей", 500, bank);
    stock_and_short.add_to_stock = true;
    stock_and_short.product_id = product;
    stock_and_short.qty = 10;
    struct Case {
        const char* label;
        ExpenseCreate in;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"category", expense("Прочее", "Клей", 10, bank), "Неизвестная категория расхода"},
        {"name", expense("Закупки", "  ", 10, bank), "Укажите название"},
        {"amount", expense("Закупки", "Клей", -1, bank), "Сумма не может быть отрицательной"},
        {"qty", negative_qty, "Количество не может быть отрицательным"},
        {"product", unknown_product, "Товар не найден"},
        {"unknown account", expense("Закупки", "Клей", 10, 999), "Счёт не найден"},
        {"unknown account, no money", expense("Закупки", "Клей", 0, 999), "Счёт не найден"},
        {"retired account", expense("Закупки", "Клей", 10, retired), "Счёт не найден"},
        {"short", stock_and_short,
         "Недостаточно средств на «Банк». Доступно: 100 ₽"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        expect_rule([&] { expenses().create_expense(c.in); }, c.message);
    }
    EXPECT_EQ(count("expenses"), 0);
    EXPECT_EQ(count("operations"), 0);
    EXPECT_DOUBLE_EQ(balance(bank), 100.4);
    EXPECT_DOUBLE_EQ(stock(product), 5);
}

TEST_F(ExpenseServiceTest, AddToStockFindsTheProductByIdOrSku) {
    const auto by_id = add_product("ID-1", 1);
    const auto by_sku = add_product("SKU-2", 2);

    auto with_id = expense("Закупки", "Лента", 0, std::nullopt);
    with_id.add_to_stock = true;
    with_id.product_id = by_id;
    with_id.sku = "SKU-2";  // the id wins
    with_id.qty = 4;
    expenses().create_expense(with_id);

    auto with_sku = expense("Закупки", "Лента", 0, std::nullopt);
    with_sku.add_to_stock = true;
    with_sku.sku = " SKU-2 ";
    with_sku.qty = 2.5;
    expenses().create_expense(with_sku);

    auto unknown_sku = with_sku;
    unknown_sku.sku = "NOPE";
    expenses().create_expense(unknown_sku);

    auto not_asked = with_sku;
    not_asked.add_to_stock = false;
    expenses().create_expense(not_asked);

    EXPECT_DOUBLE_EQ(stock(by_id), 5);
    EXPECT_DOUBLE_EQ(stock(by_sku), 4.5);
    EXPECT_EQ(count("expenses"), 4);
}

TEST_F(ExpenseServiceTest, ExpensesAreListedNewestFirstAndByExactCategory) {
    clock().set_fixed_local("2026-03-10 12:00:00");
    const auto older = expenses().create_expense(expense("Аренда", "Март", 10, std::nullopt));
    clock().set_fixed_local("2026-03-12 12:00:00");
    const auto newer = expenses().create_expense(expense("Закупки", "Лента", 5, std::nullopt));
    const auto same_time = expenses().create_expense(expense("Аренда", "Склад", 7, std::nullopt));

    const auto all = expenses().list_expenses(std::nullopt);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].id, same_time.id);  // equal times: the larger id first
    EXPECT_EQ(all[1].id, newer.id);
    EXPECT_EQ(all[2].id, older.id);
    EXPECT_EQ(expenses().list_expenses("").size(), 3u);
    const auto rent = expenses().list_expenses("Аренда");
    ASSERT_EQ(rent.size(), 2u);
    EXPECT_EQ(rent[1].id, older.id);
    EXPECT_TRUE(expenses().list_expenses("аренда").empty());
}

TEST_F(ExpenseServiceTest, RentSummaryFallsBackToTheFirstOfNextMonthWithoutStoringIt) {
    const RentSummaryOut empty = expenses().rent_summary();
    EXPECT_FALSE(empty.last_payment_at.has_value());
    EXPECT_FALSE(empty.last_payment_amount.has_value());
    EXPECT_EQ(empty.next_rent_date, "2026-04-01");
    EXPECT_TRUE(empty.items.empty());
    EXPECT_EQ(empty.total, 0);
    EXPECT_FALSE(setting("rent_next_date").has_value());

    db().run("INSERT INTO settings (key, value) VALUES ('rent_next_date', '')");
    EXPECT_EQ(expenses().rent_summary().next_rent_date, "2026-04-01");
    db().run("UPDATE settings SET value = '2026-05-07' WHERE key = 'rent_next_date'");
    EXPECT_EQ(expenses().rent_summary().next_rent_date, "2026-05-07");
}

TEST_F(ExpenseServiceTest, PayingRentDebitsStoresTheNextDateAndSummarises) {
    const auto bank = add_account("Банк", 100000);
    RentPayIn in;
    in.amount = 30000.004;
    in.account_id = bank;
    in.next_rent_date = "2026-04-05T00:00:00";
    const RentSummaryOut first = expenses().pay_rent(in);
    EXPECT_EQ(first.next_rent_date, "2026-04-05");
    EXPECT_EQ(setting("rent_next_date"), "2026-04-05");
    ASSERT_EQ(first.items.size(), 1u);
    EXPECT_EQ(first.items[0].name, "Аренда помещения");
    EXPECT_EQ(first.items[0].category, "Аренда");
    EXPECT_EQ(journal(db()).back().title, "Аренда");
    EXPECT_EQ(journal(db()).back().detail, "Аренда помещения");

    clock().set_fixed_local("2026-12-15 12:00:00");
    in.amount = 31000.003;
    in.description = " Склад ";
    in.comment = "за декабрь";
    in.next_rent_date.reset();
    const RentSummaryOut second = expenses().pay_rent(in);
    // Without a date: the first of next month from today, across the year end.
    EXPECT_EQ(second.next_rent_date, "2027-01-01");
    EXPECT_EQ(second.last_payment_at, "2026-12-15 12:00:00");  // local time
    EXPECT_EQ(second.last_payment_amount, 31000.003);
    EXPECT_EQ(second.items.front().name, "Склад");
    EXPECT_DOUBLE_EQ(second.total, 61000.01);
    EXPECT_EQ(journal(db()).back().detail, "за декабрь");
    EXPECT_NEAR(balance(bank), 100000 - 61000.007, 1e-6);
}

TEST_F(ExpenseServiceTest, RefusedRentPaymentsWriteNothing) {
    const auto bank = add_account("Банк", 1000);
    db().run("INSERT INTO settings (key, value) VALUES ('rent_next_date', '2026-04-01')");
    auto pay = [&](double amount, const std::string& description, std::optional<std::string> date) {
        RentPayIn in;
        in.amount = amount;
        in.account_id = bank;
        in.description = description;
        in.next_rent_date = std::move(date);
        return [this, in] { expenses().pay_rent(in); };
    };
    expect_rule(pay(0, "Аренда", std::nullopt), "Укажите сумму аренды");
    expect_rule(pay(100, "Аренда", "2026-02-30"), "Некорректная дата следующей аренды");
    expect_rule(pay(100, "Аренда", "05.04.2026"), "Некорректная дата следующей аренды");
    expect_rule(pay(100, "   ", std::nullopt), "Укажите название");
    expect_rule(
        pay(5000, "Аренда", "2026-05-01"),
        "Недостаточно средств на «Банк». Доступно: 1 000 ₽");
    EXPECT_EQ(count("expenses"), 0);
    EXPECT_EQ(count("operations"), 0);
    EXPECT_DOUBLE_EQ(balance(bank), 1000);
    EXPECT_EQ(setting("rent_next_date"), "2026-04-01");
}

TEST_F(ExpenseServiceTest, CalendarHelpers) {
    using Bounds = ExpenseService::MonthBounds;
    struct BoundsCase {
        const char* date;
        int offset;
        const char* first;
        const char* last;
    };
    for (const auto& c :
         std::vector<BoundsCase>{{"2026-02-10", 0, "2026-02-01", "2026-02-28"},
                                 {"2024-02-29", 0, "2024-02-01", "2024-02-29"},
                                 {"2026-01-31", -1, "2025-12-01", "2025-12-31"},
                                 {"2026-12-15", 1, "2027-01-01", "2027-01-31"},
                                 {"2026-03-31 23:59:59", 0, "2026-03-01", "2026-03-31"}}) {
        SCOPED_TRACE(c.date);
        const Bounds b = ExpenseService::month_bounds(c.date, c.offset);
        EXPECT_EQ(b.first, c.first);
        EXPECT_EQ(b.last, c.last);
    }
    EXPECT_TRUE(ExpenseService::is_valid_date("2024-02-29"));
    for (const char* bad :
         {"2026-02-29", "2026-13-01", "2026-1-01", "2026/01/01", "", "abcd-ef-gh"}) {
        EXPECT_FALSE(ExpenseService::is_valid_date(bad)) << bad;
    }
}
