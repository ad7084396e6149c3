// Debt payments of credit sales: full and partial, tolerance, journal texts.
#include <gtest/gtest.h>

#include "backend/money/money_service.h"
#include "backend/sales/return_service.h"
#include "backend/sales/sales_service.h"
#include "backend/test_support.h"

using namespace vendello;
using namespace vendello::backend;

namespace {

class DebtPaymentTest : public test::ServiceTest {
protected:
    void SetUp() override {
        m_cash = service().money().create_account({"Касса", "cash", 0}).id;
        m_anna = service().money().create_client({"Анна", {}, {}, {}}).id;
    }
    std::int64_t product(const std::string& name, double sale_price) {
        auto& db = service().core().db();
        db.run("INSERT INTO products (sku, name, sale_price, stock) VALUES (?, ?, ?, 100)",
               "SKU-" + name, name, sale_price);
        return db.last_insert_id();
    }
    SaleOut credit_sale(std::vector<std::pair<std::int64_t, double>> lines) {
        SaleCreate in;
        for (const auto& [id, qty] : lines) {
            in.items.push_back({id, std::nullopt, qty});
        }
        in.payment_type = "credit";
        in.client_id = m_anna;
        return service().sales().create_sale(in);
    }
    SaleOut pay(std::int64_t sale_id, std::optional<double> amount,
                std::optional<std::string> comment = std::nullopt) {
        return service().returns().pay_credit_sale(sale_id, {m_cash, amount, comment});
    }
    std::string refusal(std::int64_t sale_id, DebtPaymentCreate in) {
        try {
            service().returns().pay_credit_sale(sale_id, in);
        } catch (const RuleError& e) {
            return e.what();
        }
        return "(accepted)";
    }
    double balance() {
        return open_db().scalar_real("SELECT balance FROM accounts WHERE id = ?", m_cash).value();
    }
    std::pair<std::string, std::string> last_row() {
        auto db = open_db();
        auto st = db.query("SELECT title, detail FROM operations ORDER BY id DESC LIMIT 1");
        EXPECT_TRUE(st.step());
        return {st.text(0), st.text(1)};
    }

    std::int64_t m_cash = 0;
    std::int64_t m_anna = 0;
};

}  // namespace

TEST_F(DebtPaymentTest, PayingTheWholeDebtTurnsTheSaleIntoACashSale) {
    const SaleOut sale = credit_sale({{product("Наушники", 1000), 1}});
    const SaleOut paid = pay(sale.id, std::nullopt);
    EXPECT_EQ(paid.status, "completed");
    EXPECT_EQ(paid.payment_type, "cash");
    EXPECT_EQ(paid.account_id, m_cash);
    EXPECT_EQ(paid.paid_amount, 1000);
    EXPECT_EQ(paid.debt_remaining, 0);
    EXPECT_EQ(balance(), 1000);
    const auto [title, detail] = last_row();
    EXPECT_EQ(title, "Погашение долга");
    EXPECT_EQ(detail, "Погашение долга · Анна · Наушники · продажа #" + std::to_string(sale.id) +
                          " · 1 000 ₽");
    EXPECT_EQ(refusal(sale.id, {m_cash, std::nullopt, std::nullopt}),
              "Эта продажа не оформлена в долг");
}

TEST_F(DebtPaymentTest, PartialPaymentsKeepTheDebtOpen) {
    const SaleOut sale = credit_sale({{product("Наушники", 1000), 1}});
    const SaleOut first = pay(sale.id, 300.0, "  наличными ");
    EXPECT_EQ(first.status, "credit");
    EXPECT_EQ(first.payment_type, "credit");
    EXPECT_EQ(first.account_id, std::nullopt);
    EXPECT_EQ(first.paid_amount, 300);
    EXPECT_EQ(first.debt_remaining, 700);
    const auto [title, detail] = last_row();
    EXPECT_EQ(title, "Частичное погашение долга");
    EXPECT_EQ(detail, "Погашение долга · Анна · Наушники · продажа #" + std::to_string(sale.id) +
                          " · 300 ₽ · остаток 700 ₽ · наличными");

    EXPECT_EQ(
        refusal(sale.id, {m_cash, 700.01, std::nullopt}),
        "Сумма не может превышать остаток долга (700.00 ₽)");
    const SaleOut last = pay(sale.id, 700.005);  // within the tolerance
    EXPECT_EQ(last.status, "completed");
    EXPECT_EQ(last.debt_remaining, 0);
    EXPECT_DOUBLE_EQ(balance(), 1000.005);
    EXPECT_EQ(last_row().first, "Погашение долга");
}

TEST_F(DebtPaymentTest, GoodsLabelShowsFourLinesWithQuantities) {
    const SaleOut sale = credit_sale({{product("Кабель", 10), 2},
                                      {product("Шнур", 10), 0.5},
                                      {product("Зарядка", 10), 1},
                                      {product("Чехол", 10), 3},
                                      {product("Плёнка", 10), 1}});
    service().core().db().run("UPDATE sale_items SET name = '  ' WHERE id = ?", sale.items[2].id);
    service().money().delete_client(m_anna);
    pay(sale.id, 10.0);
    EXPECT_EQ(last_row().second,
              "Погашение долга · клиент · Кабель × 2, Шнур × 0.5, товар, "
              "Чехол × 3 и ещё 1 · продажа #" +
                  std::to_string(sale.id) + " · 10 ₽ · остаток 65 ₽");
}

TEST_F(DebtPaymentTest, RefusalsChangeNothing) {
    const auto item = product("Наушники", 1000);
    const SaleOut owed = credit_sale({{item, 1}});
    SaleCreate cash_in;
    cash_in.items = {{item, std::nullopt, 1}};
    const SaleOut cash_sale = service().sales().create_sale(cash_in);
    const SaleOut returned = credit_sale({{item, 1}});
    service().returns().create_return(returned.id,
                                      {{{returned.items[0].id, 1.0}}, std::nullopt, std::nullopt});
    const auto retired = service().money().create_account({"Старая", "cash", 0}).id;
    service().money().delete_account(retired);

    struct Case {
        std::int64_t sale_id;
        DebtPaymentCreate in;
        std::string message;
    };
    const std::vector<Case> cases = {
        {4242, {m_cash, 10.0, {}}, "Продажа не найдена"},
        {cash_sale.id, {m_cash, 10.0, {}}, "Эта продажа не оформлена в долг"},
        {owed.id, {retired, 10.0, {}}, "Выбранный счёт не найден"},
        {owed.id, {m_cash, 0.0, {}}, "Сумма погашения должна быть больше нуля"},
        {owed.id, {m_cash, -5.0, {}}, "Сумма погашения должна быть больше нуля"},
        {returned.id, {m_cash, 10.0, {}}, "Долг по этой продаже уже погашен"},
    };
    const double balance_before = balance();
    const auto rows = open_db().scalar_int("SELECT COUNT(*) FROM operations").value();
    for (const Case& c : cases) {
        EXPECT_EQ(refusal(c.sale_id, c.in), c.message);
    }
    EXPECT_EQ(balance(), balance_before);
    EXPECT_EQ(open_db().scalar_int("SELECT COUNT(*) FROM operations").value(), rows);
    EXPECT_EQ(service().sales().get_sale(owed.id)->paid_amount, 0);
}
