#pragma once

// Fixture rows and checks shared by the task, preorder, menu and kiosk tests.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "backend/db/sqlite_db.h"
#include "backend/wire/errors.h"

namespace vendello::test {

// The message of the business-rule error that `action` raises; empty when it raises none.
template <class F>
std::string rule_message(F&& action) {
    try {
        action();
    } catch (const backend::RuleError& e) {
        return e.what();
    }
    return {};
}

inline std::int64_t add_product(backend::Database& db, const std::string& name,
                                const std::string& unit, double purchase_price, double sale_price,
                                double stock, bool active = true) {
    db.run(
        "INSERT INTO products (sku, name, unit, purchase_price, sale_price, stock, is_active) "
        "VALUES (?, ?, ?, ?, ?, ?, ?)",
        "SKU-" + name, name, unit, purchase_price, sale_price, stock, active ? 1 : 0);
    return db.last_insert_id();
}

inline std::int64_t add_account(backend::Database& db, const std::string& name, double balance,
                                const std::string& kind = "cash") {
    db.run("INSERT INTO accounts (name, kind, balance) VALUES (?, ?, ?)", name, kind, balance);
    return db.last_insert_id();
}

// Table names are fixed texts of the tests.
inline std::int64_t count_rows(backend::Database& db, const std::string& table) {
    return db.scalar_int("SELECT COUNT(*) FROM " + table).value_or(-1);
}

}  // namespace vendello::test
