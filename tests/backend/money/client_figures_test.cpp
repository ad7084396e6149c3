// A client's figures in the client list (turnover, orders, debt), the totals over all clients,
// and editing a client: all read against what the sales, returns and payments stored.
#include <gtest/gtest.h>

#include <functional>

#include "backend/money/money_service.h"
#include "backend/sales/return_service.h"
#include "backend/sales/sales_service.h"
#include "backend/test_support.h"

using namespace vendello;
using namespace vendello::backend;

namespace {

class ClientFiguresTest : public test::ServiceTest {
protected:
    void SetUp() override {
        m_cash = money().create_account({"Касса", "cash", 0}).id;
        m_item = product("Кабель", 500);
    }
    MoneyService& money() { return service().money(); }
    std::int64_t product(const std::string& name, double sale_price) {
        auto& db = service().core().db();
        db.run("INSERT INTO products (sku, name, sale_price, stock) VALUES (?, ?, ?, 1000)",
               "SKU-" + name, name, sale_price);
        return db.last_insert_id();
    }
    std::int64_t client(const std::string& name) {
        return money().create_client({name, std::nullopt, std::nullopt, std::nullopt}).id;
    }
    SaleOut sale(std::optional<std::int64_t> client_id, double qty, bool credit) {
        SaleCreate in;
        in.items = {{m_item, std::nullopt, qty}};
        in.client_id = client_id;
        if (credit) {
            in.payment_type = "credit";
        } else {
            in.account_id = m_cash;
        }
        return service().sales().create_sale(in);
    }
    void give_back(const SaleOut& sold, double qty) {
        service().returns().create_return(sold.id,
                                          {{{sold.items[0].id, qty}}, m_cash, std::nullopt});
    }
    void pay(const SaleOut& sold, std::optional<double> amount) {
        service().returns().pay_credit_sale(sold.id, {m_cash, amount, std::nullopt});
    }
    ClientOut listed(std::int64_t client_id) {
        for (const ClientOut& c : money().list_clients("")) {
            if (c.id == client_id) {
                return c;
            }
        }
        ADD_FAILURE() << "client " << client_id << " not listed";
        return {};
    }
    // What the sales themselves say each one still owes.
    double owed_by_sales(std::int64_t client_id) {
        double owed = 0;
        for (const SaleOut& s : service().sales().list_sales(1000)) {
            if (s.client_id == client_id) {
                owed += s.debt_remaining;
            }
        }
        return owed;
    }
    double stored_turnover(std::int64_t client_id) {
        return open_db()
            .scalar_real("SELECT SUM(total) FROM sales WHERE client_id = ?", client_id)
            .value_or(0);
    }

    std::int64_t m_cash = 0;
    std::int64_t m_item = 0;
};

}  // namespace

// Turnover is what the client's sales were sold for: a return does not lower it (nor the count).
TEST_F(ClientFiguresTest, TurnoverCountsEverySaleAsSoldReturnsIncluded) {
    const auto anna = client("Анна");
    const SaleOut first = sale(anna, 2, false);  // 1000
    sale(anna, 1, false);                        // 500
    give_back(first, 1);
    sale(client("Борис"), 3, false);  // 1500, someone else's

    const ClientOut listed_anna = listed(anna);
    EXPECT_EQ(listed_anna.turnover, 1500);
    EXPECT_EQ(listed_anna.turnover, stored_turnover(anna));
    EXPECT_EQ(listed_anna.orders_count, 2);
    EXPECT_EQ(listed_anna.debt, 0);
}

TEST_F(ClientFiguresTest, DebtIsWhatTheCreditSalesStillOwe) {
    struct Case {
        std::string what;
        std::function<void(std::int64_t)> history;
        double debt;
    };
    const std::vector<Case> cases = {
        {"no sales", [](std::int64_t) {}, 0},
        {"paid sale only", [this](std::int64_t c) { sale(c, 2, false); }, 0},
        {"credit sale", [this](std::int64_t c) { sale(c, 2, true); }, 1000},
        {"credit sale, 300 paid", [this](std::int64_t c) { pay(sale(c, 2, true), 300.0); }, 700},
        {"credit sale paid off", [this](std::int64_t c) { pay(sale(c, 2, true), std::nullopt); },
         0},
        {"credit sale, one of two returned",
         [this](std::int64_t c) { give_back(sale(c, 2, true), 1); }, 500},
        {"credit sale returned in full", [this](std::int64_t c) { give_back(sale(c, 2, true), 2); },
         0},
        {"two credit sales, one partly paid, and a paid sale",
         [this](std::int64_t c) {
             sale(c, 1, true);
             pay(sale(c, 4, true), 250.0);
             sale(c, 3, false);
         },
         500 + 1750},
    };
    for (const Case& c : cases) {
        const auto id = client(c.what);
        c.history(id);
        const ClientOut found = listed(id);
        EXPECT_DOUBLE_EQ(found.debt, c.debt) << c.what;
        EXPECT_DOUBLE_EQ(found.debt, owed_by_sales(id)) << c.what;
    }
}

