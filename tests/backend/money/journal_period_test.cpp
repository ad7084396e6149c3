// The balance screen's reads: the period's money figures, the journal a page at a time, the
// debts however old, and the expenses a page at a time.
#include <gtest/gtest.h>

#include "backend/money/expense_service.h"
#include "backend/money/money_service.h"
#include "backend/sales/return_service.h"
#include "backend/sales/sales_service.h"
#include "backend/test_support.h"

using namespace vendello;
using namespace vendello::backend;

namespace {

class JournalPeriodTest : public test::ServiceTest {
protected:
    JournalPeriodTest() {
        m_cash = money().create_account({"Касса", "cash", 1000}).id;
        m_bank = money().create_account({"Банк", "bank", 0}).id;
        auto db = open_db();
        db.run(
            "INSERT INTO products (sku, name, sale_price, stock) VALUES ('K', 'Кабель', 500, 1e6)");
        m_item = db.last_insert_id();
        m_client = money().create_client({"Анна", "+7 900", std::nullopt, std::nullopt}).id;
    }
    MoneyService& money() { return service().money(); }
    SaleOut sale(double qty, bool credit) {
        SaleCreate in;
        in.items = {{m_item, std::nullopt, qty}};
        in.client_id = m_client;
        if (credit) {
            in.payment_type = "credit";
        } else {
            in.account_id = m_cash;
        }
        return service().sales().create_sale(in);
    }
    double sql_sum(const std::string& where) {
        return open_db()
            .scalar_real("SELECT COALESCE(SUM(amount), 0) FROM operations WHERE " + where)
            .value();
    }
    static OperationPageQuery period(const std::string& from, const std::string& to = "") {
        OperationPageQuery q;
        q.date_from = from;
        if (!to.empty()) {
            q.date_to = to;
        }
        return q;
    }

    std::int64_t m_cash = 0;
    std::int64_t m_bank = 0;
    std::int64_t m_item = 0;
    std::int64_t m_client = 0;
};

}  // namespace

TEST_F(JournalPeriodTest, FiguresCountOnlyMoneyThatMovedAndTransfersOnlyForAnAccount) {
    const SaleOut owed = sale(10, true);  // 5 000 on credit: no money yet
    service().returns().pay_credit_sale(owed.id, {m_cash, 2000.0, std::nullopt});
    sale(1, false);  // 500 paid into the till
    money().transfer({m_cash, m_bank, 300.0, std::string("инкассация")});
    money().adjust_account(m_bank, {-100.0, ""});

    const auto all = money().summarize_operations(period("2026-03-01"));
    // Opening 1 000, repayment 2 000 and the sale 500; the credit sale and the transfer never.
    EXPECT_DOUBLE_EQ(all.income, 3500);
    EXPECT_DOUBLE_EQ(all.expense, 100);
    EXPECT_DOUBLE_EQ(all.total, 3400);
    EXPECT_DOUBLE_EQ(all.income, sql_sum("kind = 'income' AND account_id IS NOT NULL AND title <> "
                                         "'Перевод между счетами'"));

    struct Case {
        std::int64_t account;
        double income;
        double expense;
    };
    for (const Case& c : {Case{m_cash, 3500, 300}, Case{m_bank, 300, 100}}) {
        auto q = period("2026-03-01");
        q.account_id = c.account;
        const auto one = money().summarize_operations(q);
        EXPECT_DOUBLE_EQ(one.income, c.income) << c.account;
        EXPECT_DOUBLE_EQ(one.expense, c.expense) << c.account;
    }
    // The accounts' figures add up to the shop's, once the transfer's two halves cancel out.
    const auto accounts = money().list_accounts();
    double balances = 0;
    for (const auto& a : accounts) {
        balances += a.balance;
    }
    EXPECT_DOUBLE_EQ(balances, all.total);
}

