// Returns of goods: money value, refund or debt reduction, stock, profit and status.
#include <gtest/gtest.h>

#include "backend/money/money_service.h"
#include "backend/sales/return_service.h"
#include "backend/sales/sales_service.h"
#include "backend/test_support.h"

using namespace vendello;
using namespace vendello::backend;

namespace {

class ReturnServiceTest : public test::ServiceTest {
protected:
    ReturnService& returns() { return service().returns(); }
    SalesService& sales() { return service().sales(); }

    std::int64_t product(const std::string& name, double sale_price, double purchase_price,
                         double stock, bool is_service = false) {
        auto& db = service().core().db();
        db.run(
            "INSERT INTO products (sku, name, purchase_price, sale_price, stock, is_service) "
            "VALUES (?, ?, ?, ?, ?, ?)",
            "SKU-" + name, name, purchase_price, sale_price, stock, is_service);
        return db.last_insert_id();
    }
    std::int64_t account(const std::string& name, double balance = 0) {
        return service().money().create_account({name, "cash", balance}).id;
    }
    SaleOut sell(std::vector<std::pair<std::int64_t, double>> lines, double discount = 0,
                 std::optional<std::int64_t> credit_client = std::nullopt) {
        SaleCreate in;
        for (const auto& [id, qty] : lines) {
            in.items.push_back({id, std::nullopt, qty});
        }
        in.discount = discount;
        if (credit_client) {
            in.payment_type = "credit";
            in.client_id = credit_client;
        }
        return sales().create_sale(in);
    }
    static ReturnCreate give_back(std::vector<std::pair<std::int64_t, std::optional<double>>> items,
                                  std::optional<std::int64_t> account_id = std::nullopt) {
        ReturnCreate in;
        for (const auto& [id, qty] : items) {
            in.items.push_back({id, qty});
        }
        in.account_id = account_id;
        return in;
    }
    std::string refusal(std::int64_t sale_id, const ReturnCreate& in) {
        try {
            returns().create_return(sale_id, in);
        } catch (const RuleError& e) {
            return e.what();
        }
        return "(accepted)";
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
    std::string last_detail() {
        return open_db().scalar_text("SELECT detail FROM operations ORDER BY id DESC").value();
    }
};

}  // namespace

TEST_F(ReturnServiceTest, DiscountIsSharedByTheReturnedLine) {
    const auto cash = account("Касса");
    const auto a = product("Кабель", 500, 300, 5);
    const auto b = product("Шнур", 500, 300, 5);
    const SaleOut sale = sell({{a, 1}, {b, 1}}, 100);  // total 900, profit 360
    ASSERT_EQ(sale.total, 900);

    ReturnCreate in = give_back({{sale.items[0].id, 1.0}});
    in.note = "  брак ";
    const ReturnOut out = returns().create_return(sale.id, in);
    EXPECT_EQ(out.sale_id, sale.id);
    EXPECT_EQ(out.amount, 450);
    EXPECT_EQ(out.refund_cash, 450);
    EXPECT_EQ(out.reduce_debt, 0);
    EXPECT_EQ(out.account_id, cash);
    EXPECT_EQ(out.note, "брак");
    EXPECT_EQ(out.created_at, "2026-03-15 12:00:00");
    ASSERT_EQ(out.items.size(), 1u);
    EXPECT_EQ(out.items[0].return_id, out.id);
    EXPECT_EQ(out.items[0].sale_item_id, sale.items[0].id);
    EXPECT_EQ(out.items[0].product_id, a);
    EXPECT_EQ(out.items[0].name, "Кабель");
    EXPECT_EQ(out.items[0].qty, 1);
    EXPECT_EQ(out.items[0].price, 500);
    ASSERT_TRUE(out.sale);
    EXPECT_DOUBLE_EQ(out.sale->profit, 180);
    EXPECT_EQ(out.sale->returned_amount, 450);
    EXPECT_EQ(out.sale->status, "completed");
    EXPECT_EQ(out.sale->items[0].returnable_qty, 0);

    EXPECT_EQ(stock(a), 5);
    EXPECT_EQ(stock(b), 4);
    EXPECT_EQ(balance(cash), 450);
    auto db = open_db();
    auto st = db.query(
        "SELECT account_id, kind, title, detail, amount, created_at FROM operations "
        "ORDER BY id DESC LIMIT 1");
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.int64(0), cash);
    EXPECT_EQ(st.text(1), "expense");
    EXPECT_EQ(st.text(2), "Возврат товара");
    EXPECT_EQ(st.text(3),
              "Возврат · продажа #" + std::to_string(sale.id) + " · Кабель × 1 · 450 ₽");
    EXPECT_EQ(st.real(4), 450);
    EXPECT_EQ(st.text(5), "2026-03-15 12:00:00");
}

