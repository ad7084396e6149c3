// Sixteen clients at once over HTTP on a few products and accounts: sales of the last units,
// returns, transfers, stock changes and balance adjustments. Every answer is one of the
// expected ones, nothing is oversold, no balance goes below zero where the rules forbid it,
// and the balances and stock reconcile with what was written.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "backend/test_support.h"
#include "backend/watchdog.h"

using namespace vendello;
using namespace std::chrono_literals;
using json = nlohmann::json;

namespace {

constexpr int kClients = 16;
constexpr int kRequestsPerClient = 40;
constexpr double kTolerance = 0.009;

struct ProductSeed {
    const char* sku;
    const char* name;
    double purchase_price;
    double sale_price;
    double stock;
};
constexpr std::array<ProductSeed, 2> kProducts = {
    {{"CC-1", "Кабель", 10, 30, 4}, {"CC-2", "Адаптер", 25, 60, 3}}};

enum class Kind { sale, sale_return, transfer, stock, adjust };

// What the clients saw, gathered from every thread.
struct Tally {
    std::mutex mutex;
    std::vector<std::string> problems;
    std::array<std::atomic<int>, 2> stock_added{};
    std::array<std::atomic<int>, 2> stock_removed{};
    std::atomic<int> sales{0};
    std::atomic<int> sales_refused{0};
    std::atomic<int> returns{0};
    std::atomic<int> transfers{0};
    std::atomic<int> adjusts{0};
    std::atomic<int> stock_purchases{0};

    void problem(std::string text) {
        std::lock_guard lock(mutex);
        problems.push_back(std::move(text));
    }
};

class ConcurrencyTest : public test::ServerTest {
protected:
    ConcurrencyTest() {
        auto db = open_db();
        // The till starts empty and only receives: sales and transfers come in, refunds of
        // its own sales go out, so it can never be overdrawn legitimately.
        const std::tuple<const char*, const char*, double> accounts[] = {
            {"Касса", "cash", 0}, {"Сейф", "cash", 3000}, {"Банк", "bank", 3000}};
        for (const auto& [name, kind, balance] : accounts) {
            db.run("INSERT INTO accounts (name, kind, balance) VALUES (?, ?, ?)", name, kind,
                   balance);
            m_accounts.push_back(db.last_insert_id());
            if (balance > 0) {
                db.run(
                    "INSERT INTO operations (account_id, kind, title, detail, amount) "
                    "VALUES (?, 'income', 'Начальный баланс', ?, ?)",
                    m_accounts.back(), std::string("Счёт «") + name + "»", balance);
            }
        }
        for (const auto& p : kProducts) {
            db.run(
                "INSERT INTO products (sku, name, purchase_price, sale_price, stock) "
                "VALUES (?, ?, ?, ?, ?)",
                p.sku, p.name, p.purchase_price, p.sale_price, p.stock);
            m_products.push_back(db.last_insert_id());
        }
        db.run("INSERT INTO clients (name) VALUES ('Анна')");
        m_client = db.last_insert_id();
        m_journal_start = db.scalar_int("SELECT max(id) FROM operations").value();
    }

    std::int64_t till() const { return m_accounts[0]; }
    std::int64_t safe() const { return m_accounts[1]; }
    std::int64_t bank() const { return m_accounts[2]; }

    void run_client(int index) {
        std::mt19937 rng(7 + index);
        httplib::Client client("127.0.0.1", server().port());
        client.set_tcp_nodelay(true);
        client.set_connection_timeout(5, 0);
        client.set_read_timeout(60, 0);
        client.set_write_timeout(60, 0);
        for (int n = 0; n < kRequestsPerClient; ++n) {
            one_request(client, rng);
        }
    }

