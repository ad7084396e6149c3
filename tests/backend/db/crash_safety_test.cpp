// The headless server killed with SIGKILL in the middle of a load of sales, returns and
// transfers, and restarted on the same database each time: every answered operation is
// stored whole, and every operation that may have landed without an answer landed whole.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "backend/server_process.h"
#include "backend/test_support.h"
#include "backend/watchdog.h"

using namespace vendello;
using namespace std::chrono_literals;
using backend::Database;
using json = nlohmann::json;

namespace {

constexpr int kClients = 4;
constexpr int kKillsWithRestart = 5;
// Sales answered between two kills, at least.
constexpr int kMinSalesPerWindow = 5;
constexpr double kStartStock = 100000;
constexpr double kEps = 0.005;

struct ProductSeed {
    const char* sku;
    const char* name;
    double price;
};
constexpr ProductSeed kProducts[] = {{"CR-1", "Кабель", 250},
                                     {"CR-2", "Адаптер", 99.5},
                                     {"CR-3", "Чехол", 40},
                                     {"CR-4", "Плёнка", 75}};

enum class Kind { cash_sale, credit_sale, sale_return, transfer };

// One request of the load and what came back (status 0: no answer reached the client).
struct Attempt {
    Attempt(Kind k, std::string t, std::string p, json r)
        : kind(k), tag(std::move(t)), path(std::move(p)), request(std::move(r)) {}

    Kind kind;
    std::string tag;
    std::string path;
    json request;
    int status = 0;
    json answer;
};

// A sale line confirmed by a 201 answer, for later returns.
struct ConfirmedLine {
    std::int64_t sale_id;
    std::int64_t sale_item_id;
};

class CrashSafetyTest : public test::IsolatedTest {
protected:
    CrashSafetyTest() {
        Database db = backend::connect(backend::db_path());
        backend::init_db(db);
        // Opening balances are journalled, so every balance equals the sum of its journal.
        for (const auto& [name, kind, balance] :
             {std::tuple{"Касса", "cash", 50000.0}, std::tuple{"Банк", "bank", 20000.0}}) {
            db.run("INSERT INTO accounts (name, kind, balance) VALUES (?, ?, ?)", name, kind,
                   balance);
            const auto id = db.last_insert_id();
            m_accounts.push_back(id);
            db.run(
                "INSERT INTO operations (account_id, kind, title, detail, amount) "
                "VALUES (?, 'income', 'Начальный баланс', ?, ?)",
                id, std::string("Счёт «") + name + "»", balance);
        }
        for (const auto& p : kProducts) {
            db.run(
                "INSERT INTO products (sku, name, purchase_price, sale_price, stock) "
                "VALUES (?, ?, ?, ?, ?)",
                p.sku, p.name, p.price / 2, p.price, kStartStock);
            m_products.push_back(db.last_insert_id());
        }
        db.run("INSERT INTO clients (name) VALUES ('Покупатель')");
        m_client = db.last_insert_id();
    }

    // One client thread: requests until told to stop; connection failures are recorded as
    // unanswered and retried with the next request.
    void run_client(int index) {
        std::mt19937 rng(1000 + index);
        httplib::Client client("127.0.0.1", m_port);
        client.set_tcp_nodelay(true);
        client.set_connection_timeout(1, 0);
        client.set_read_timeout(5, 0);
        client.set_write_timeout(5, 0);
        std::vector<Attempt>& log = m_attempts[index];
        for (int n = 0; !m_stop; ++n) {
            Attempt a = next_attempt(rng, index, n);
            const auto res = client.Post(a.path, a.request.dump(), "application/json");
            if (res) {
                a.status = res->status;
                a.answer = json::parse(res->body, nullptr, false);
                if (res->status == 201 && a.kind != Kind::sale_return) {
                    remember_lines(a.answer);
                    ++m_answered_sales;
                }
            } else {
                std::this_thread::sleep_for(10ms);
            }
            log.push_back(std::move(a));
        }
    }