TEST_F(ReturnServiceTest, ProfitFollowsWhatIsStillUnreturned) {
    account("Касса");
    const auto item = product("Кабель", 450, 270, 10);
    const SaleOut sale = sell({{item, 2}});  // total 900, profit 360
    const auto line = sale.items[0].id;

    const ReturnOut half = returns().create_return(sale.id, give_back({{line, 1.0}}));
    EXPECT_DOUBLE_EQ(half.sale->profit, 180);  // half of the goods, half of the profit
    EXPECT_EQ(half.sale->status, "completed");
    const ReturnOut rest = returns().create_return(sale.id, give_back({{line, 1.0}}));
    EXPECT_EQ(rest.amount, 450);
    EXPECT_DOUBLE_EQ(rest.sale->profit, 0);
    EXPECT_EQ(rest.sale->returned_amount, 900);
    EXPECT_EQ(rest.sale->status, "returned");
    EXPECT_EQ(refusal(sale.id, give_back({{line, 1.0}})), "Продажа уже полностью возвращена");

    // Three uneven parts with a discount: the profit stays proportional to what is kept.
    const SaleOut other = sell({{item, 4}}, 300);  // total 1500, profit (720) × 1500/1800 = 600
    const auto other_line = other.items[0].id;
    ASSERT_DOUBLE_EQ(other.profit, 600);
    const ReturnOut first = returns().create_return(other.id, give_back({{other_line, 1.0}}));
    EXPECT_EQ(first.amount, 375);
    EXPECT_NEAR(first.sale->profit, 600.0 * (1500 - 375) / 1500, 1e-9);
    const ReturnOut second = returns().create_return(other.id, give_back({{other_line, 2.0}}));
    EXPECT_NEAR(second.sale->profit, 600.0 * (1500 - 375 - 750) / 1500, 1e-9);
}

TEST_F(ReturnServiceTest, CreditReturnReducesTheDebtFirstThenPaysOut) {
    const auto cash = account("Касса", 1000);
    const auto item = product("Кабель", 100, 50, 10);
    const auto anna = service().money().create_client({"Анна", {}, {}, {}}).id;
    const SaleOut sale = sell({{item, 10}}, 0, anna);
    returns().pay_credit_sale(sale.id, {cash, 600.0, std::nullopt});
    ASSERT_EQ(balance(cash), 1600);

    const auto line = sale.items[0].id;
    // The paid-out part needs an account: the sale on credit has none of its own.
    EXPECT_EQ(refusal(sale.id, give_back({{line, 7.0}})), "Выберите счёт для возврата денег");
    const ReturnOut out = returns().create_return(sale.id, give_back({{line, 7.0}}, cash));
    EXPECT_EQ(out.amount, 700);
    EXPECT_EQ(out.reduce_debt, 400);
    EXPECT_EQ(out.refund_cash, 300);
    EXPECT_EQ(out.sale->paid_amount, 300);
    EXPECT_EQ(out.sale->debt_remaining, 0);
    EXPECT_EQ(out.sale->status, "credit");
    EXPECT_EQ(balance(cash), 1300);
    EXPECT_EQ(stock(item), 7);
}

TEST_F(ReturnServiceTest, UnpaidCreditReturnOnlyLowersTheDebt) {
    const auto cash = account("Касса", 100);
    const auto item = product("Кабель", 100, 50, 10);
    const auto anna = service().money().create_client({"Анна", {}, {}, {}}).id;
    const SaleOut sale = sell({{item, 3}}, 0, anna);
    const auto rows = count("operations");

    const ReturnOut out = returns().create_return(sale.id, give_back({{sale.items[0].id, 1.0}}));
    EXPECT_EQ(out.refund_cash, 0);
    EXPECT_EQ(out.reduce_debt, 100);
    EXPECT_EQ(out.account_id, std::nullopt);
    EXPECT_EQ(out.sale->debt_remaining, 200);
    EXPECT_EQ(balance(cash), 100);
    EXPECT_EQ(count("operations"), rows);  // no money moved, no journal row

    // An account that does not exist is refused even when nothing is paid out.
    EXPECT_EQ(refusal(sale.id, give_back({{sale.items[0].id, 1.0}}, 999)),
              "Выбранный счёт не найден или неактивен");
}

