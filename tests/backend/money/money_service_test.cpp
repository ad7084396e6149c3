// Clients, accounts, adjustments, transfers, the debit step and the journal.
#include <gtest/gtest.h>

#include "backend/data/database_file.h"
#include "backend/db/service_helpers.h"
#include "backend/money/money_service.h"
#include "backend/test_support.h"

using namespace vendello;
using namespace vendello::backend;

namespace {

class MoneyServiceTest : public test::ServiceTest {
protected:
    MoneyService& money() { return service().money(); }

    std::int64_t account(const std::string& name, double balance,
                         const std::string& kind = "cash") {
        return money().create_account({name, kind, balance}).id;
    }
    double balance(std::int64_t id) {
        return open_db().scalar_real("SELECT balance FROM accounts WHERE id = ?", id).value();
    }
    std::int64_t journal_rows() {
        return open_db().scalar_int("SELECT COUNT(*) FROM operations").value();
    }
    struct Row {
        std::optional<std::int64_t> account_id;
        std::string kind, title, detail;
        double amount;
        std::string created_at;
    };
    std::vector<Row> journal() {
        auto db = open_db();
        auto st = db.query(
            "SELECT account_id, kind, title, detail, amount, created_at FROM operations ORDER BY "
            "id");
        std::vector<Row> rows;
        while (st.step()) {
            rows.push_back({st.opt_int64(0), st.text(1), st.text(2), st.opt_text(3).value_or(""),
                            st.real(4), st.text(5)});
        }
        return rows;
    }
};

}  // namespace

TEST_F(MoneyServiceTest, OpeningAccountsChecksKindNameAndDuplicates) {
    const AccountOut cash = money().create_account({"  Касса ", "", 500});
    EXPECT_EQ(cash.name, "Касса");
    EXPECT_EQ(cash.kind, "cash");
    EXPECT_EQ(cash.balance, 500);
    EXPECT_EQ(cash.inflow, 500);
    EXPECT_EQ(money().create_account({"Банк", "BANK", 0}).kind, "bank");

    struct Case {
        AccountCreate in;
        std::string message;
    };
    const std::vector<Case> refused = {
        {{"Сейф", "safe", 0}, "Тип счёта: cash или bank"},
        {{"   ", "cash", 0}, "Укажите название счёта"},
        {{"касса", "cash", 0}, "Счёт с таким названием уже есть"},
        {{"КАССА", "bank", 10}, "Счёт с таким названием уже есть"},
    };
    for (const auto& c : refused) {
        try {
            money().create_account(c.in);
            ADD_FAILURE() << "accepted " << c.in.name;
        } catch (const RuleError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }

    const auto rows = journal();
    ASSERT_EQ(rows.size(), 1u);  // the opening balance only; "Банк" opened with 0
    EXPECT_EQ(rows[0].kind, "income");
    EXPECT_EQ(rows[0].title, "Начальный баланс");
    EXPECT_EQ(rows[0].detail, "Счёт «Касса»");
    EXPECT_EQ(rows[0].created_at, "2026-03-15 12:00:00");  // local time

    // An account holding money is never hidden: its money would drop out of every total.
    try {
        money().delete_account(cash.id);
        FAIL();
    } catch (const RuleError& e) {
        EXPECT_STREQ(e.what(),
                     "Нельзя скрыть счёт «Касса»: его баланс 500 ₽. Сначала переведите деньги "
                     "на "
                     "другой счёт.");
    }
    EXPECT_EQ(money().list_accounts().size(), 2u);
    money().adjust_account(cash.id, {-499.995, ""});  // within the tolerance of 0

    // Retired, the name is free again.
    EXPECT_TRUE(money().delete_account(cash.id));
    EXPECT_FALSE(money().delete_account(cash.id));
    EXPECT_NO_THROW(money().create_account({"касса", "cash", 0}));
    EXPECT_NEAR(balance(cash.id), 0.005, 1e-9);  // retiring keeps the balance
}

TEST_F(MoneyServiceTest, NegativeOpeningBalanceStoresZeroWithoutJournal) {
    const AccountOut out = money().create_account({"Касса", "cash", -100});
    EXPECT_EQ(out.balance, 0);
    EXPECT_EQ(journal_rows(), 0);
}

TEST_F(MoneyServiceTest, AdjustingStopsAtZeroAndJournalsTheComment) {
    const auto id = account("Касса", 50);
    EXPECT_EQ(money().adjust_account(id, {-50.0, "  "}).balance, 0);
    try {
        money().adjust_account(id, {-0.01, ""});
        FAIL();
    } catch (const RuleError& e) {
        EXPECT_STREQ(e.what(), "Баланс не может быть отрицательным");
    }
    for (const std::optional<double>& zero :
         {std::optional<double>(0.0), std::optional<double>()}) {
        try {
            money().adjust_account(id, {zero, ""});
            FAIL();
        } catch (const RuleError& e) {
            EXPECT_STREQ(e.what(), "Укажите сумму не равную нулю");
        }
    }
    EXPECT_EQ(money().adjust_account(id, {120.5, " Размен "}).balance, 120.5);

    open_db().run("UPDATE accounts SET balance = 0 WHERE id = ?", id);
    money().delete_account(id);
    try {
        money().adjust_account(id, {10.0, ""});
        FAIL();
    } catch (const RuleError& e) {
        EXPECT_STREQ(e.what(), "Счёт не найден");
    }

    const auto rows = journal();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].kind, "expense");
    EXPECT_EQ(rows[1].title, "Списание со счёта");
    EXPECT_EQ(rows[1].detail, "Корректировка · Касса");
    EXPECT_EQ(rows[1].amount, 50);
    EXPECT_EQ(rows[2].kind, "income");
    EXPECT_EQ(rows[2].title, "Пополнение счёта");
    EXPECT_EQ(rows[2].detail, "Размен");
    EXPECT_EQ(rows[2].amount, 120.5);
}