TEST_F(ClientFiguresTest, SearchKeepsEachClientsOwnFigures) {
    const auto anna = client("Анна");
    pay(sale(anna, 2, true), 400.0);
    sale(client("Борис"), 1, true);

    const auto found = money().list_clients("анн");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].id, anna);
    EXPECT_EQ(found[0].debt, 600);
    EXPECT_EQ(found[0].turnover, 1000);
}

TEST_F(ClientFiguresTest, SummaryCountsAllClientsAndTheirSales) {
    EXPECT_EQ(money().client_summary().count, 0);
    EXPECT_EQ(money().client_summary().turnover, 0);
    const auto anna = client("Анна");
    const SaleOut first = sale(anna, 2, false);
    give_back(first, 1);
    sale(client("Борис"), 1, true);
    client("Вера");
    sale(std::nullopt, 5, false);  // a sale without a client is nobody's turnover

    const ClientSummaryOut summary = money().client_summary();
    EXPECT_EQ(summary.count, 3);
    EXPECT_EQ(summary.turnover, 1500);
    double listed_total = 0;
    for (const ClientOut& c : money().list_clients("")) {
        listed_total += c.turnover;
    }
    EXPECT_EQ(summary.turnover, listed_total);

    // A deleted client's sales stay, without a client, and leave the figures.
    money().delete_client(anna);
    EXPECT_EQ(money().client_summary().count, 2);
    EXPECT_EQ(money().client_summary().turnover, 500);
}

TEST_F(ClientFiguresTest, EditingChangesOnlyTheGivenFields) {
    const auto anna =
        money()
            .create_client({"Анна", "+7 900 111", std::string("a@x.ru"), std::string("пост.")})
            .id;
    pay(sale(anna, 2, true), 100.0);
    const auto text = [](const char* value) {
        return Patch<std::string>{true, std::string(value)};
    };
    const Patch<std::string> cleared{true, std::nullopt};
    using Field = Patch<std::string> ClientUpdate::*;
    const auto update = [](std::vector<std::pair<Field, Patch<std::string>>> given) {
        ClientUpdate in;
        for (const auto& [field, value] : given) {
            in.*field = value;
        }
        return in;
    };

    struct Case {
        std::string what;
        ClientUpdate in;
        std::string name;
        std::optional<std::string> phone, email, note;
    };
    const std::vector<Case> cases = {
        {"nothing given", {}, "Анна", "+7 900 111", "a@x.ru", "пост."},
        {"name only", update({{&ClientUpdate::name, text("Анна К.")}}), "Анна К.", "+7 900 111",
         "a@x.ru", "пост."},
        {"phone and note, stored as typed",
         update({{&ClientUpdate::phone, text(" 8 926 ")}, {&ClientUpdate::note, text("")}}),
         "Анна К.", " 8 926 ", "a@x.ru", ""},
        {"null clears e-mail and note",
         update({{&ClientUpdate::email, cleared}, {&ClientUpdate::note, cleared}}), "Анна К.",
         " 8 926 ", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto answer = money().update_client(anna, c.in);
        ASSERT_TRUE(answer) << c.what;
        EXPECT_EQ(answer->name, c.name) << c.what;
        EXPECT_EQ(answer->phone, c.phone) << c.what;
        EXPECT_EQ(answer->email, c.email) << c.what;
        EXPECT_EQ(answer->note, c.note) << c.what;
        // The answer carries the client's figures as the list does.
        EXPECT_EQ(answer->turnover, 1000) << c.what;
        EXPECT_EQ(answer->orders_count, 1) << c.what;
        EXPECT_EQ(answer->debt, 900) << c.what;
        auto db = open_db();
        auto st = db.query("SELECT name, phone, email, note FROM clients WHERE id = ?", anna);
        ASSERT_TRUE(st.step());
        EXPECT_EQ(st.text(0), c.name) << c.what;
        EXPECT_EQ(st.opt_text(1), c.phone) << c.what;
        EXPECT_EQ(st.opt_text(2), c.email) << c.what;
        EXPECT_EQ(st.opt_text(3), c.note) << c.what;
    }
    EXPECT_FALSE(money().update_client(anna + 100, update({{&ClientUpdate::name, text("Никто")}})));
    EXPECT_EQ(open_db().scalar_int("SELECT COUNT(*) FROM clients").value(), 1);
}
