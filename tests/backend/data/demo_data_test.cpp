// The demo shop of a fresh installation: the counts, and that each group looks only at its
// own table so that nothing is written twice.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "backend/config/storage.h"
#include "backend/data/database_file.h"
#include "backend/data/demo_data.h"
#include "backend/test_support.h"

using namespace vendello;
using namespace vendello::backend;
namespace fs = std::filesystem;

namespace {

class DemoDataTest : public test::IsolatedTest {
protected:
    fs::path db_file() const { return dir() / "shop.sqlite3"; }
    Database open() { return connect(db_file()); }
    void seed() {
        Database db = open();
        seed_if_empty(db);
        EXPECT_FALSE(db.in_transaction());
    }
    std::int64_t count(Database& db, const std::string& sql) {
        return db.scalar_int(sql).value_or(-1);
    }
    std::vector<std::pair<std::string, std::int64_t>> table_counts(Database& db) {
        std::vector<std::pair<std::string, std::int64_t>> counts;
        for (const auto& table : db.table_names()) {
            counts.emplace_back(table, count(db, "SELECT COUNT(*) FROM " + table));
        }
        return counts;
    }
};

}  // namespace

TEST_F(DemoDataTest, FreshDatabaseOpensOnThePopulatedShop) {
    seed();
    Database db = open();
    const std::vector<std::pair<std::string, std::int64_t>> expected = {
        {"categories", 13},  {"products", 24},     {"accounts", 2},     {"clients", 5},
        {"suppliers", 3},    {"supply_orders", 4}, {"tasks", 3},        {"preorders", 1},
        {"operations", 2},   {"expenses", 9},      {"employees", 7},    {"salary_payments", 7},
        {"salary_fines", 1}, {"sales", 0},         {"kiosk_orders", 0},
    };
    for (const auto& [table, n] : expected) {
        EXPECT_EQ(count(db, "SELECT COUNT(*) FROM " + table), n) << table;
    }

    EXPECT_EQ(db.scalar_real("SELECT balance FROM accounts WHERE name = 'Касса' AND kind = 'cash'"),
              125000.0);
    EXPECT_EQ(db.scalar_real(
                  "SELECT balance FROM accounts WHERE name = 'Расчётный счёт' AND kind = 'bank'"),
              840000.0);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM clients WHERE name = 'ООО Северник' AND phone <> ''"),
              1);

    // Categories in their order, products in their categories, services without stock.
    EXPECT_EQ(db.scalar_text("SELECT group_concat(sort_order, ',') FROM "
                             "(SELECT sort_order FROM categories ORDER BY id)"),
              "1,2,3,4,5,6,7,8,9,10,11,12,13");
    EXPECT_EQ(db.scalar_text("SELECT name FROM categories WHERE sort_order = 13"),
              "Уценённые товары");
    EXPECT_EQ(count(db,
                    "SELECT COUNT(*) FROM products p JOIN categories c ON c.id = p.category_id "
                    "WHERE c.name = 'Услуги' AND p.is_service = 1 AND p.stock = 0"),
              4);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM products WHERE sku LIKE 'ART-_____'"), 8);
    EXPECT_EQ(db.scalar_real("SELECT stock FROM products WHERE sku = 'DR-001'"), 64.0);

    // Supplies all in the first category; only the accepted one has its acceptance time.
    EXPECT_EQ(count(db,
                    "SELECT COUNT(*) FROM supply_orders "
                    "WHERE category_id = (SELECT MIN(id) FROM categories) "
                    "AND purchase_price = sale_price AND supplier_id IS NOT NULL"),
              4);
    EXPECT_EQ(count(db,
                    "SELECT COUNT(*) FROM supply_orders WHERE status = 'accepted' "
                    "AND accepted_at IS NOT NULL AND qty = 2 AND purchase_price = 7800"),
              1);

    EXPECT_EQ(db.scalar_text("SELECT group_concat(number || ':' || status, ',') FROM "
                             "(SELECT number, status FROM tasks ORDER BY number DESC)"),
              "289:new,288:new,287:in_progress");
    EXPECT_EQ(db.scalar_text("SELECT description FROM tasks WHERE number = 288"),
              "Срочно к вечеру");
    EXPECT_EQ(db.scalar_text("SELECT product_text FROM preorders"), "ПК + монитор 27\"");

    // Operations on the cash account, the second one hour before the first.
    EXPECT_EQ(count(db,
                    "SELECT COUNT(*) FROM operations WHERE kind = 'income' AND "
                    "account_id = (SELECT id FROM accounts WHERE kind = 'cash') AND "
                    "title LIKE '% × 1'"),
              2);
    EXPECT_EQ(count(db,
                    "SELECT CAST(round((julianday(a.created_at) - julianday(b.created_at)) "
                    "* 24) AS INTEGER) FROM operations a, operations b "
                    "WHERE a.detail = 'Продажа #1051' AND b.detail = 'Продажа #1050'"),
              1);

    EXPECT_EQ(count(db,
                    "SELECT COUNT(*) FROM expenses WHERE "
                    "julianday('now', 'localtime') - julianday(created_at) BETWEEN 0 AND 20"),
              9);
    EXPECT_EQ(db.scalar_real("SELECT SUM(amount) FROM expenses"),
              0 + 1500 + 88597 + 2 * 130000 + 8000 + 2500 + 116000 + 65000.0);

    // Last month's salary: the first employee 18000, every other one the monthly salary.
    EXPECT_EQ(db.scalar_real("SELECT SUM(amount) FROM salary_payments"),
              18000 + 45000 + 65000 + 55000 + 35000 + 40000 + 30000.0);
    EXPECT_EQ(count(db,
                    "SELECT COUNT(*) FROM salary_payments WHERE "
                    "period_from = date('now', 'start of month', '-1 month') AND "
                    "period_to = date('now', 'start of month', '-1 day')"),
              7);
    EXPECT_EQ(db.scalar_real("SELECT f.amount FROM salary_fines f "
                             "WHERE f.employee_id = (SELECT MIN(id) FROM employees)"),
              1750.0);

    EXPECT_EQ(db.scalar_text("SELECT value FROM settings WHERE key = 'rent_next_date'"),
              db.scalar_text("SELECT date('now', 'start of month', '+1 month')"));
    EXPECT_EQ(db.scalar_text("SELECT value FROM settings WHERE key = 'profile_name'"),
              "Администратор");
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM settings"), 27);
}