    Attempt next_attempt(std::mt19937& rng, int index, int n) {
        const std::string tag = "c" + std::to_string(index) + "-" + std::to_string(n);
        const int roll = std::uniform_int_distribution<int>(0, 99)(rng);
        if (roll < 20) {
            if (const auto line = pick_line(rng)) {
                return {Kind::sale_return,
                        "r" + tag,
                        "/api/sales/" + std::to_string(line->sale_id) + "/return",
                        {{"items", {{{"sale_item_id", line->sale_item_id}, {"qty", 1}}}},
                         {"note", "r" + tag}}};
            }
        }
        if (roll >= 20 && roll < 35) {
            const bool forward = roll % 2 == 0;
            return {Kind::transfer,
                    "t" + tag,
                    "/api/accounts/transfer",
                    {{"from_account_id", m_accounts[forward ? 0 : 1]},
                     {"to_account_id", m_accounts[forward ? 1 : 0]},
                     {"amount", 7.5},
                     {"comment", "t" + tag}}};
        }
        json items = json::array();
        const int lines = std::uniform_int_distribution<int>(1, 3)(rng);
        for (int i = 0; i < lines; ++i) {
            const auto product = m_products[std::uniform_int_distribution<std::size_t>(
                0, m_products.size() - 1)(rng)];
            items.push_back(
                {{"product_id", product}, {"qty", std::uniform_int_distribution<int>(1, 3)(rng)}});
        }
        const bool credit = roll >= 80;
        json body = {{"items", items}, {"channel", "s" + tag}, {"discount", roll % 3 == 0 ? 5 : 0}};
        if (credit) {
            body["payment_type"] = "credit";
            body["client_id"] = m_client;
        } else {
            body["account_id"] = m_accounts[0];
        }
        return {credit ? Kind::credit_sale : Kind::cash_sale, "s" + tag, "/api/sales", body};
    }

    void remember_lines(const json& sale) {
        if (!sale.is_object() || !sale.contains("items")) {
            return;
        }
        std::lock_guard lock(m_lines_mutex);
        for (const auto& item : sale["items"]) {
            m_lines.push_back({sale["id"].get<std::int64_t>(), item["id"].get<std::int64_t>()});
        }
    }

    std::optional<ConfirmedLine> pick_line(std::mt19937& rng) {
        std::lock_guard lock(m_lines_mutex);
        if (m_lines.empty()) {
            return std::nullopt;
        }
        return m_lines[std::uniform_int_distribution<std::size_t>(0, m_lines.size() - 1)(rng)];
    }

    // Waits until the clients have had `count` more sales answered: the server is under load
    // for that long whatever the speed of the machine (the watchdog ends a wait that hangs).
    void wait_for_answered_sales(int count) {
        const int target = m_answered_sales + count;
        while (m_answered_sales < target) {
            std::this_thread::sleep_for(2ms);
        }
    }

    std::vector<std::int64_t> m_accounts;
    std::vector<std::int64_t> m_products;
    std::int64_t m_client = 0;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_answered_sales{0};
    std::vector<Attempt> m_attempts[kClients];
    std::mutex m_lines_mutex;
    std::vector<ConfirmedLine> m_lines;
};

std::vector<std::int64_t> ids(Database& db, const std::string& sql, const std::string& key) {
    std::vector<std::int64_t> out;
    auto st = db.query(sql, key);
    while (st.step()) {
        out.push_back(st.int64(0));
    }
    return out;
}

std::string detail_of(const json& answer) {
    return answer.is_object() && answer.contains("detail") && answer["detail"].is_string()
               ? answer["detail"].get<std::string>()
               : answer.dump();
}

// The answered sale is stored as answered: its lines, its total and its own journal row.
void expect_sale_stored(Database& db, const Attempt& a, std::int64_t sale_id) {
    const json& sale = a.answer;
    EXPECT_EQ(sale["id"].get<std::int64_t>(), sale_id);
    auto lines = db.query(
        "SELECT id, product_id, qty, price FROM sale_items WHERE sale_id = ? ORDER BY id", sale_id);
    std::size_t i = 0;
    for (; lines.step(); ++i) {
        ASSERT_LT(i, a.request["items"].size()) << a.tag;
        EXPECT_EQ(lines.int64(0), sale["items"][i]["id"].get<std::int64_t>()) << a.tag;
        EXPECT_EQ(lines.int64(1), a.request["items"][i]["product_id"].get<std::int64_t>()) << a.tag;
        EXPECT_EQ(lines.real(2), a.request["items"][i]["qty"].get<double>()) << a.tag;
        EXPECT_EQ(lines.real(3), sale["items"][i]["price"].get<double>()) << a.tag;
    }
    EXPECT_EQ(i, a.request["items"].size()) << a.tag;
    EXPECT_NEAR(db.scalar_real("SELECT total FROM sales WHERE id = ?", sale_id).value(),
                sale["total"].get<double>(), kEps)
        << a.tag;
}

}  // namespace

