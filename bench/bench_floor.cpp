#include "bench_floor.h"

#include "backend/config/storage.h"

namespace vendello::bench {

using backend::Statement;

namespace {

// The values are dropped on purpose: fetching them is the work to be timed, and stepping alone
// would leave that cost out.
void read_row(Statement& st) {
    for (int i = 0; i < st.column_count(); ++i) {
        (void)st.value(i);
    }
}

// Runs the statement to its end and resets it, so that the next checkout can bind it again.
void read_rows(Statement& st) {
    while (st.step()) {
        read_row(st);
    }
    st.reset();
}

}  // namespace

// Keeps a reference to db, so the connection has to outlive the runner. The account query puts the
// cash kind first and then the lowest id, so a cash sale lands on the same account while the
// accounts stay as they are.
FloorRunner::FloorRunner(backend::Database& db)
    : m_db(db),
      m_product(db.prepare("SELECT id, name, sale_price, purchase_price, stock, unit, is_service "
                           "FROM products WHERE id = ?")),
      m_account(db.prepare("SELECT id, name, kind, balance FROM accounts WHERE is_active = 1 "
                           "ORDER BY CASE kind WHEN 'cash' THEN 0 ELSE 1 END, id LIMIT 1")),
      m_client(db.prepare("SELECT name FROM clients WHERE id = ?")),
      m_take_stock(
          db.prepare("UPDATE products SET stock = stock - ?, updated_at = ? WHERE id = ?")),
      m_insert_sale(db.prepare(
          "INSERT INTO sales (shift_id, client_id, account_id, total, discount, profit, channel, "
          "payment_type, status, created_at, paid_amount, returned_amount) "
          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0)")),
      m_insert_line(db.prepare(
          "INSERT INTO sale_items (sale_id, product_id, name, qty, price, purchase_price) "
          "VALUES (?, ?, ?, ?, ?, ?)")),
      m_change_balance(db.prepare("UPDATE accounts SET balance = balance + ? WHERE id = ?")),
      m_journal(
          db.prepare("INSERT INTO operations (account_id, kind, title, detail, amount, created_at) "
                     "VALUES (?, ?, ?, ?, ?, ?)")),
      m_read_sale(db.prepare(
          "SELECT s.id, s.total, s.discount, s.profit, s.channel, s.payment_type, s.status, "
          "       s.client_id, c.name AS client_name, s.account_id, s.paid_amount, "
          "       s.returned_amount, s.created_at "
          "FROM sales s LEFT JOIN clients c ON c.id = s.client_id WHERE s.id = ?")),
      m_read_lines(db.prepare("SELECT id, sale_id, product_id, name, qty, price, purchase_price "
                              "FROM sale_items WHERE sale_id = ? ORDER BY id")),
      m_read_returned(db.prepare("SELECT ri.sale_item_id, SUM(ri.qty) FROM return_items ri "
                                 "JOIN returns r ON r.id = ri.return_id "
                                 "WHERE r.sale_id = ? GROUP BY ri.sale_item_id")) {}

// The list must not be empty, because the journal row takes its title from the first line.
void FloorRunner::checkout(const std::vector<std::int64_t>& products, bool credit,
                           std::int64_t client_id) {
    // Noon on 2026-12-15 lies past the upper bound of the benchmark's year queries, so these sales
    // do not add to their sums.
    const std::string now = "2026-12-15 12:00:00";
    backend::Transaction tx(m_db);
    struct Line {
        std::int64_t id;
        std::string name;
        double price;
        double purchase;
    };
    std::vector<Line> lines;
    double total = 0;
    double profit = 0;
    // The service reads each product once for its line and once more for the stock check.
    for (int pass = 0; pass < 2; ++pass) {
        for (const std::int64_t id : products) {
            m_product.bind_all(id);
            if (!m_product.step()) {
                throw std::runtime_error("floor: no product");
            }
            // Lines and sums are gathered in the first pass alone. A product sold at 15 and bought
            // at 10 adds 15 to the total and 5 to the profit; counting both passes would give 30
            // and 10.
            if (pass == 0) {
                lines.push_back({id, m_product.text(1), m_product.real(2), m_product.real(3)});
                total += m_product.real(2);
                profit += m_product.real(2) - m_product.real(3);
            }
            m_product.reset();
        }
    }
    std::optional<std::int64_t> account;
    std::optional<std::int64_t> client;
    // One of the two optionals is filled here. An empty account is what later makes a credit sale
    // skip the balance update.
    if (credit) {
        m_client.bind_all(client_id);
        m_client.step();
        m_client.reset();
        client = client_id;
    } else {
        m_account.step();
        account = m_account.int64(0);
        m_account.reset();
    }
    for (const Line& line : lines) {
        m_take_stock.bind_all(1.0, now, line.id);
        m_take_stock.run();
        m_take_stock.reset();
    }
    m_insert_sale.bind_all(nullptr, client, account, total, 0.0, profit, "Касса",
                           credit ? "credit" : "cash", credit ? "credit" : "completed", now);
    m_insert_sale.run();
    m_insert_sale.reset();
    // Has to be read before the lines go in, since their inserts would replace it with a line's
    // id.
    const std::int64_t sale_id = m_db.last_insert_id();
    for (const Line& line : lines) {
        m_insert_line.bind_all(sale_id, line.id, line.name, 1.0, line.price, line.purchase);
        m_insert_line.run();
        m_insert_line.reset();
    }
    if (account) {
        m_change_balance.bind_all(total, *account);
        m_change_balance.run();
        m_change_balance.reset();
    }
    // Written for credit sales too, with the account left empty.
    m_journal.bind_all(account, "income", lines.front().name, "Продажа #" + std::to_string(sale_id),
                       total, now);
    m_journal.run();
    m_journal.reset();
    // The read back happens before the commit, so the transaction sees its own new rows.
    for (Statement* st : {&m_read_sale, &m_read_returned, &m_read_lines}) {
        st->bind_all(sale_id);
        read_rows(*st);
    }
    tx.commit();
}

std::size_t FloorRunner::read_all(const std::string& sql, const std::vector<std::string>& texts) {
    // Prepared anew for each call, so a timing of this method includes preparing the SQL.
    Statement st = m_db.prepare(sql);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // SQLite numbers its parameters from 1, the vector from 0.
        st.bind(static_cast<int>(i + 1), texts[i]);
    }
    std::size_t rows = 0;
    while (st.step()) {
        read_row(st);
        ++rows;
    }
    return rows;
}

}  // namespace vendello::bench