TEST_F(DemoDataTest, SecondStartAddsNothing) {
    seed();
    Database db = open();
    const auto before = table_counts(db);
    seed();
    EXPECT_EQ(table_counts(db), before);
}

TEST_F(DemoDataTest, RetiredProductsStillCountAsACatalog) {
    seed();
    Database db = open();
    db.run("UPDATE products SET is_active = 0");
    seed();
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM products"), 24);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM products WHERE is_active = 1"), 0);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM categories"), 13);
}

TEST_F(DemoDataTest, RemovedRecurringExpensesComeBackAndOthersDoNot) {
    seed();
    Database db = open();
    db.run("DELETE FROM expenses WHERE category = 'Благотворительность' AND amount = 2500");
    db.run("DELETE FROM expenses WHERE category = 'Закупки'");
    seed();
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM expenses"), 6);
    EXPECT_EQ(count(db,
                    "SELECT COUNT(*) FROM expenses WHERE category = 'Благотворительность' "
                    "AND amount = 2500 AND qty = 1 AND "
                    "abs(julianday('now', 'localtime') - julianday(created_at) - 10) < 0.01"),
              1);
}

TEST_F(DemoDataTest, ExistingSettingsOnlyGainTheMissingKeys) {
    Database db = open();
    init_db(db);
    db.run(
        "INSERT INTO settings (key, value) VALUES ('profile_name', 'Мой магазин'), "
        "('dark_theme', '1'), ('rent_next_date', '2030-01-01')");
    seed();
    const std::vector<std::pair<std::string, std::optional<std::string>>> expected = {
        {"profile_name", "Мой магазин"},   // kept
        {"dark_theme", "1"},               // kept
        {"rent_next_date", "2030-01-01"},  // kept
        {"view_mode_tasks", "cards"},      // missing key added
        {"wh_scanner_mode", "hid"},
        {"wh_btn_add_kit", "1"},
        {"app_auth_pin_hash", ""},
        {"app_auth_pin_salt", std::nullopt},  // an Argon2id PIN keeps its salt in its hash
        {"email", std::nullopt},              // only written into an empty table
        {"honest_sign", std::nullopt},
        {"wh_scanner", std::nullopt},
    };
    for (const auto& [key, value] : expected) {
        EXPECT_EQ(db.scalar_text("SELECT value FROM settings WHERE key = ?", key), value) << key;
    }
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM settings"), 3 + 18);
}

TEST_F(DemoDataTest, ExistingCategoriesAreReusedAndNoCashMeansNoOperations) {
    Database db = open();
    init_db(db);
    db.run("INSERT INTO categories (name, sort_order) VALUES ('Своя', 1), ('Напитки', 9)");
    db.run("INSERT INTO accounts (name, kind, balance) VALUES ('Банк', 'bank', 10)");
    seed();
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM categories"), 14);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM categories WHERE name = 'Напитки'"), 1);
    EXPECT_EQ(count(db,
                    "SELECT COUNT(*) FROM products p JOIN categories c ON c.id = p.category_id "
                    "WHERE c.name = 'Напитки' AND c.sort_order = 9"),
              6);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM accounts"), 1);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM operations"), 0);
}