TEST_F(JournalPeriodTest, LocalMidnightBoundsEveryRowWhateverTheZone) {
    // Every row is stamped in local time: the day starts at local midnight in any zone.
    for (const char* name : {test::kMoscow, test::kNewYork}) {
        test::LocalZone zone(name);
        auto db = open_db();
        db.run("DELETE FROM operations");
        const auto put = [&db, this](const char* kind, const char* title, double amount,
                                     const char* at) {
            db.run(
                "INSERT INTO operations (account_id, kind, title, detail, amount, created_at) "
                "VALUES (?, ?, ?, '', ?, ?)",
                m_cash, kind, title, amount, at);
        };
        put("income", "Пополнение счёта", 1, "2026-03-14 23:59:00");
        put("income", "Пополнение счёта", 10, "2026-03-15 00:01:00");
        put("income", "Перевод между счетами", 100, "2026-03-14 23:59:00");
        put("income", "Перевод между счетами", 1000, "2026-03-15 00:01:00");
        auto q = period("2026-03-15 00:00:00");
        q.account_id = m_cash;
        EXPECT_DOUBLE_EQ(money().summarize_operations(q).income, 1010) << name;
        const auto rows = money().list_operations("", 100, q);
        ASSERT_EQ(rows.size(), 2u) << name;
        // An interval ending the day before keeps exactly the other two.
        const auto before = money().summarize_operations(period("2026-03-14", "2026-03-14"));
        EXPECT_DOUBLE_EQ(before.income, 1) << name;  // the transfer is left out without an account
    }
}

TEST_F(JournalPeriodTest, PagesFollowOneAnotherAndTheSearchCoversAccountAndTime) {
    auto db = open_db();
    db.run("DELETE FROM operations");
    for (int i = 0; i < 450; ++i) {
        // Pairs of equal stamps: the id keeps the order of rows written in the same second.
        char at[32];
        std::snprintf(at, sizeof at, "2026-03-%02d %02d:%02d:00", 1 + i / 40, (i / 2) % 24, i % 60);
        db.run(
            "INSERT INTO operations (account_id, kind, title, detail, amount, created_at) "
            "VALUES (?, 'income', 'Пополнение', 'строка', 1, ?)",
            i % 3 == 0 ? m_bank : m_cash, std::string(at));
    }
    std::vector<std::int64_t> seen;
    OperationPageQuery q = period("2026-03-01");
    for (int page = 0; page < 4; ++page) {
        const auto rows = money().list_operations("", 200, q);
        for (const auto& row : rows) {
            seen.push_back(row.id);
        }
        if (rows.empty()) {
            break;
        }
        q.before_id = rows.back().id;
    }
    ASSERT_EQ(seen.size(), 450u);
    const auto all = money().list_operations("", 2000, period("2026-03-01"));
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].id, seen[i]);
    }

    OperationPageQuery by_name = period("2026-03-01");
    by_name.search = "БАНК";
    EXPECT_EQ(money().list_operations("", 2000, by_name).size(), 150u);
    OperationPageQuery by_time = period("2026-03-01");
    by_time.search = "03-02 05:";
    for (const auto& row : money().list_operations("", 2000, by_time)) {
        EXPECT_EQ(row.created_at.substr(5, 9), "03-02 05:");
    }
    EXPECT_FALSE(money().list_operations("", 2000, by_time).empty());
}

TEST_F(JournalPeriodTest, DebtsAreTheirRemainingRestHoweverOld) {
    const SaleOut old_debt = sale(4, true);  // 2 000, the oldest sale of the shop
    const SaleOut settled = sale(2, true);   // 1 000: 600 paid, then goods worth 500 back
    service().returns().pay_credit_sale(settled.id, {m_cash, 600.0, std::nullopt});
    service().returns().create_return(settled.id,
                                      {{{settled.items.front().id, 1.0}}, m_cash, std::nullopt});
    for (int i = 0; i < 320; ++i) {
        sale(1, false);
    }
    service().returns().pay_credit_sale(old_debt.id, {m_cash, 500.0, std::nullopt});

    const auto credit = service().sales().credit_sales(std::nullopt);
    ASSERT_EQ(credit.size(), 1u);
    EXPECT_EQ(credit[0].id, old_debt.id);
    const auto debtors = money().list_debtors();
    ASSERT_EQ(debtors.size(), 1u);
    EXPECT_EQ(debtors[0].name, "Анна");
    EXPECT_DOUBLE_EQ(debtors[0].debt, 1500);
    EXPECT_EQ(debtors[0].sales_count, 1);

    OperationPageQuery q;
    const auto rows = money().list_operations("В долг", 2000, q);
    ASSERT_EQ(rows.size(), 2u);
    for (const auto& row : rows) {
        ASSERT_TRUE(row.sale_id);
        EXPECT_EQ(row.sale_status, "credit");
        EXPECT_DOUBLE_EQ(*row.debt_remaining, *row.sale_id == old_debt.id ? 1500 : 0);
    }
    OperationPageQuery payments;
    payments.repayments = 1;
    payments.client_id = m_client;
    EXPECT_EQ(money().list_operations("", 20, payments).size(), 2u);
    payments.client_id = m_client + 1;
    EXPECT_TRUE(money().list_operations("", 20, payments).empty());
}

