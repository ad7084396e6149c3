#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "backend/db/sqlite_db.h"

namespace vendello::bench {

// The same work as the server's, done directly on a connection in this process with statements
// prepared once: the floor that the server's HTTP, JSON and service layers add to.
class FloorRunner {
public:
    explicit FloorRunner(backend::Database& db);

    // A checkout of one unit of each product: reads, stock, sale, lines, balance, journal and the
    // sale read back, in one immediate transaction. A credit sale names the client and moves no
    // money.
    void checkout(const std::vector<std::int64_t>& products, bool credit, std::int64_t client_id);
    // Steps every row of the statement and reads every column, as the server does before it
    // builds JSON. Returns the row count.
    std::size_t read_all(const std::string& sql, const std::vector<std::string>& texts);

private:
    backend::Database& m_db;
    backend::Statement m_product;
    backend::Statement m_account;
    backend::Statement m_client;
    backend::Statement m_take_stock;
    backend::Statement m_insert_sale;
    backend::Statement m_insert_line;
    backend::Statement m_change_balance;
    backend::Statement m_journal;
    backend::Statement m_read_sale;
    backend::Statement m_read_lines;
    backend::Statement m_read_returned;
};

}  // namespace vendello::bench