TEST_F(CrashSafetyTest, KilledServerLeavesNoHalfWrittenOperation) {
    test::Watchdog watchdog(150s, "CrashSafetyTest");
    m_port = test::free_port();
    test::ServerProcess server(m_port, dir() / "server.log");
    server.start();
    ASSERT_TRUE(server.wait_healthy()) << server.output();

    std::vector<std::thread> clients;
    for (int i = 0; i < kClients; ++i) {
        clients.emplace_back([this, i] { run_client(i); });
    }
    // Each kill comes after a random number of answered sales, while more are in flight.
    std::mt19937 rng(42);
    std::uniform_int_distribution<int> window_sales(kMinSalesPerWindow, 2 * kMinSalesPerWindow);
    for (int kill = 0; kill < kKillsWithRestart; ++kill) {
        wait_for_answered_sales(window_sales(rng));
        server.kill_now();
        server.start();
        ASSERT_TRUE(server.wait_healthy()) << "restart " << kill + 1 << "\n" << server.output();
    }
    // The last stop is abrupt too, under load; the file is then checked as it was left.
    wait_for_answered_sales(window_sales(rng));
    server.kill_now();
    m_stop = true;
    for (auto& t : clients) {
        t.join();
    }

    Database db = backend::connect(backend::db_path());
    EXPECT_EQ(db.scalar_text("PRAGMA integrity_check"), "ok");
    EXPECT_FALSE(db.query("PRAGMA foreign_key_check").step());

    int answered_sales = 0;
    int unanswered = 0;
    int landed_unanswered = 0;
    for (const auto& log : m_attempts) {
        for (const Attempt& a : log) {
            SCOPED_TRACE(a.tag + " " + a.path + " " + a.request.dump());
            if (a.status == 0) {
                ++unanswered;
            }
            switch (a.kind) {
                case Kind::cash_sale:
                case Kind::credit_sale: {
                    const std::string channel =
                        a.tag + (a.kind == Kind::cash_sale ? " · Касса" : " · В долг");
                    const auto found = ids(db, "SELECT id FROM sales WHERE channel = ?", channel);
                    if (a.status == 201) {
                        ++answered_sales;
                        ASSERT_EQ(found.size(), 1u);
                        expect_sale_stored(db, a, found[0]);
                    } else if (a.status == 0) {
                        EXPECT_LE(found.size(), 1u);
                        landed_unanswered += found.size() == 1;
                    } else {
                        ADD_FAILURE() << a.status << " " << detail_of(a.answer);
                    }
                    break;
                }
                case Kind::sale_return: {
                    const auto found = ids(db, "SELECT id FROM returns WHERE note = ?", a.tag);
                    if (a.status == 201) {
                        ASSERT_EQ(found.size(), 1u);
                        EXPECT_EQ(found[0], a.answer["id"].get<std::int64_t>());
                    } else if (a.status == 400) {
                        EXPECT_TRUE(found.empty());
                        const std::string detail = detail_of(a.answer);
                        EXPECT_TRUE(detail.starts_with("Нельзя вернуть «") ||
                                    detail == "Продажа уже полностью возвращена")
                            << detail;
                    } else if (a.status == 0) {
                        EXPECT_LE(found.size(), 1u);
                        landed_unanswered += found.size() == 1;
                    } else {
                        ADD_FAILURE() << a.status << " " << detail_of(a.answer);
                    }
                    break;
                }
                case Kind::transfer: {
                    const auto rows = db.scalar_int(
                        "SELECT count(*) FROM operations WHERE detail LIKE '% · ' || ?", a.tag);
                    if (a.status == 200) {
                        EXPECT_EQ(rows, 2);
                    } else if (a.status == 400) {
                        EXPECT_EQ(rows, 0);
                        EXPECT_TRUE(detail_of(a.answer).starts_with("Недостаточно средств на «"));
                    } else if (a.status == 0) {
                        EXPECT_TRUE(rows == 0 || rows == 2) << *rows;
                        landed_unanswered += rows == 2;
                    } else {
                        ADD_FAILURE() << a.status << " " << detail_of(a.answer);
                    }
                    break;
                }
            }
        }
    }
    // Every answer the load windows counted is in the clients' logs.
    EXPECT_EQ(answered_sales, m_answered_sales.load());
    std::printf("answered sales: %d, requests without an answer: %d, of which landed: %d\n",
                answered_sales, unanswered, landed_unanswered);

    // Every sale in the file, answered or not, is whole.
    auto sales = db.query(
        "SELECT id, total, discount, payment_type, account_id, returned_amount, status "
        "FROM sales ORDER BY id");
    int sale_count = 0;
    while (sales.step()) {
        ++sale_count;
        const std::int64_t id = sales.int64(0);
        const double total = sales.real(1);
        const double discount = sales.real(2);
        const std::string number = std::to_string(id);
        SCOPED_TRACE("sale #" + number);
        const auto gross =
            db.scalar_real("SELECT sum(qty * price) FROM sale_items WHERE sale_id = ?", id);
        ASSERT_TRUE(gross.has_value()) << "a sale without lines";
        EXPECT_NEAR(total, std::max(0.0, *gross - discount), kEps);

        const std::string note = discount > 0 ? ", скидка 5 ₽" : "";
        const bool cash = sales.text(3) == "cash";
        const std::string own_detail =
            cash ? "Продажа #" + number + note : "В долг · Покупатель · продажа #" + number + note;
        auto own = db.query("SELECT account_id, amount, kind FROM operations WHERE detail = ?",
                            own_detail);
        ASSERT_TRUE(own.step()) << "no journal row " << own_detail;
        EXPECT_EQ(own.opt_int64(0), sales.opt_int64(4));
        EXPECT_EQ(own.opt_int64(0).has_value(), cash);
        EXPECT_NEAR(own.real(1), total, kEps);
        EXPECT_EQ(own.text(2), "income");
        EXPECT_FALSE(own.step()) << "two journal rows " << own_detail;

        // Its returns: each with lines, together never beyond what was sold, matching the
        // sale's returned amount and, when money went back, each with its refund row.
        EXPECT_NEAR(
            sales.real(5),
            db.scalar_real("SELECT coalesce(sum(amount), 0) FROM returns WHERE sale_id = ?", id)
                .value(),
            kEps);
        EXPECT_EQ(db.scalar_int("SELECT count(*) FROM returns r WHERE sale_id = ? AND NOT EXISTS "
                                "(SELECT 1 FROM return_items i WHERE i.return_id = r.id)",
                                id),
                  0);
        EXPECT_EQ(db.scalar_int("SELECT count(*) FROM sale_items s WHERE sale_id = ? AND qty + "
                                "0.009 < (SELECT coalesce(sum(qty), 0) FROM return_items i "
                                "WHERE i.sale_item_id = s.id)",
                                id),
                  0);
        auto refunds = db.query(
            "SELECT count(*), coalesce(sum(refund_cash), 0) FROM returns "
            "WHERE sale_id = ? AND refund_cash > 0.009",
            id);
        refunds.step();
        auto refund_rows = db.query(
            "SELECT count(*), coalesce(sum(amount), 0) FROM operations "
            "WHERE detail LIKE 'Возврат · продажа #' || ? || ' · %'",
            number);
        refund_rows.step();
        EXPECT_EQ(refund_rows.int64(0), refunds.int64(0));
        EXPECT_NEAR(refund_rows.real(1), refunds.real(1), kEps);
        const bool all_returned =
            db.scalar_int(
                "SELECT count(*) FROM sale_items s WHERE sale_id = ? AND qty - "
                "(SELECT coalesce(sum(qty), 0) FROM return_items i "
                "WHERE i.sale_item_id = s.id) > 0.009",
                id) == 0;
        EXPECT_EQ(sales.text(6) == "returned", all_returned);
    }
    EXPECT_GE(sale_count, answered_sales);

    // Stock moved only by sales and returns.
    for (const auto product : m_products) {
        const double sold =
            db.scalar_real("SELECT coalesce(sum(qty), 0) FROM sale_items WHERE product_id = ?",
                           product)
                .value();
        const double returned =
            db.scalar_real("SELECT coalesce(sum(qty), 0) FROM return_items WHERE product_id = ?",
                           product)
                .value();
        const double stock =
            db.scalar_real("SELECT stock FROM products WHERE id = ?", product).value();
        EXPECT_NEAR(stock, kStartStock - sold + returned, 1e-6) << "product " << product;
    }
    // Each balance is the sum of its journal, the opening balance included.
    for (const auto account : m_accounts) {
        const double balance =
            db.scalar_real("SELECT balance FROM accounts WHERE id = ?", account).value();
        const double journal =
            db.scalar_real(
                  "SELECT coalesce(sum(CASE kind WHEN 'income' THEN amount ELSE -amount "
                  "END), 0) FROM operations WHERE account_id = ?",
                  account)
                .value();
        EXPECT_NEAR(balance, journal, kEps) << "account " << account;
    }
}