TEST_F(JournalPeriodTest, ExpensesComeAPageAtATimeWithTheWholeCategorysSum) {
    auto& expenses = service().expenses();
    for (int i = 0; i < 30; ++i) {
        ExpenseCreate in;
        in.category = i % 2 ? "Благотворительность" : "Закупки";
        in.name = "Расход " + std::to_string(i);
        in.amount = 10.0 + i;
        expenses.create_expense(in);
    }
    std::vector<std::int64_t> ids;
    std::optional<std::int64_t> before;
    for (int page = 0; page < 3; ++page) {
        for (const auto& e : expenses.list_expense_page("Закупки", 7, before)) {
            EXPECT_EQ(e.category, "Закупки");
            ids.push_back(e.id);
            before = e.id;
        }
    }
    EXPECT_EQ(ids.size(), 15u);
    const auto listed = expenses.list_expenses(std::string("Закупки"));
    for (std::size_t i = 0; i < listed.size(); ++i) {
        EXPECT_EQ(listed[i].id, ids[i]);
    }
    const auto sum = expenses.summarize_expenses(std::string("Закупки"));
    EXPECT_EQ(sum.count, 15);
    EXPECT_DOUBLE_EQ(
        sum.total, 10 * 15 + (0 + 2 + 4 + 6 + 8 + 10 + 12 + 14 + 16 + 18 + 20 + 22 + 24 + 26 + 28));

    ExpenseCreate purchase;
    purchase.category = "Закупки";
    purchase.name = "Кабель";
    purchase.sku = "K";
    purchase.qty = 2.5;
    purchase.add_to_stock = true;
    const auto added = expenses.create_expense(purchase);
    EXPECT_TRUE(added.stock_added);
    EXPECT_DOUBLE_EQ(added.qty, 2.5);
    purchase.sku = "нет такого";
    EXPECT_FALSE(expenses.create_expense(purchase).stock_added);
}

// The money screens' reads over a period are ranges of an index, never a walk over the journal
// or the expenses: one account's sums and page, a client's debt payments, an expense tab.
TEST_F(JournalPeriodTest, PeriodReadsUseAnIndexRange) {
    const struct {
        const char* read;
        const char* sql;
        const char* index;
    } reads[] = {
        {"sums of one account",
         "SELECT SUM(CASE WHEN o.kind = 'income' THEN o.amount END) FROM operations o "
         "WHERE o.account_id IS NOT NULL AND o.created_at >= ? AND o.account_id = ?",
         "COVERING INDEX idx_operations_account_created"},
        {"page of one account",
         "SELECT o.id, o.title FROM operations o LEFT JOIN accounts a ON a.id = o.account_id "
         "WHERE 1 AND o.created_at >= ? AND o.account_id = ? ORDER BY o.created_at DESC, o.id DESC "
         "LIMIT 200",
         "INDEX idx_operations_account_created"},
        {"a client's debt payments",
         "SELECT o.id, o.detail FROM operations o LEFT JOIN accounts a ON a.id = o.account_id "
         "WHERE 1 AND o.title IN ('Погашение долга', 'Частичное погашение долга') "
         "ORDER BY o.created_at DESC, o.id DESC",
         "INDEX idx_operations_debt_payments"},
        {"expense tab",
         "SELECT id FROM expenses WHERE category = ?1 ORDER BY created_at DESC, id DESC LIMIT 100",
         "INDEX idx_expenses_category"},
    };
    auto db = open_db();
    for (const auto& read : reads) {
        SCOPED_TRACE(read.read);
        auto st = db.query(std::string("EXPLAIN QUERY PLAN ") + read.sql);
        std::string plan;
        while (st.step()) {
            plan += st.text(3) + "\n";
        }
        EXPECT_NE(plan.find(read.index), std::string::npos) << plan;
        EXPECT_EQ(plan.find("SCAN o\n"), std::string::npos) << plan;
        EXPECT_EQ(plan.find("TEMP B-TREE FOR ORDER BY"), std::string::npos) << plan;
    }
}
