#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "backend/config/storage.h"
#include "backend/data/database_file.h"
#include "backend/db/schema.h"
#include "backend/db/sqlite_db.h"
#include "backend/test_support.h"

namespace vendello::test {
namespace {

using backend::Database;

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void write_file(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> names_of(Database& db, const std::string& type) {
    std::vector<std::string> names;
    auto st = db.query(
        "SELECT name FROM sqlite_master WHERE type = ? AND name NOT LIKE 'sqlite_%' "
        "ORDER BY name",
        type);
    while (st.step()) {
        names.push_back(st.text(0));
    }
    return names;
}

std::string columns_of(Database& db, const std::string& table) {
    std::string joined;
    for (const std::string& name : db.table_columns(table)) {
        joined += (joined.empty() ? "" : " ") + name;
    }
    return joined;
}

// The order a table's rows are kept in: by rowid, or by every column of a table without one.
std::string row_order(Database& db, const std::string& table) {
    if (!db.scalar_int("SELECT 1 FROM sqlite_master WHERE name = ? AND sql LIKE '%WITHOUT ROWID%'",
                       table)) {
        return "rowid";
    }
    std::string order;
    for (const std::string& column : db.table_columns(table)) {
        order += (order.empty() ? "" : ", ") + column;
    }
    return order;
}

// Everything a second start could change: the schema text and every row of every table.
std::string snapshot(Database& db) {
    std::string out;
    auto schema = db.query("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY name");
    while (schema.step()) {
        out += schema.text(0) + "|" + schema.text(1) + "|" + schema.text(2) + "|" +
               schema.opt_text(3).value_or("") + "\n";
    }
    for (const std::string& table : names_of(db, "table")) {
        auto rows = db.prepare("SELECT * FROM " + table + " ORDER BY " + row_order(db, table));
        while (rows.step()) {
            out += table + ":";
            for (int i = 0; i < rows.column_count(); ++i) {
                out += " " + (rows.is_null(i) ? std::string("NULL") : rows.text(i));
            }
            out += "\n";
        }
    }
    return out;
}

// What a file is made of, by name: each table's columns (in any order: a step adds a column
// at the end of an older table), the indexes and the triggers.
std::map<std::string, std::set<std::string>> shape_of(Database& db) {
    std::map<std::string, std::set<std::string>> shape;
    for (const std::string& table : names_of(db, "table")) {
        const std::vector<std::string> columns = db.table_columns(table);
        shape["table " + table] = {columns.begin(), columns.end()};
    }
    for (const std::string type : {"index", "trigger"}) {
        const std::vector<std::string> names = names_of(db, type);
        shape[type] = {names.begin(), names.end()};
    }
    return shape;
}

std::int64_t version_of(Database& db) {
    return db.scalar_int("PRAGMA user_version").value_or(-1);
}

class StorageTest : public IsolatedTest {
protected:
    fs::path config_file() const { return app_dir() / "app_config.json"; }
    Database fresh_db() {
        Database db = backend::connect(dir() / "shop.sqlite3");
        backend::init_db(db);
        return db;
    }
};

const std::regex kTimestamp(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})");

// ---- fresh start ----

TEST_F(StorageTest, FreshStartCreatesDatabaseWithWholeSchemaAndNoConfigFile) {
    ASSERT_FALSE(fs::exists(app_dir()));
    Database db = backend::init_db();

    EXPECT_EQ(backend::data_dir(), app_dir());
    EXPECT_TRUE(fs::is_regular_file(app_dir() / "vendello.sqlite3"));
    EXPECT_FALSE(fs::exists(config_file()));
    EXPECT_FALSE(fs::exists(app_dir() / ".write_test"));

    const std::vector<std::string> tables = {"account_flows",
                                             "accounts",
                                             "categories",
                                             "clients",
                                             "employees",
                                             "expenses",
                                             "kiosk_accounts",
                                             "kiosk_order_items",
                                             "kiosk_orders",
                                             "menu_dish_ingredients",
                                             "menu_dishes",
                                             "operations",
                                             "preorders",
                                             "product_kit_items",
                                             "product_removals",
                                             "products",
                                             "return_items",
                                             "returns",
                                             "salary_fines",
                                             "salary_payments",
                                             "sale_day_lines",
                                             "sale_items",
                                             "sale_requests",
                                             "sales",
                                             "settings",
                                             "shifts",
                                             "suppliers",
                                             "supply_orders",
                                             "tasks"};
    EXPECT_EQ(names_of(db, "table"), tables);
    EXPECT_EQ(tables.size(), 29u);

    const std::vector<std::string> indexes = {"idx_clients_phone",
                                              "idx_expenses_category",
                                              "idx_kiosk_order_items_order",
                                              "idx_kiosk_orders_created",
                                              "idx_kiosk_orders_status",
                                              "idx_kit_component",
                                              "idx_kit_product",
                                              "idx_menu_dish_ingredients_dish",
                                              "idx_operations_account",
                                              "idx_operations_account_created",
                                              "idx_operations_created",
                                              "idx_operations_debt_payments",
                                              "idx_preorders_created",
                                              "idx_preorders_status_created",
                                              "idx_products_category",
                                              "idx_products_name",
                                              "idx_products_retired",
                                              "idx_products_row_version",
                                              "idx_products_sku",
                                              "idx_return_items_return",
                                              "idx_returns_sale",
                                              "idx_salary_fines_employee",
                                              "idx_salary_payments_employee",
                                              "idx_sale_items_sale",
                                              "idx_sale_requests_sale",
                                              "idx_sales_client",
                                              "idx_sales_created",
                                              "idx_sales_created_sums",
                                              "idx_sales_credit",
                                              "idx_sales_shift",
                                              "idx_supply_orders_status",
                                              "idx_tasks_active_number",
                                              "idx_tasks_sellable"};
    EXPECT_EQ(names_of(db, "index"), indexes);

    const std::vector<std::string> triggers = {"categories_renamed",
                                               "operations_flow_delete",
                                               "operations_flow_insert",
                                               "operations_flow_update",
                                               "products_listed_delete",
                                               "products_listed_insert",
                                               "products_listed_update",
                                               "sale_day_lines_line_delete_after",
                                               "sale_day_lines_line_delete_before",
                                               "sale_day_lines_line_insert",
                                               "sale_day_lines_return_delete_after",
                                               "sale_day_lines_return_delete_before",
                                               "sale_day_lines_return_insert_after",
                                               "sale_day_lines_return_insert_before"};
    EXPECT_EQ(names_of(db, "trigger"), triggers);

    EXPECT_EQ(db.scalar_text("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(db.scalar_int("PRAGMA foreign_keys"), 1);
    EXPECT_EQ(version_of(db), backend::kSchemaVersion);
}

TEST_F(StorageTest, ColumnsAreInStoredOrderIncludingMigrationColumns) {
    Database db = fresh_db();
    const std::map<std::string, std::string> expected = {
        {"settings", "key value"},
        {"categories", "id name parent_id sort_order"},
        {"products",
         "id sku name category_id purchase_price sale_price stock unit barcode is_service is_kit "
         "is_active created_at updated_at row_version"},
        {"clients", "id name phone email note created_at"},
        {"accounts", "id name kind balance is_active"},
        {"shifts", "id opened_at closed_at opened_by status"},
        {"sales",
         "id shift_id client_id account_id total discount profit channel payment_type status "
         "created_at paid_amount returned_amount stored_at"},
        {"sale_items", "id sale_id product_id name qty price purchase_price"},
        {"returns", "id sale_id account_id amount refund_cash reduce_debt note created_at"},
        {"return_items", "id return_id sale_item_id product_id name qty price"},
        {"operations", "id account_id kind title detail amount created_at"},
        {"suppliers", "id name contact_name phone email note created_at"},
        {"supply_orders",
         "id product_name supplier_id category_id product_id qty purchase_price sale_price "
         "account_id status created_at accepted_at"},
        {"tasks",
         "id number title status client_name client_phone cost deadline performer description "
         "is_active created_at sale_price completed_at sold_at sold_sale_id"},
        {"preorders",
         "id title status client_name client_phone product_text total prepaid paid issue_date "
         "created_at"},
        {"expenses", "id category name sku amount qty note account_id created_at"},
        {"employees", "id name email position monthly_salary pay_day is_active created_at"},
        {"kiosk_accounts", "id login password display_name created_at"},
        {"salary_payments",
         "id employee_id amount period_from period_to account_id expense_id created_at"},
        {"salary_fines", "id employee_id amount title created_at"},
        {"menu_dishes", "id name sale_price note is_active created_at updated_at"},
        {"menu_dish_ingredients", "id dish_id product_id grams"},
        {"kiosk_orders", "id number sale_id status total note created_at updated_at"},
        {"kiosk_order_items", "id order_id product_id name qty price"},
        {"product_kit_items", "id product_id component_product_id quantity created_at"},
    };
    for (const auto& [table, columns] : expected) {
        EXPECT_EQ(columns_of(db, table), columns) << table;
    }
}

TEST_F(StorageTest, ForeignKeysCarryTheirDeleteActions) {
    Database db = fresh_db();
    std::set<std::string> actual;
    auto st = db.query(
        "SELECT m.name, f.\"from\", f.\"table\", f.on_delete FROM sqlite_master m, "
        "pragma_foreign_key_list(m.name) f WHERE m.type = 'table'");
    while (st.step()) {
        actual.insert(st.text(0) + "." + st.text(1) + "->" + st.text(2) + " " + st.text(3));
    }
    const std::set<std::string> expected = {
        "categories.parent_id->categories SET NULL",
        "products.category_id->categories SET NULL",
        "sales.shift_id->shifts SET NULL",
        "sales.client_id->clients SET NULL",
        "sales.account_id->accounts SET NULL",
        "sale_items.sale_id->sales CASCADE",
        "sale_requests.sale_id->sales CASCADE",
        "sale_items.product_id->products SET NULL",
        "returns.sale_id->sales CASCADE",
        "returns.account_id->accounts SET NULL",
        "return_items.return_id->returns CASCADE",
        "return_items.sale_item_id->sale_items CASCADE",
        "return_items.product_id->products SET NULL",
        "operations.account_id->accounts SET NULL",
        "supply_orders.supplier_id->suppliers SET NULL",
        "supply_orders.category_id->categories SET NULL",
        "supply_orders.product_id->products SET NULL",
        "supply_orders.account_id->accounts SET NULL",
        "tasks.sold_sale_id->sales NO ACTION",
        "expenses.account_id->accounts SET NULL",
        "salary_payments.employee_id->employees CASCADE",
        "salary_payments.account_id->accounts SET NULL",
        "salary_payments.expense_id->expenses SET NULL",
        "salary_fines.employee_id->employees CASCADE",
        "menu_dish_ingredients.dish_id->menu_dishes CASCADE",
        "menu_dish_ingredients.product_id->products RESTRICT",
        "kiosk_orders.sale_id->sales SET NULL",
        "kiosk_order_items.order_id->kiosk_orders CASCADE",
        "kiosk_order_items.product_id->products SET NULL",
        "product_kit_items.product_id->products CASCADE",
        "product_kit_items.component_product_id->products RESTRICT",
    };
    EXPECT_EQ(actual, expected);
}

TEST_F(StorageTest, DefaultsFillMinimalRows) {
    Database db = fresh_db();
    db.run("INSERT INTO products (sku, name) VALUES ('A-1', 'Чай')");
    auto product = db.query("SELECT * FROM products");
    ASSERT_TRUE(product.step());
    EXPECT_EQ(product.text("unit"), "шт");
    EXPECT_EQ(product.int64("is_service"), 0);
    EXPECT_EQ(product.int64("is_kit"), 0);
    EXPECT_EQ(product.int64("is_active"), 1);
    EXPECT_DOUBLE_EQ(product.real("stock"), 0);
    EXPECT_TRUE(product.is_null("barcode"));
    EXPECT_TRUE(std::regex_match(product.text("created_at"), kTimestamp));

    db.run("INSERT INTO sales DEFAULT VALUES");
    auto sale = db.query("SELECT channel, payment_type, status, paid_amount FROM sales");
    ASSERT_TRUE(sale.step());
    EXPECT_EQ(sale.text(0), "Касса");
    EXPECT_EQ(sale.text(1), "cash");
    EXPECT_EQ(sale.text(2), "completed");
    EXPECT_DOUBLE_EQ(sale.real(3), 0);

    db.run("INSERT INTO shifts (opened_at) VALUES ('2026-03-15 09:00:00')");
    EXPECT_EQ(db.scalar_text("SELECT opened_by || '/' || status FROM shifts"),
              "Администратор/open");
    db.run("INSERT INTO employees (name) VALUES ('Иван')");
    EXPECT_EQ(db.scalar_text("SELECT position FROM employees"), "Сотрудник");
    db.run("INSERT INTO salary_fines (employee_id, amount) VALUES (1, 100)");
    EXPECT_EQ(db.scalar_text("SELECT title FROM salary_fines"), "Штраф");
    db.run("INSERT INTO kiosk_accounts (login) VALUES ('k1')");
    EXPECT_EQ(db.scalar_text("SELECT display_name FROM kiosk_accounts"), "Киоск");
    db.run("INSERT INTO tasks (number, title) VALUES (1, 'Ремонт')");
    EXPECT_EQ(db.scalar_text("SELECT status || '/' || performer || '/' || sale_price FROM tasks"),
              "new/Администратор/0.0");
}

TEST_F(StorageTest, ConstraintsRefuseBadRows) {
    Database db = fresh_db();
    db.exec(
        "INSERT INTO products (sku, name) VALUES ('A', 'Мука'), ('B', 'Сахар');"
        "INSERT INTO menu_dishes (name) VALUES ('Блин');"
        "INSERT INTO menu_dish_ingredients (dish_id, product_id, grams) VALUES (1, 1, 50);"
        "INSERT INTO product_kit_items (product_id, component_product_id) VALUES (1, 2);"
        "INSERT INTO categories (name) VALUES ('Еда'), ('Напитки');");
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"INSERT INTO accounts (name, kind) VALUES ('x', 'wallet')", "CHECK constraint failed"},
        {"INSERT INTO shifts (opened_at, status) VALUES ('x', 'paused')",
         "CHECK constraint failed"},
        {"INSERT INTO operations (kind, title, amount) VALUES ('gift', 't', 1)",
         "CHECK constraint failed"},
        {"INSERT INTO sales (payment_type) VALUES ('card')", "CHECK constraint failed"},
        {"INSERT INTO supply_orders (product_name, status) VALUES ('x', 'lost')",
         "CHECK constraint failed"},
        {"INSERT INTO kiosk_orders (number, status) VALUES (1, 'cooking')",
         "CHECK constraint failed"},
        {"INSERT INTO menu_dish_ingredients (dish_id, product_id, grams) VALUES (1, 2, 0)",
         "CHECK constraint failed"},
        {"INSERT INTO menu_dish_ingredients (dish_id, product_id, grams) VALUES (1, 1, 10)",
         "UNIQUE constraint failed: menu_dish_ingredients.dish_id, "
         "menu_dish_ingredients.product_id"},
        {"INSERT INTO product_kit_items (product_id, component_product_id) VALUES (1, 2)",
         "UNIQUE constraint failed: product_kit_items.product_id, "
         "product_kit_items.component_product_id"},
        {"INSERT INTO products (sku, name) VALUES ('A', 'Ещё')",
         "UNIQUE constraint failed: products.sku"},
        {"INSERT INTO categories (name, parent_id) VALUES ('Еда', 2)",
         "UNIQUE constraint failed: categories.name"},
        {"DELETE FROM products WHERE id = 2", "FOREIGN KEY constraint failed"},
        {"INSERT INTO sale_items (sale_id, name) VALUES (99, 'x')",
         "FOREIGN KEY constraint failed"},
    };
    for (const auto& [sql, message] : cases) {
        try {
            db.exec(sql);
            ADD_FAILURE() << "accepted: " << sql;
        } catch (const backend::SqliteError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos)
                << sql << " → " << e.what();
        }
    }
}

TEST_F(StorageTest, SameCategoryNameUnderDifferentParentsIsRefused) {
    Database db = fresh_db();
    db.exec("INSERT INTO categories (name) VALUES ('Кофе'), ('Чай')");
    db.exec("INSERT INTO categories (name, parent_id) VALUES ('Зерно', 1)");
    try {
        db.exec("INSERT INTO categories (name, parent_id) VALUES ('Зерно', 2)");
        FAIL() << "the second category was accepted";
    } catch (const backend::SqliteError& e) {
        EXPECT_STREQ(e.what(), "UNIQUE constraint failed: categories.name");
    }
    EXPECT_EQ(db.scalar_int("SELECT COUNT(*) FROM categories"), 3);
}

TEST_F(StorageTest, CasefoldFindsCyrillicRegardlessOfCase) {
    Database db = fresh_db();
    db.exec("INSERT INTO clients (name) VALUES ('привет мир'), ('Hello')");
    const char* contains =
        "SELECT COUNT(*) FROM clients WHERE casefold(name) LIKE '%' || casefold(?) || '%'";
    EXPECT_EQ(db.scalar_int(contains, "ПРИВЕТ"), 1);
    EXPECT_EQ(db.scalar_int(contains, "ВЕТ МИ"), 1);
    EXPECT_EQ(db.scalar_int(contains, "hELLo"), 1);
    EXPECT_EQ(db.scalar_int(contains, "пока"), 0);
    // SQLite's own LIKE folds ASCII only, which is why the search needs casefold.
    EXPECT_EQ(db.scalar_int("SELECT COUNT(*) FROM clients WHERE name LIKE '%ПРИВЕТ%'"), 0);
    EXPECT_FALSE(db.scalar_text("SELECT casefold(NULL)").has_value());
}

// ---- migrations ----

// A database file as an old version left it: columns and tables added since are missing.
void build_old_database(const fs::path& file) {
    Database db = Database::open(file);
    db.exec(R"sql(
CREATE TABLE categories (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL UNIQUE,
    parent_id INTEGER REFERENCES categories(id) ON DELETE SET NULL,
    sort_order INTEGER NOT NULL DEFAULT 0);
CREATE TABLE products (id INTEGER PRIMARY KEY AUTOINCREMENT, sku TEXT NOT NULL UNIQUE,
    name TEXT NOT NULL, category_id INTEGER REFERENCES categories(id) ON DELETE SET NULL,
    purchase_price REAL NOT NULL DEFAULT 0, sale_price REAL NOT NULL DEFAULT 0,
    stock REAL NOT NULL DEFAULT 0, unit TEXT NOT NULL DEFAULT 'шт', barcode TEXT,
    is_service INTEGER NOT NULL DEFAULT 0, is_active INTEGER NOT NULL DEFAULT 1,
    created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,
    updated_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP);
CREATE TABLE accounts (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL,
    kind TEXT NOT NULL CHECK (kind IN ('cash', 'bank')), balance REAL NOT NULL DEFAULT 0,
    is_active INTEGER NOT NULL DEFAULT 1);
CREATE TABLE sales (id INTEGER PRIMARY KEY AUTOINCREMENT, shift_id INTEGER, client_id INTEGER,
    account_id INTEGER, total REAL NOT NULL DEFAULT 0, discount REAL NOT NULL DEFAULT 0,
    profit REAL NOT NULL DEFAULT 0, channel TEXT NOT NULL DEFAULT 'Касса',
    status TEXT NOT NULL DEFAULT 'completed',
    created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP);
CREATE TABLE expenses (id INTEGER PRIMARY KEY AUTOINCREMENT, category TEXT NOT NULL,
    name TEXT NOT NULL, sku TEXT, amount REAL NOT NULL DEFAULT 0, qty REAL NOT NULL DEFAULT 1,
    created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP);
CREATE TABLE employees (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL, email TEXT,
    monthly_salary REAL NOT NULL DEFAULT 0, pay_day INTEGER NOT NULL DEFAULT 1,
    is_active INTEGER NOT NULL DEFAULT 1, created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP);
CREATE TABLE suppliers (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL UNIQUE);
CREATE TABLE supply_orders (id INTEGER PRIMARY KEY AUTOINCREMENT, product_name TEXT NOT NULL,
    supplier_id INTEGER REFERENCES suppliers(id) ON DELETE SET NULL,
    qty REAL NOT NULL DEFAULT 1, purchase_price REAL NOT NULL DEFAULT 0,
    status TEXT NOT NULL DEFAULT 'pending', created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,
    accepted_at TEXT);
CREATE TABLE tasks (id INTEGER PRIMARY KEY AUTOINCREMENT, number INTEGER NOT NULL UNIQUE,
    title TEXT NOT NULL, status TEXT NOT NULL DEFAULT 'new', client_name TEXT,
    client_phone TEXT, cost TEXT, deadline TEXT, performer TEXT DEFAULT 'Администратор',
    description TEXT, is_active INTEGER NOT NULL DEFAULT 1,
    created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP);

INSERT INTO accounts (name, kind) VALUES ('Касса', 'cash');
INSERT INTO products (sku, name, stock, is_service, updated_at) VALUES
    ('G-1', 'Товар в минусе', -2, 0, '2020-01-01 00:00:00'),
    ('S-1', 'Услуга в минусе', -3, 1, '2020-01-01 00:00:00'),
    ('G-2', 'Товар', 7, 0, '2020-01-01 00:00:00');
INSERT INTO sales (total, created_at) VALUES (500, '2020-02-01 10:00:00'),
    (1200, '2020-02-02 11:00:00');
INSERT INTO expenses (category, name, amount) VALUES ('Аренда', 'Февраль', 30000);
INSERT INTO employees (name) VALUES ('Анна');
INSERT INTO suppliers (name) VALUES ('ООО Ромашка');
INSERT INTO supply_orders (product_name, supplier_id) VALUES ('Кофе', 1);
INSERT INTO tasks (number, title, cost) VALUES
    (1, 'Ремонт', '5 000 ₽'),
    (2, 'Без цены', 'абв'),
    (3, 'Две точки', '1.000,50'),
    (4, 'Предоплата', 'предоплата 3 000 ₽'),
    (5, 'Копейки', '1 500,50 ₽'),
    (6, 'Пусто', NULL),
    (7, 'Ноль', '0 ₽');
)sql");
}

TEST_F(StorageTest, OldDatabaseGainsMissingColumnsAndTablesOnce) {
    const fs::path file = dir() / "old.sqlite3";
    build_old_database(file);
    Database db = backend::connect(file);
    backend::init_db(db);

    EXPECT_EQ(names_of(db, "table").size(), 29u);
    // The twelve of the schema, the three lookups by parent row, the seven by group, the one of
    // the product change numbers, the one of the checkout attempts, the one of period sums and
    // the supply orders' one by status, the three of the money screens' periods, and the four
    // of the task and preorder pages.
    EXPECT_EQ(names_of(db, "index").size(), 33u);
    EXPECT_EQ(columns_of(db, "sales"),
              "id shift_id client_id account_id total discount profit channel status created_at "
              "payment_type paid_amount returned_amount stored_at");
    EXPECT_EQ(db.scalar_int("SELECT COUNT(*) FROM sales WHERE payment_type = 'cash' AND "
                            "paid_amount = 0 AND returned_amount = 0"),
              2);
    EXPECT_EQ(columns_of(db, "expenses"),
              "id category name sku amount qty created_at note account_id");
    EXPECT_EQ(db.scalar_int("SELECT COUNT(*) FROM expenses WHERE note IS NULL AND "
                            "account_id IS NULL"),
              1);
    EXPECT_EQ(db.scalar_text("SELECT position FROM employees"), "Сотрудник");
    EXPECT_EQ(columns_of(db, "suppliers"), "id name contact_name phone email note created_at");
    const auto supplier_created = db.scalar_text("SELECT created_at FROM suppliers");
    ASSERT_TRUE(supplier_created.has_value());
    EXPECT_TRUE(std::regex_match(*supplier_created, kTimestamp)) << *supplier_created;
    EXPECT_EQ(columns_of(db, "supply_orders"),
              "id product_name supplier_id qty purchase_price status created_at accepted_at "
              "category_id product_id sale_price account_id");
    EXPECT_EQ(db.scalar_int("SELECT COUNT(*) FROM products WHERE is_kit = 0"), 3);
    EXPECT_EQ(columns_of(db, "tasks").substr(columns_of(db, "tasks").find("created_at")),
              "created_at sale_price completed_at sold_at sold_sale_id");
    EXPECT_EQ(columns_of(db, "product_kit_items"),
              "id product_id component_product_id quantity created_at");

    // The new columns work as the service expects them to.
    db.run("INSERT INTO expenses (category, name, account_id, note) VALUES ('x', 'y', 1, 'n')");
    db.run("INSERT INTO sales (payment_type, paid_amount) VALUES ('credit', 0)");

    EXPECT_EQ(version_of(db), backend::kSchemaVersion);
    Database fresh = fresh_db();
    EXPECT_EQ(shape_of(db), shape_of(fresh));

    const std::string before = snapshot(db);
    backend::init_db(db);
    EXPECT_EQ(snapshot(db), before);
    Database other = backend::connect(file);
    backend::init_db(other);
    EXPECT_EQ(snapshot(other), before);
}

TEST_F(StorageTest, CategoryIndexWithTheActiveFlagIsMadeAgainOnCategoryAlone) {
    Database db = backend::connect(dir() / "index.sqlite3");
    backend::init_db(db);
    // As a file from before the schema versions holds it.
    db.exec("DROP INDEX idx_products_category");
    db.exec("CREATE INDEX idx_products_category ON products(category_id, is_active)");
    db.exec("PRAGMA user_version = 0");

    backend::init_db(db);

    EXPECT_EQ(db.scalar_text("SELECT group_concat(name, ' ') FROM "
                             "pragma_index_info('idx_products_category')"),
              "category_id");
}

TEST_F(StorageTest, TaskPricesAreReadFromTheirCostText) {
    const fs::path file = dir() / "old.sqlite3";
    build_old_database(file);
    Database db = backend::connect(file);
    backend::init_db(db);

    const std::map<std::string, double> expected = {{"5 000 ₽", 5000},
                                                    {"абв", 0},
                                                    {"1.000,50", 0},
                                                    {"предоплата 3 000 ₽", 3000},
                                                    {"1 500,50 ₽", 1500.5},
                                                    {"", 0},
                                                    {"0 ₽", 0}};
    auto st = db.query("SELECT COALESCE(cost, ''), sale_price FROM tasks ORDER BY number");
    int seen = 0;
    while (st.step()) {
        ++seen;
        const std::string cost = st.text(0);
        ASSERT_TRUE(expected.count(cost)) << cost;
        EXPECT_DOUBLE_EQ(st.real(1), expected.at(cost)) << cost;
    }
    EXPECT_EQ(seen, 7);
}

// A file from before the schema versions may have the price column and still tasks whose price
// is only in their text.
TEST_F(StorageTest, TaskPriceBackFillKeepsSetPrices) {
    Database db = fresh_db();
    db.exec(
        "INSERT INTO tasks (number, title, cost, sale_price) VALUES "
        "(1, 'Задана', '5 000 ₽', 700), (2, 'Отрицательная', '2 500', -5),"
        "(3, 'Запятая', '99,9', 0), (4, 'Точка в конце', '40.', 0), (5, 'Точка', '.', 0);"
        "PRAGMA user_version = 0");
    backend::init_db(db);
    std::vector<double> prices;
    auto st = db.query("SELECT sale_price FROM tasks ORDER BY number");
    while (st.step()) {
        prices.push_back(st.real(0));
    }
    EXPECT_EQ(prices, (std::vector<double>{700, 2500, 99.9, 40, 0}));
}

TEST_F(StorageTest, NegativeStockOfGoodsIsRepairedButServicesKeepTheirs) {
    const fs::path file = dir() / "old.sqlite3";
    build_old_database(file);
    Database db = backend::connect(file);
    backend::init_db(db);

    auto st = db.query("SELECT sku, stock, updated_at FROM products ORDER BY sku");
    std::map<std::string, std::pair<double, std::string>> rows;
    while (st.step()) {
        rows[st.text(0)] = {st.real(1), st.text(2)};
    }
    EXPECT_DOUBLE_EQ(rows["G-1"].first, 0);
    EXPECT_NE(rows["G-1"].second, "2020-01-01 00:00:00");
    EXPECT_TRUE(std::regex_match(rows["G-1"].second, kTimestamp));
    // Left as they were but for the clock: midnight UTC in local time (03:00 in Moscow).
    std::tm midnight{};
    midnight.tm_year = 2020 - 1900;
    midnight.tm_mday = 1;
    const std::string local_midnight = backend::format_local(timegm(&midnight));
    EXPECT_DOUBLE_EQ(rows["S-1"].first, -3);
    EXPECT_EQ(rows["S-1"].second, local_midnight);
    EXPECT_DOUBLE_EQ(rows["G-2"].first, 7);
    EXPECT_EQ(rows["G-2"].second, local_midnight);
}

// What each of the later steps brought, taken away again: a current file with these run, from
// the last step down to the one after n, is a file as the program left it after step n. A new
// step adds its own line, or the tests below fail on the missing one.
const std::map<int, std::string> kUndoneSteps = {
    {14,
     "DROP INDEX idx_sale_items_sale; DROP INDEX idx_return_items_return;"
     "DROP INDEX idx_kiosk_order_items_order;"},
    // Back to the category index of the build before, the one with the active flag.
    {15,
     "DROP INDEX idx_products_retired; DROP INDEX idx_operations_account;"
     "DROP INDEX idx_sales_client; DROP INDEX idx_sales_credit;"
     "DROP INDEX idx_salary_payments_employee; DROP INDEX idx_salary_fines_employee;"
     "DROP INDEX idx_products_category;"
     "CREATE INDEX idx_products_category ON products(category_id, is_active);"},
    {16,
     "DROP TRIGGER products_listed_insert; DROP TRIGGER products_listed_update;"
     "DROP TRIGGER products_listed_delete; DROP TRIGGER categories_renamed;"
     "DROP TABLE product_removals; DROP INDEX idx_products_row_version;"
     "ALTER TABLE products DROP COLUMN row_version;"},
    {17,
     "DROP TRIGGER operations_flow_insert; DROP TRIGGER operations_flow_update;"
     "DROP TRIGGER operations_flow_delete; DROP TABLE account_flows;"},
    {18, "DROP TABLE sale_requests;"},
    {19, "DROP INDEX idx_sales_created_sums;"},
    {20, "DROP INDEX idx_supply_orders_status;"},
    // The stamps this file's rows took by default, in UTC as the database wrote them then.
    {21,
     "UPDATE products SET created_at = datetime(created_at, 'utc'), "
     "updated_at = datetime(updated_at, 'utc');"
     "UPDATE operations SET created_at = datetime(created_at, 'utc') WHERE title = 'Аренда';"},
    {22, "ALTER TABLE sale_requests DROP COLUMN fingerprint;"},
    {23,
     "DROP TRIGGER sale_day_lines_line_insert;"
     "DROP TRIGGER sale_day_lines_line_delete_before; DROP TRIGGER "
     "sale_day_lines_line_delete_after;"
     "DROP TRIGGER sale_day_lines_return_insert_before;"
     "DROP TRIGGER sale_day_lines_return_insert_after;"
     "DROP TRIGGER sale_day_lines_return_delete_before;"
     "DROP TRIGGER sale_day_lines_return_delete_after;"
     "DROP VIEW sale_line_groups; DROP VIEW sale_lines_kept; DROP TABLE sale_day_lines;"},
    {24,
     "DROP INDEX idx_operations_account_created; DROP INDEX idx_operations_debt_payments;"
     "DROP INDEX idx_expenses_category;"},
    {25, "ALTER TABLE sales DROP COLUMN stored_at;"},
    {26,
     "DROP INDEX idx_tasks_active_number; DROP INDEX idx_tasks_sellable;"
     "DROP INDEX idx_preorders_created; DROP INDEX idx_preorders_status_created;"},
};

// A shop's file with a few rows of each kind, as the program left it after `step` (13 or
// later), numbered `version`: the step itself, or 0 for a file from before the versions.
void build_file_after_step(const fs::path& file, int step, int version) {
    Database db = backend::connect(file);
    backend::init_db(db);
    db.exec(R"sql(
INSERT INTO categories (name) VALUES ('Чай');
INSERT INTO products (sku, name, category_id, stock) VALUES
    ('T-1', 'Чай чёрный', 1, 5), ('T-2', 'Чай зелёный', 1, 3);
INSERT INTO accounts (name, kind) VALUES ('Касса', 'cash'), ('Банк', 'bank');
INSERT INTO operations (account_id, kind, title, amount) VALUES
    (1, 'income', 'Продажа', 150.5), (2, 'income', 'Продажа', 99.5),
    (1, 'income', 'Продажа', 20), (1, 'expense', 'Аренда', 30);
INSERT INTO sales (account_id, total) VALUES (1, 150.5);
INSERT INTO sale_items (sale_id, product_id, name, price) VALUES (1, 1, 'Чай чёрный', 150.5);
INSERT INTO sale_requests (request_id, sale_id) VALUES ('r-1', 1);
INSERT INTO supply_orders (product_name, product_id) VALUES ('Чай', 2);
)sql");
    for (int undone = backend::kSchemaVersion; undone > step; --undone) {
        db.exec(kUndoneSteps.at(undone));
    }
    db.exec("PRAGMA user_version = " + std::to_string(version));
}

// The rows of a table over the given columns, in row order.
std::string rows_over(Database& db, const std::string& table,
                      const std::vector<std::string>& columns) {
    std::string list;
    for (const std::string& column : columns) {
        list += (list.empty() ? "" : ", ") + column;
    }
    std::string out;
    auto rows =
        db.prepare("SELECT " + list + " FROM " + table + " ORDER BY " + row_order(db, table));
    while (rows.step()) {
        for (int i = 0; i < rows.column_count(); ++i) {
            out += (rows.is_null(i) ? std::string("NULL") : rows.text(i)) + " ";
        }
        out += "\n";
    }
    return out;
}

// What a file before one clock kept in UTC, read back as local time: the products' stamps and
// the rent's journal row; the sales' journal rows were local already.
std::string stamps_of(Database& db) {
    return rows_over(db, "products", {"created_at", "updated_at"}) +
           rows_over(db, "operations", {"title", "created_at"});
}
std::string stamps_as_local(Database& db) {
    return db.scalar_text(
                 "SELECT group_concat(datetime(created_at, 'localtime') || ' ' || "
                 "datetime(updated_at, 'localtime') || ' ', char(10)) || char(10) FROM "
                 "(SELECT * FROM products ORDER BY rowid)")
               .value_or("") +
           db.scalar_text(
                 "SELECT group_concat(title || ' ' || CASE WHEN title = 'Аренда' THEN "
                 "datetime(created_at, 'localtime') ELSE created_at END || ' ', char(10)) || "
                 "char(10) FROM (SELECT * FROM operations ORDER BY rowid)")
               .value_or("");
}

// The step that converted the stamps stored in UTC to local time.
constexpr int kOneClockStep = 21;

TEST_F(StorageTest, FileAfterEveryLaterStepReachesTheCurrentSchemaAndKeepsItsRows) {
    Database current = fresh_db();
    const auto current_shape = shape_of(current);
    for (int step = 13; step < backend::kSchemaVersion; ++step) {
        for (const int version : {step, 0}) {
            // Files were numbered from step 20 on: no unnumbered file has a later shape.
            if (version == 0 && step > 20) {
                continue;
            }
            SCOPED_TRACE("after step " + std::to_string(step) + ", numbered " +
                         std::to_string(version));
            const fs::path file =
                dir() / ("step" + std::to_string(step) + "_" + std::to_string(version) + ".db");
            build_file_after_step(file, step, version);
            Database db = backend::connect(file);
            std::map<std::string, std::pair<std::vector<std::string>, std::string>> kept;
            for (const std::string& table : names_of(db, "table")) {
                std::vector<std::string> columns = db.table_columns(table);
                // The stamps are checked apart: they come to local time.
                if (table == "products" || table == "operations") {
                    std::erase_if(columns, [](const std::string& c) {
                        return c == "created_at" || c == "updated_at";
                    });
                }
                kept[table] = {columns, rows_over(db, table, columns)};
            }
            // A file past the step that brought one clock has its stamps in local time already.
            const std::string local_stamps =
                step >= kOneClockStep ? stamps_of(db) : stamps_as_local(db);

            backend::init_db(db);

            EXPECT_EQ(stamps_of(db), local_stamps);
            EXPECT_EQ(version_of(db), backend::kSchemaVersion);
            EXPECT_EQ(shape_of(db), current_shape);
            for (const auto& [table, rows] : kept) {
                EXPECT_EQ(rows_over(db, table, rows.first), rows.second) << table;
            }
            EXPECT_EQ(db.scalar_text("SELECT group_concat(name, ' ') FROM "
                                     "pragma_index_info('idx_products_category')"),
                      "category_id");
            // The account totals, kept by the triggers or summed from the journal anew.
            EXPECT_EQ(db.scalar_text("SELECT group_concat(account_id || ' ' || kind || ' ' || "
                                     "total, ', ') FROM (SELECT * FROM account_flows "
                                     "ORDER BY account_id, kind)"),
                      "1 expense 30.0, 1 income 170.5, 2 income 99.5");
            const std::string migrated = snapshot(db);
            backend::init_db(db);
            EXPECT_EQ(snapshot(db), migrated);
        }
    }
}

// The number says which steps a file has been through; only a file from before the numbers
// has each step look for itself, and so has its negative stock repaired.
// The lines of a file from before the per-day totals, summed into them once: by day, product
// and trimmed name, net of returns, a line given back in full left out, its sale no longer
// counted; and kept from then on by the triggers, a line given back after it included.
TEST_F(StorageTest, DayTotalsOfTheSoldLinesAreSummedFromAnOlderFileAndKeptAfter) {
    const fs::path file = dir() / "day_totals.db";
    {
        Database db = backend::connect(file);
        backend::init_db(db);
        db.exec(R"sql(
INSERT INTO products (sku, name, stock) VALUES ('T-1', 'Чай', 50), ('C-1', 'Кофе', 50);
INSERT INTO sales (id, total, created_at) VALUES
    (1, 0, '2026-03-01 10:00:00'), (2, 0, '2026-03-01 18:30:00'), (3, 0, '2026-03-02T09:00:00');
INSERT INTO sale_items (id, sale_id, product_id, name, qty, price, purchase_price) VALUES
    (1, 1, 1, 'Чай', 2, 100, 60), (2, 1, 1, ' Чай ', 1, 100, 60), (3, 2, 1, 'Чай', 3, 90, 60),
    (4, 2, 2, 'Кофе', 1, 200, 150), (5, 3, NULL, 'Доставка', 1, 300, 0);
INSERT INTO returns (id, sale_id) VALUES (1, 2);
INSERT INTO return_items (return_id, sale_item_id, name, qty) VALUES
    (1, 3, 'Чай', 1), (1, 4, 'Кофе', 1);
)sql");
        db.exec(kUndoneSteps.at(23));
        db.exec("PRAGMA user_version = 22");
    }
    Database db = backend::connect(file);
    backend::init_db(db);
    const std::string columns = "day, product_id, name, qty, revenue, profit, sales";
    const std::string summed =
        "2026-03-01 1 Чай 5.0 480.0 180.0 2 \n"
        "2026-03-02 0 Доставка 1.0 300.0 300.0 1 \n";
    const auto day_rows = [&] {
        return rows_over(db, "sale_day_lines",
                         {"day", "product_id", "name", "qty", "revenue", "profit", "sales"});
    };
    EXPECT_EQ(day_rows(), summed) << columns;

    // A new sale adds to its day's row; the rest of its tea given back takes the second sale
    // out of the row; a line of a product no longer sold goes with its deletion.
    db.exec(R"sql(
INSERT INTO sales (id, total, created_at) VALUES (4, 0, '2026-03-02 12:00:00');
INSERT INTO sale_items (id, sale_id, product_id, name, qty, price, purchase_price) VALUES
    (6, 4, NULL, 'Доставка', 2, 250, 0);
INSERT INTO return_items (return_id, sale_item_id, name, qty) VALUES (1, 3, 'Чай', 2);
)sql");
    EXPECT_EQ(day_rows(),
              "2026-03-01 1 Чай 3.0 300.0 120.0 1 \n"
              "2026-03-02 0 Доставка 3.0 800.0 800.0 2 \n")
        << columns;
    db.exec("DELETE FROM sale_items WHERE id = 6");
    EXPECT_EQ(day_rows(),
              "2026-03-01 1 Чай 3.0 300.0 120.0 1 \n"
              "2026-03-02 0 Доставка 1.0 300.0 300.0 1 \n")
        << columns;
}

TEST_F(StorageTest, NumberedFileRunsOnlyTheStepsAfterItsNumber) {
    for (const auto& [version, stock] : {std::pair{18, -2.0}, std::pair{0, 0.0}}) {
        SCOPED_TRACE(version);
        const fs::path file = dir() / ("numbered" + std::to_string(version) + ".db");
        build_file_after_step(file, 18, version);
        Database db = backend::connect(file);
        db.exec("UPDATE products SET stock = -2 WHERE sku = 'T-1'");

        backend::init_db(db);

        EXPECT_EQ(version_of(db), backend::kSchemaVersion);
        const std::vector<std::string> indexes = names_of(db, "index");
        for (const std::string index : {"idx_sales_created_sums", "idx_supply_orders_status",
                                        "idx_operations_account_created",
                                        "idx_operations_debt_payments", "idx_expenses_category"}) {
            EXPECT_NE(std::find(indexes.begin(), indexes.end(), index), indexes.end()) << index;
        }
        EXPECT_EQ(db.scalar_real("SELECT stock FROM products WHERE sku = 'T-1'"), stock);
    }
}

TEST_F(StorageTest, CurrentFileRunsNoStep) {
    Database db = fresh_db();
    // What the steps would put right if they ran: a goods product below zero, a task priced
    // only in its text, a missing index, a missing trigger of the account totals.
    db.exec(
        "INSERT INTO products (sku, name, stock) VALUES ('G-1', 'Товар в минусе', -2);"
        "INSERT INTO tasks (number, title, cost) VALUES (1, 'Ремонт', '5 000 ₽');"
        "DROP INDEX idx_supply_orders_status; DROP TRIGGER operations_flow_delete;");
    const std::string before = snapshot(db);

    backend::init_db(db);

    EXPECT_EQ(snapshot(db), before);
    EXPECT_EQ(version_of(db), backend::kSchemaVersion);
}

// A newer program's file may hold what this one cannot read or would undo; the start stops
// with a message for the user before anything is written.
TEST_F(StorageTest, FileOfAnUnknownVersionIsRefusedAndLeftAsItIs) {
    Database db = backend::connect(backend::db_path());
    backend::init_db(db);
    db.exec("DROP INDEX idx_supply_orders_status");
    for (const int version : {backend::kSchemaVersion + 1, -1}) {
        SCOPED_TRACE(version);
        db.exec("PRAGMA user_version = " + std::to_string(version));
        const std::string before = snapshot(db);
        const std::string message =
            "Файл базы данных записан другой версией Vendello (версия схемы " +
            std::to_string(version) + ", эта программа знает версии до " +
            std::to_string(backend::kSchemaVersion) +
            "). Обновите программу; файл оставлен без изменений.";

        // The preparation itself, and the start-up of the server and of the desktop, which
        // calls it first and shows the message.
        for (const std::function<void()>& start :
             {std::function<void()>([&db] { backend::init_db(db); }),
              std::function<void()>([] { backend::ensure_database(); })}) {
            try {
                start();
                ADD_FAILURE() << "the file was opened";
            } catch (const std::runtime_error& e) {
                EXPECT_EQ(e.what(), message);
            }
        }
        EXPECT_FALSE(db.in_transaction());
        EXPECT_EQ(snapshot(db), before);
        EXPECT_EQ(version_of(db), version);
    }
}

// Refuses the index of the last step, so a start stops after every other step did its work.
int refuse_last_index(void*, int action, const char* name, const char*, const char*, const char*) {
    return action == SQLITE_CREATE_INDEX && name &&
                   std::string_view(name) == "idx_supply_orders_status"
               ? SQLITE_DENY
               : SQLITE_OK;
}

// The steps and the version are written together: a start that fails at the last step leaves
// the file as it was, and the next start does the whole of it.
TEST_F(StorageTest, StartThatFailsMidwayLeavesTheFileAsItWas) {
    const fs::path file = dir() / "old.sqlite3";
    build_old_database(file);
    Database db = backend::connect(file);
    const std::string before = snapshot(db);

    sqlite3_set_authorizer(db.handle(), refuse_last_index, nullptr);
    EXPECT_THROW(backend::init_db(db), backend::SqliteError);
    sqlite3_set_authorizer(db.handle(), nullptr, nullptr);
    EXPECT_EQ(snapshot(db), before);
    EXPECT_EQ(version_of(db), 0);

    backend::init_db(db);
    EXPECT_EQ(version_of(db), backend::kSchemaVersion);
    Database fresh = fresh_db();
    EXPECT_EQ(shape_of(db), shape_of(fresh));
}

// ---- data directory and app_config.json ----

TEST_F(StorageTest, UnusableConfigReadsAsEmptyAndDefaultDirectoryIsUsed) {
    const std::vector<std::string> contents = {
        "[1, 2, 3]",          "{\"data_dir\": ", "", "\"text\"", "{\"data_dir\": \"   \"}",
        "{\"data_dir\": 42}", "\xff\xfe{}"};
    for (const std::string& content : contents) {
        write_file(config_file(), content);
        const nlohmann::json config = backend::load_app_config();
        EXPECT_TRUE(config.is_object()) << content;
        EXPECT_EQ(backend::data_dir(), app_dir()) << content;
        EXPECT_EQ(backend::db_path(), app_dir() / "vendello.sqlite3") << content;
    }
    fs::remove(config_file());
    EXPECT_EQ(backend::load_app_config(), nlohmann::json::object());
}

TEST_F(StorageTest, CustomDataDirIsUsedWhenItCanBeCreated) {
    const fs::path custom = dir() / "shop data" / "2026";
    write_file(config_file(), "{\"data_dir\": \"  " + custom.string() + "  \"}");
    EXPECT_EQ(backend::data_dir(), custom);
    EXPECT_TRUE(fs::is_directory(custom));
    EXPECT_FALSE(fs::exists(custom / ".write_test"));

    write_file(config_file(), "{\"data_dir\": \"~/Магазин\"}");
    EXPECT_EQ(backend::data_dir(), dir() / "home" / "Магазин");
    EXPECT_EQ(backend::expand_user("~"), dir() / "home");
    EXPECT_EQ(backend::expand_user("/a/~b"), fs::path("/a/~b"));
}

TEST_F(StorageTest, CustomDataDirThatCannotBeCreatedFallsBackToDefault) {
    write_file(dir() / "plain-file", "not a directory");
    write_file(config_file(),
               "{\"data_dir\": \"" + (dir() / "plain-file" / "data").string() + "\"}");
    fs::path resolved;
    EXPECT_NO_THROW(resolved = backend::data_dir());
    EXPECT_EQ(resolved, app_dir());
    Database db = backend::init_db();
    EXPECT_TRUE(fs::exists(app_dir() / "vendello.sqlite3"));
}

TEST_F(StorageTest, UnusableUserDirectoryFallsBackToDataBesideProgram) {
    write_file(dir() / "xdg-file", "");
    setenv("XDG_DATA_HOME", (dir() / "xdg-file").c_str(), 1);
    const fs::path fallback = backend::fallback_data_dir();
    ASSERT_EQ(fallback.filename(), "data");
    const bool existed = fs::exists(fallback);

    EXPECT_EQ(backend::data_dir(), fallback);
    EXPECT_TRUE(fs::is_directory(fallback));
    EXPECT_EQ(backend::app_config_path(), fallback / "app_config.json");

    if (!existed) {
        fs::remove_all(fallback);
    }
}

TEST_F(StorageTest, SaveWritesWholeObjectIndentedWithCyrillicAsIs) {
    write_file(config_file(), R"({"zeta": {"nested": [1, 2]}, "api_port": 9000})");
    nlohmann::json config = backend::load_app_config();
    config["shop"] = "Кофейня «Утро»";
    backend::save_app_config(config);

    EXPECT_EQ(read_file(config_file()),
              "{\n"
              "  \"api_port\": 9000,\n"
              "  \"shop\": \"Кофейня «Утро»\",\n"
              "  \"zeta\": {\n"
              "    \"nested\": [\n"
              "      1,\n"
              "      2\n"
              "    ]\n"
              "  }\n"
              "}");
    // Only the file itself is left behind, no temporary copies.
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(app_dir())) {
        files.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(files, std::vector<std::string>{"app_config.json"});
    EXPECT_THROW(backend::save_app_config(nlohmann::json::array()), std::invalid_argument);
}

TEST_F(StorageTest, SetDataDirStoresAbsolutePathAndKeepsOtherKeys) {
    write_file(config_file(), R"({"network_mode": "server", "custom": true})");
    const fs::path stored = backend::set_data_dir("~/база/");
    EXPECT_EQ(stored, dir() / "home" / "база");
    EXPECT_TRUE(fs::is_directory(stored));
    const nlohmann::json config = backend::load_app_config();
    EXPECT_EQ(config["data_dir"], stored.string());
    EXPECT_EQ(config["network_mode"], "server");
    EXPECT_EQ(config["custom"], true);
    EXPECT_EQ(backend::db_path(), stored / "vendello.sqlite3");

    write_file(dir() / "blocker", "");
    EXPECT_THROW(backend::set_data_dir((dir() / "blocker" / "x").string()), fs::filesystem_error);
    EXPECT_EQ(backend::load_app_config()["data_dir"], stored.string());
}

TEST_F(StorageTest, ConnectCreatesParentDirectories) {
    const fs::path file = dir() / "a" / "b" / "shop.sqlite3";
    Database db = backend::connect(file);
    backend::init_db(db);
    EXPECT_TRUE(fs::is_regular_file(file));
    EXPECT_EQ(db.scalar_int("PRAGMA busy_timeout"), 10000);
}

}  // namespace
}  // namespace vendello::test