TEST_F(MoneyServiceTest, TransferRefusalsChangeNothing) {
    const auto cash = account("Касса", 99.99);
    const auto bank = account("Банк", 10, "bank");
    const auto retired = account("Старая", 0);
    money().delete_account(retired);

    struct Case {
        AccountTransfer in;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{cash, cash, 10.0, {}}, "Выберите разные счета для перевода"},
        {{cash, bank, 0.0, {}}, "Сумма перевода должна быть больше нуля"},
        {{cash, bank, std::nullopt, {}}, "Сумма перевода должна быть больше нуля"},
        {{cash, bank, -5.0, {}}, "Сумма перевода должна быть больше нуля"},
        {{retired, bank, 5.0, {}}, "Счёт списания не найден"},
        {{cash, 999, 5.0, {}}, "Счёт зачисления не найден"},
        {{cash, bank, 100.0, {}},
         "Недостаточно средств на «Касса». Доступно: 100 ₽"},
    };
    const auto rows_before = journal_rows();
    for (const auto& c : cases) {
        try {
            money().transfer(c.in);
            ADD_FAILURE() << c.message;
        } catch (const RuleError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    EXPECT_EQ(balance(cash), 99.99);
    EXPECT_EQ(balance(bank), 10);
    EXPECT_EQ(journal_rows(), rows_before);
}

TEST_F(MoneyServiceTest, TransferWithinToleranceMovesMoneyAndWritesTwoRows) {
    const auto cash = account("Касса", 99.995);
    const auto bank = account("Банк", 0, "bank");
    const TransferOut out = money().transfer({cash, bank, 100.0, "  "});
    EXPECT_NEAR(out.from_account.balance, -0.005, 1e-9);
    EXPECT_EQ(out.to_account.balance, 100);
    EXPECT_EQ(out.amount, 100);
    money().transfer({bank, cash, 40.0, " инкассация "});

    const auto rows = journal();
    ASSERT_EQ(rows.size(), 5u);  // opening of Касса, then two pairs
    EXPECT_EQ(rows[1].account_id, cash);
    EXPECT_EQ(rows[1].kind, "expense");
    EXPECT_EQ(rows[1].title, "Перевод между счетами");
    EXPECT_EQ(rows[1].detail, "Перевод на «Банк»");
    EXPECT_EQ(rows[2].account_id, bank);
    EXPECT_EQ(rows[2].kind, "income");
    EXPECT_EQ(rows[2].detail, "Перевод с «Касса»");
    EXPECT_EQ(rows[1].created_at, "2026-03-15 12:00:00");
    EXPECT_EQ(rows[2].created_at, rows[1].created_at);
    EXPECT_EQ(rows[3].detail, "Перевод на «Касса» · инкассация");
    EXPECT_EQ(rows[4].detail, "Перевод с «Банк» · инкассация");

    // inflow and outflow sum the account's rows over all time.
    const auto accounts = money().list_accounts();
    ASSERT_EQ(accounts.size(), 2u);
    EXPECT_DOUBLE_EQ(accounts[0].inflow, 99.995 + 40);
    EXPECT_DOUBLE_EQ(accounts[0].outflow, 100);
    EXPECT_DOUBLE_EQ(accounts[1].inflow, 100);
    EXPECT_DOUBLE_EQ(accounts[1].outflow, 40);
}

// The all-time inflow and outflow must stay exactly what a pass over the journal in row order
// gives, whoever writes the journal and however: the amounts below have kopecks, so a sum in
// any other order differs in its last digits (checked first, so the comparison can fail).
TEST_F(MoneyServiceTest, InflowAndOutflowStayTheJournalsRowOrderSums) {
    const auto cash = account("Касса", 0);
    const auto bank = account("Банк", 1000, "bank");
    auto db = open_db();
    const auto write_rows = [&db](std::int64_t account_id, int count, std::uint32_t seed) {
        Transaction tx(db);
        for (int i = 0; i < count; ++i) {
            seed = seed * 1664525u + 1013904223u;
            const double amount = (seed % 1000000) / 100.0 + 0.07;
            db.run(
                "INSERT INTO operations (account_id, kind, title, amount) VALUES (?, ?, 'Тест', ?)",
                account_id, (seed >> 20) % 3 == 0 ? "expense" : "income", amount);
        }
        tx.commit();
    };
    const auto row_order_sum = [&db](std::int64_t account_id, const char* kind) {
        return db
            .scalar_real(
                "SELECT COALESCE(SUM(amount), 0) FROM operations NOT INDEXED "
                "WHERE account_id = ? AND kind = ?",
                account_id, kind)
            .value();
    };
    const auto check = [&](const std::string& step) {
        SCOPED_TRACE(step);
        const auto accounts = money().list_accounts();
        ASSERT_EQ(accounts.size(), 2u);
        for (const AccountOut& out : accounts) {
            EXPECT_EQ(out.inflow, row_order_sum(out.id, "income")) << out.name;
            EXPECT_EQ(out.outflow, row_order_sum(out.id, "expense")) << out.name;
        }
    };
    write_rows(cash, 3000, 7);
    write_rows(bank, 2000, 11);
    ASSERT_NE(row_order_sum(cash, "income"),
              db.scalar_real("SELECT SUM(amount) FROM (SELECT amount FROM operations "
                             "WHERE account_id = ? AND kind = 'income' ORDER BY amount)",
                             cash)
                  .value());
    check("rows appended by another connection");

    money().adjust_account(cash, {250.55, "пополнение"});
    money().transfer({bank, cash, 99.99, std::nullopt});
    check("adjustment and transfer");

    const auto middle = db.scalar_int(
                              "SELECT id FROM operations WHERE account_id = ? "
                              "AND kind = 'income' ORDER BY id LIMIT 1 OFFSET 1000",
                              cash)
                            .value();
    db.run("DELETE FROM operations WHERE id = ?", middle);
    check("a row deleted");
    db.run("UPDATE operations SET amount = amount + 0.01 WHERE id = ?", middle + 7);
    check("an amount changed");
    db.run("UPDATE operations SET account_id = ? WHERE id = ?", bank, middle + 8);
    db.run("UPDATE operations SET kind = 'expense' WHERE id = ? AND kind = 'income'", middle + 9);
    db.run("UPDATE operations SET account_id = NULL WHERE id = ?", middle + 10);
    check("rows moved between accounts and kinds");
    db.run(
        "INSERT INTO operations (id, account_id, kind, title, amount) "
        "VALUES (?, ?, 'income', 'Вставка', 12.34)",
        middle, cash);
    check("a row written under a lower id");

    // A file whose triggers are gone, such as an import from before them (and so from before
    // the schema versions), is summed as read.
    db.exec("DROP TRIGGER operations_flow_insert; PRAGMA user_version = 0");
    write_rows(cash, 10, 13);
    check("rows written without the triggers");
    backend::init_db(db);
    check("totals summed again at the next start");
}

TEST_F(MoneyServiceTest, DebitStepChecksInsideTheCallersOperation) {
    const auto cash = account("Касса", 100);
    {
        Operation op(service().core());
        money().debit_account(op, cash, 0, "Расход", "ничего");
        money().debit_account(op, std::nullopt, -5, "Расход", "ничего");
        money().debit_account(op, cash, 100.005, "Аренда", "Аренда за март");
        op.commit();
    }
    EXPECT_NEAR(balance(cash), -0.005, 1e-9);
    const auto rows = journal();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].kind, "expense");
    EXPECT_EQ(rows[1].title, "Аренда");
    EXPECT_EQ(rows[1].detail, "Аренда за март");
    EXPECT_EQ(rows[1].created_at, "2026-03-15 12:00:00");  // local time

    struct Case {
        std::optional<std::int64_t> id;
        double amount;
        std::string message;
    };
    for (const Case& c : {Case{std::nullopt, 5, "Счёт не найден"}, Case{77, 5, "Счёт не найден"},
                          Case{cash, 0.01,
                               "Недостаточно средств на «Касса». Доступно: 0 "
                               "₽"}}) {
        Operation op(service().core());
        try {
            money().debit_account(op, c.id, c.amount, "Расход", "");
            ADD_FAILURE() << c.message;
        } catch (const RuleError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST_F(MoneyServiceTest, ClientsListWithTurnoverSearchAndDeletion) {
    const auto anna = money().create_client({"Анна", "+7 900 111", std::nullopt, "пост."}).id;
    const auto boris = money().create_client({"Борис", std::nullopt, "b@x.ru", std::nullopt}).id;
    money().create_client({"", std::nullopt, std::nullopt, std::nullopt});
    {
        auto db = open_db();
        db.run("INSERT INTO sales (client_id, total, status) VALUES (?, 300, 'completed')", anna);
        db.run("INSERT INTO sales (client_id, total, status) VALUES (?, 200, 'returned')", anna);
    }

    const auto all = money().list_clients("");
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].name, "");  // character-code order
    EXPECT_EQ(all[1].name, "Анна");
    EXPECT_EQ(all[1].turnover, 500);
    EXPECT_EQ(all[1].orders_count, 2);
    EXPECT_EQ(all[2].orders_count, 0);

    struct Case {
        std::string q;
        std::vector<std::string> names;
    };
    for (const Case& c : {Case{"анн", {"Анна"}}, Case{"БОР", {"Борис"}}, Case{"900", {"Анна"}},
                          Case{"а%а", {"Анна"}}, Case{"nobody", {}}}) {
        std::vector<std::string> names;
        for (const auto& client : money().list_clients(c.q)) {
            names.push_back(client.name);
        }
        EXPECT_EQ(names, c.names) << c.q;
    }

    EXPECT_TRUE(money().delete_client(anna));
    EXPECT_FALSE(money().delete_client(anna));
    auto db = open_db();
    EXPECT_EQ(db.scalar_int("SELECT COUNT(*) FROM sales WHERE client_id IS NULL").value(), 2);
    EXPECT_TRUE(money().delete_client(boris));
}

TEST_F(MoneyServiceTest, JournalSearchFoldsCaseAndCapsTheLimit) {
    const auto cash = account("Касса", 10);
    money().adjust_account(cash, {5.0, "Размен монет"});
    clock().set_fixed_local("2026-03-16 09:00:00");
    money().transfer({cash, account("Банк", 0, "bank"), 1.0, std::nullopt});

    EXPECT_EQ(money().list_operations("", 500).size(), 4u);
    const auto found = money().list_operations("размен", 500);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].account_name, "Касса");
    EXPECT_EQ(money().list_operations("начальный", 500).size(), 1u);
    // Newest first by the stamp as text.
    const auto newest = money().list_operations("", 1);
    ASSERT_EQ(newest.size(), 1u);
    EXPECT_EQ(newest[0].title, "Перевод между счетами");
    EXPECT_EQ(money().list_operations("", -1).size(), 0u);

    {
        Operation op(service().core());
        for (int i = 0; i < 2100; ++i) {
            write_journal(op, {std::nullopt, "income", "Строка", std::nullopt, 1, ""});
        }
        op.commit();
    }
    EXPECT_EQ(money().list_operations("", 5000).size(), 2000u);
    EXPECT_EQ(money().list_operations("строка", 3).size(), 3u);
}