    void one_request(httplib::Client& client, std::mt19937& rng) {
        const auto pick = [&rng](int from, int to) {
            return std::uniform_int_distribution<int>(from, to)(rng);
        };
        const int roll = pick(0, 99);
        const std::size_t product = static_cast<std::size_t>(pick(0, 1));
        std::string path;
        json body;
        Kind kind = Kind::sale;
        std::optional<std::pair<std::int64_t, std::int64_t>> line;
        if (roll >= 40 && roll < 55) {
            std::lock_guard lock(m_lines_mutex);
            if (!m_lines.empty()) {
                line = m_lines[static_cast<std::size_t>(pick(0, int(m_lines.size()) - 1))];
            }
        }
        if (line) {
            kind = Kind::sale_return;
            path = "/api/sales/" + std::to_string(line->first) + "/return";
            body = {{"items", {{{"sale_item_id", line->second}, {"qty", 1}}}}};
        } else if (roll >= 55 && roll < 70) {
            kind = Kind::transfer;
            const std::int64_t from = pick(0, 1) ? safe() : bank();
            const std::int64_t to = pick(0, 3) == 0 ? till() : (from == safe() ? bank() : safe());
            path = "/api/accounts/transfer";
            body = {{"from_account_id", from}, {"to_account_id", to}, {"amount", pick(1, 30) * 50}};
        } else if (roll >= 70 && roll < 85) {
            kind = Kind::stock;
            const bool add = pick(0, 1) == 1;
            path = "/api/products/" + std::to_string(m_products[product]) + "/stock";
            body = {{"delta", add ? 1 : -1}, {"account_id", safe()}};
        } else if (roll >= 85) {
            kind = Kind::adjust;
            const int sign = pick(0, 1) ? 1 : -1;
            path = "/api/accounts/" + std::to_string(pick(0, 1) ? safe() : bank()) + "/adjust";
            body = {{"amount", sign * pick(1, 30) * 50}};
        } else {
            path = "/api/sales";
            body = {{"items",
                     {{{"product_id", m_products[product]}, {"qty", pick(1, 4) == 4 ? 2 : 1}}}}};
            if (pick(0, 3) == 0) {
                body["payment_type"] = "credit";
                body["client_id"] = m_client;
            } else {
                body["account_id"] = till();
            }
        }

        const auto res = client.Post(path, body.dump(), "application/json");
        const std::string what = path + " " + body.dump();
        if (!res) {
            m_tally.problem(what + ": no answer (" + httplib::to_string(res.error()) + ")");
            return;
        }
        const json answer = json::parse(res->body, nullptr, false);
        const std::string detail =
            answer.is_object() && answer.contains("detail") && answer["detail"].is_string()
                ? answer["detail"].get<std::string>()
                : std::string();
        const auto refused_with = [&](std::initializer_list<std::string> prefixes) {
            if (res->status != 400) {
                return false;
            }
            for (const auto& p : prefixes) {
                if (detail.starts_with(p)) {
                    return true;
                }
            }
            return false;
        };
        bool expected = false;
        switch (kind) {
            case Kind::sale:
                if (res->status == 201) {
                    expected = true;
                    ++m_tally.sales;
                    std::lock_guard lock(m_lines_mutex);
                    m_lines.emplace_back(answer["id"].get<std::int64_t>(),
                                         answer["items"][0]["id"].get<std::int64_t>());
                } else {
                    expected = refused_with({std::string("Недостаточно «") +
                                             kProducts[product].name + "» на складе. Доступно: "});
                    m_tally.sales_refused += expected;
                }
                break;
            case Kind::sale_return:
                expected = res->status == 201 ||
                           refused_with({"Нельзя вернуть «", "Продажа уже полностью возвращена"});
                m_tally.returns += res->status == 201;
                break;
            case Kind::transfer:
                if (res->status == 200) {
                    expected = true;
                    ++m_tally.transfers;
                    if (answer["from_account"]["balance"].get<double>() < -kTolerance) {
                        m_tally.problem(what + ": source overdrawn " + res->body);
                    }
                } else {
                    expected = refused_with({"Недостаточно средств на «"});
                }
                break;
            case Kind::stock:
                if (res->status == 200) {
                    expected = true;
                    if (body["delta"] == 1) {
                        ++m_tally.stock_added[product];
                        ++m_tally.stock_purchases;
                    } else {
                        ++m_tally.stock_removed[product];
                    }
                    if (answer["stock"].get<double>() < -kTolerance) {
                        m_tally.problem(what + ": stock below zero " + res->body);
                    }
                } else {
                    expected = refused_with(
                        {"Нельзя списать больше остатка (", "Недостаточно средств на «Сейф»"});
                }
                break;
            case Kind::adjust:
                if (res->status == 200) {
                    expected = true;
                    ++m_tally.adjusts;
                    if (answer["balance"].get<double>() < 0) {
                        m_tally.problem(what + ": balance below zero " + res->body);
                    }
                } else {
                    expected = refused_with({"Баланс не может быть отрицательным"});
                }
                break;
        }
        if (!expected) {
            m_tally.problem(what + ": " + std::to_string(res->status) + " " + res->body);
        }
    }