TEST_F(ReturnServiceTest, NeverBeyondTheSoldQuantity) {
    account("Касса");
    const auto item = product("Кабель", 100, 50, 10);
    const SaleOut sale = sell({{item, 3}});
    const auto line = sale.items[0].id;

    // The same line twice in one request: the second entry sees what the first takes.
    EXPECT_EQ(refusal(sale.id, give_back({{line, 2.0}, {line, 2.0}})),
              "Нельзя вернуть «Кабель»: доступно 1, запрошено 2");
    EXPECT_EQ(refusal(sale.id, give_back({{line, 2.0}})), "(accepted)");
    EXPECT_EQ(refusal(sale.id, give_back({{line, 2.0}})),
              "Нельзя вернуть «Кабель»: доступно 1, запрошено 2");
    EXPECT_EQ(refusal(sale.id, give_back({{line, 1.01}})),
              "Нельзя вернуть «Кабель»: доступно 1, запрошено 1.01");
    // Within the tolerance; the value is held at what is left of the total.
    const ReturnOut out = returns().create_return(sale.id, give_back({{line, 1.008}}));
    EXPECT_EQ(out.amount, 100);
    EXPECT_EQ(out.sale->status, "returned");
}

TEST_F(ReturnServiceTest, RefusalsWriteNothing) {
    const auto cash = account("Касса", 0);
    const auto retired = account("Старая");
    service().money().delete_account(retired);
    const auto item = product("Кабель", 100, 50, 10);
    const SaleOut sale = sell({{item, 2}});
    const SaleOut other = sell({{item, 1}});
    const SaleOut free_sale = sell({{item, 1}}, 100);
    auto& db = service().core().db();
    db.run("INSERT INTO sales (total, status) VALUES (10, 'completed')");
    const auto empty_sale = db.last_insert_id();
    const auto line = sale.items[0].id;

    struct Case {
        std::int64_t sale_id;
        ReturnCreate in;
        std::string message;
    };
    const std::vector<Case> cases = {
        {4242, give_back({{line, 1.0}}), "Продажа не найдена"},
        {sale.id, give_back({}), "Выберите позиции для возврата"},
        {empty_sale, give_back({{line, 1.0}}), "У продажи нет позиций"},
        {sale.id, give_back({{line, 1.0}, {other.items[0].id, 1.0}}),
         "Позиция #" + std::to_string(other.items[0].id) + " не принадлежит этой продаже"},
        {sale.id, give_back({{line, 0.0}}), "Количество возврата должно быть больше нуля"},
        {sale.id, give_back({{line, std::nullopt}}), "Количество возврата должно быть больше нуля"},
        {sale.id, give_back({{line, -1.0}}), "Количество возврата должно быть больше нуля"},
        {sale.id, give_back({{line, 1.0}}, retired), "Выбранный счёт не найден или неактивен"},
        {free_sale.id, give_back({{free_sale.items[0].id, 1.0}}),
         "Сумма возврата должна быть больше нуля"},
    };
    const auto stock_before = stock(item);
    const auto balance_before = balance(cash);
    const auto rows_before = count("operations");
    for (const Case& c : cases) {
        EXPECT_EQ(refusal(c.sale_id, c.in), c.message);
    }
    EXPECT_EQ(stock(item), stock_before);
    EXPECT_EQ(balance(cash), balance_before);
    EXPECT_EQ(count("operations"), rows_before);
    EXPECT_EQ(count("returns"), 0);
    EXPECT_EQ(sales().get_sale(sale.id)->returned_amount, 0);
}

TEST_F(ReturnServiceTest, ServiceAndDishLinesGiveNoStockButCountAsReturned) {
    const auto cash = account("Касса");
    const auto repair = product("Ремонт", 300, 0, 0, true);
    const SaleOut sale = sell({{repair, 1}});
    auto& db = service().core().db();
    db.run(
        "INSERT INTO sale_items (sale_id, product_id, name, qty, price, purchase_price) "
        "VALUES (?, NULL, 'Пицца', 1, 0, 0)",
        sale.id);
    const auto dish_line = db.last_insert_id();

    const ReturnOut out = returns().create_return(
        sale.id, give_back({{sale.items[0].id, 1.0}, {dish_line, 1.0}}, cash));
    EXPECT_EQ(out.sale->status, "returned");
    EXPECT_EQ(stock(repair), 0);
    EXPECT_EQ(out.items[1].product_id, std::nullopt);
}

TEST_F(ReturnServiceTest, RefundDetailListsThreeLinesAtMost) {
    account("Касса");
    std::vector<std::pair<std::int64_t, double>> lines;
    for (const char* name : {"А", "Б", "В", "Г"}) {
        lines.push_back({product(name, 10, 5, 10), 1});
    }
    const SaleOut sale = sell(lines);
    std::vector<std::pair<std::int64_t, std::optional<double>>> all;
    for (const auto& line : sale.items) {
        all.push_back({line.id, 1.0});
    }
    all[1].second = 0.5;
    returns().create_return(sale.id, give_back(all));
    EXPECT_EQ(last_detail(), "Возврат · продажа #" + std::to_string(sale.id) +
                                 " · А × 1, Б × 0.5, В × 1… · 35 ₽");
}