    std::vector<std::int64_t> m_accounts;
    std::vector<std::int64_t> m_products;
    std::int64_t m_client = 0;
    std::int64_t m_journal_start = 0;
    Tally m_tally;
    std::mutex m_lines_mutex;
    std::vector<std::pair<std::int64_t, std::int64_t>> m_lines;  // sale id, sale line id
};

}  // namespace

TEST_F(ConcurrencyTest, SixteenClientsKeepStockAndMoneyConsistent) {
    {
        test::Watchdog watchdog(180s, "ConcurrencyTest clients");
        std::vector<std::thread> clients;
        for (int i = 0; i < kClients; ++i) {
            clients.emplace_back([this, i] { run_client(i); });
        }
        for (auto& t : clients) {
            t.join();
        }
    }
    for (const auto& p : m_tally.problems) {
        ADD_FAILURE() << p;
    }
    // The run did race for the last units: some sales went through, some were refused.
    EXPECT_GT(m_tally.sales.load(), 0);
    EXPECT_GT(m_tally.sales_refused.load(), 0);

    auto db = open_db();
    // Nothing refused was written, nothing answered was lost.
    EXPECT_EQ(db.scalar_int("SELECT count(*) FROM sales"), m_tally.sales.load());
    EXPECT_EQ(db.scalar_int("SELECT count(*) FROM returns"), m_tally.returns.load());
    const auto journal_rows = [&](const char* title) {
        return db
            .scalar_int("SELECT count(*) FROM operations WHERE id > ? AND title = ?",
                        m_journal_start, title)
            .value();
    };
    EXPECT_EQ(journal_rows("Перевод между счетами"), 2 * m_tally.transfers.load());
    EXPECT_EQ(journal_rows("Пополнение счёта") + journal_rows("Списание со счёта"),
              m_tally.adjusts.load());
    EXPECT_EQ(journal_rows("Пополнение склада"), m_tally.stock_purchases.load());

    for (std::size_t i = 0; i < m_products.size(); ++i) {
        SCOPED_TRACE(kProducts[i].name);
        const double sold =
            db.scalar_real("SELECT coalesce(sum(qty), 0) FROM sale_items WHERE product_id = ?",
                           m_products[i])
                .value();
        const double returned =
            db.scalar_real("SELECT coalesce(sum(qty), 0) FROM return_items WHERE product_id = ?",
                           m_products[i])
                .value();
        const double stock =
            db.scalar_real("SELECT stock FROM products WHERE id = ?", m_products[i]).value();
        const double available = kProducts[i].stock + m_tally.stock_added[i].load() -
                                 m_tally.stock_removed[i].load() + returned;
        EXPECT_LE(sold, available + kTolerance);
        EXPECT_GE(stock, -kTolerance);
        EXPECT_NEAR(stock, available - sold, 1e-9);
    }
    EXPECT_EQ(db.scalar_int("SELECT count(*) FROM sale_items s WHERE qty + 0.009 < "
                            "(SELECT coalesce(sum(qty), 0) FROM return_items r "
                            "WHERE r.sale_item_id = s.id)"),
              0);

    // Every balance is its opening balance plus its journal, and none is overdrawn.
    for (const auto account : m_accounts) {
        SCOPED_TRACE("account " + std::to_string(account));
        const double balance =
            db.scalar_real("SELECT balance FROM accounts WHERE id = ?", account).value();
        const double journal =
            db.scalar_real(
                  "SELECT coalesce(sum(CASE kind WHEN 'income' THEN amount ELSE -amount "
                  "END), 0) FROM operations WHERE account_id = ?",
                  account)
                .value();
        EXPECT_NEAR(balance, journal, 0.005);
        EXPECT_GE(balance, -kTolerance);
    }
}
