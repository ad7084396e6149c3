#pragma once

// The texts of the database's tables, indexes and triggers, each written once: a new file runs
// them all, and the numbered steps in schema.cpp run each on the older files that lack it.

#include <string_view>

namespace vendello::backend::schema_scripts {

// The tables as they are now that no step below makes, then their indexes: a new file gets
// them, and so does a file from before the schema versions that lacks one. The columns that the
// steps add to older files (sales.paid_amount, products.row_version and others) stand last in
// their tables, where the steps put them.
inline constexpr std::string_view kBaseSchema = R"sql(
CREATE TABLE IF NOT EXISTS settings (
    key TEXT PRIMARY KEY,
    value TEXT NOT NULL
);

CREATE TABLE IF NOT EXISTS categories (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT NOT NULL UNIQUE,
    parent_id INTEGER REFERENCES categories(id) ON DELETE SET NULL,
    sort_order INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE IF NOT EXISTS products (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    sku TEXT NOT NULL UNIQUE,
    name TEXT NOT NULL,
    category_id INTEGER REFERENCES categories(id) ON DELETE SET NULL,
    purchase_price REAL NOT NULL DEFAULT 0,
    sale_price REAL NOT NULL DEFAULT 0,
    stock REAL NOT NULL DEFAULT 0,
    unit TEXT NOT NULL DEFAULT 'шт',
    barcode TEXT,
    is_service INTEGER NOT NULL DEFAULT 0,
    is_kit INTEGER NOT NULL DEFAULT 0,
    is_active INTEGER NOT NULL DEFAULT 1,
    created_at TEXT NOT NULL DEFAULT (datetime('now', 'localtime')),
    updated_at TEXT NOT NULL DEFAULT (datetime('now', 'localtime')),
    row_version INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE IF NOT EXISTS clients (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT NOT NULL,
    phone TEXT,
    email TEXT,
    note TEXT,
    created_at TEXT NOT NULL DEFAULT (datetime('now', 'localtime'))
);

CREATE TABLE IF NOT EXISTS accounts (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT NOT NULL,
    kind TEXT NOT NULL CHECK (kind IN ('cash', 'bank')),
    balance REAL NOT NULL DEFAULT 0,
    is_active INTEGER NOT NULL DEFAULT 1
);

CREATE TABLE IF NOT EXISTS shifts (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    opened_at TEXT NOT NULL,
    closed_at TEXT,
    opened_by TEXT NOT NULL DEFAULT 'Администратор',
    status TEXT NOT NULL DEFAULT 'open' CHECK (status IN ('open', 'closed'))
);

CREATE TABLE IF NOT EXISTS sales (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    shift_id INTEGER REFERENCES shifts(id) ON DELETE SET NULL,
    client_id INTEGER REFERENCES clients(id) ON DELETE SET NULL,
    account_id INTEGER REFERENCES accounts(id) ON DELETE SET NULL,
    total REAL NOT NULL DEFAULT 0,
    discount REAL NOT NULL DEFAULT 0,
    profit REAL NOT NULL DEFAULT 0,
    channel TEXT NOT NULL DEFAULT 'Касса',
    payment_type TEXT NOT NULL DEFAULT 'cash' CHECK (payment_type IN ('cash', 'credit')),
    status TEXT NOT NULL DEFAULT 'completed',
    created_at TEXT NOT NULL DEFAULT (datetime('now', 'localtime')),
    paid_amount REAL NOT NULL DEFAULT 0,
    returned_amount REAL NOT NULL DEFAULT 0,
    stored_at TEXT
);

CREATE TABLE IF NOT EXISTS sale_items (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    sale_id INTEGER NOT NULL REFERENCES sales(id) ON DELETE CASCADE,
    product_id INTEGER REFERENCES products(id) ON DELETE SET NULL,
    name TEXT NOT NULL,
    qty REAL NOT NULL DEFAULT 1,
    price REAL NOT NULL DEFAULT 0,
    purchase_price REAL NOT NULL DEFAULT 0
);

CREATE TABLE IF NOT EXISTS operations (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    account_id INTEGER REFERENCES accounts(id) ON DELETE SET NULL,
    kind TEXT NOT NULL CHECK (kind IN ('income', 'expense')),
    title TEXT NOT NULL,
    detail TEXT,
    amount REAL NOT NULL,
    created_at TEXT NOT NULL DEFAULT (datetime('now', 'localtime'))
);

CREATE TABLE IF NOT EXISTS suppliers (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT NOT NULL UNIQUE,
    contact_name TEXT,
    phone TEXT,
    email TEXT,
    note TEXT,
    created_at TEXT NOT NULL DEFAULT (datetime('now', 'localtime'))
);

CREATE TABLE IF NOT EXISTS supply_orders (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    product_name TEXT NOT NULL,
    supplier_id INTEGER REFERENCES suppliers(id) ON DELETE SET NULL,
    category_id INTEGER REFERENCES categories(id) ON DELETE SET NULL,
    product_id INTEGER REFERENCES products(id) ON DELETE SET NULL,
    qty REAL NOT NULL DEFAULT 1,
    purchase_price REAL NOT NULL DEFAULT 0,
    sale_price REAL NOT NULL DEFAULT 0,
    account_id INTEGER REFERENCES accounts(id) ON DELETE SET NULL,
    status TEXT NOT NULL DEFAULT 'pending' CHECK (status IN ('pending', 'accepted')),
    created_at TEXT NOT NULL DEFAULT (datetime('now', 'localtime')),
    accepted_at TEXT
);

CREATE TABLE IF NOT EXISTS tasks (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    number INTEGER NOT NULL UNIQUE,
    title TEXT NOT NULL,
    status TEXT NOT NULL DEFAULT 'new',
    client_name TEXT,
    client_phone TEXT,
    cost TEXT,
    deadline TEXT,
    performer TEXT DEFAULT 'Администратор',
    description TEXT,
    is_active INTEGER NOT NULL DEFAULT 1,
    created_at TEXT NOT NULL DEFAULT (datetime('now', 'localtime')),
    sale_price REAL NOT NULL DEFAULT 0,
    completed_at TEXT,
    sold_at TEXT,
    sold_sale_id INTEGER REFERENCES sales(id)
);

CREATE TABLE IF NOT EXISTS preorders (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    title TEXT NOT NULL,
    status TEXT NOT NULL DEFAULT 'new',
    client_name TEXT,
    client_phone TEXT,
    product_text TEXT,
    total REAL NOT NULL DEFAULT 0,
    prepaid REAL NOT NULL DEFAULT 0,
    paid REAL NOT NULL DEFAULT 0,
    issue_date TEXT,
    created_at TEXT NOT NULL DEFAULT (datetime('now', 'localtime'))
);

CREATE TABLE IF NOT EXISTS expenses (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    category TEXT NOT NULL,
    name TEXT NOT NULL,
    sku TEXT,
    amount REAL NOT NULL DEFAULT 0,
    qty REAL NOT NULL DEFAULT 1,
    note TEXT,
    account_id INTEGER REFERENCES accounts(id) ON DELETE SET NULL,
    created_at TEXT NOT NULL DEFAULT (datetime('now', 'localtime'))
);

CREATE TABLE IF NOT EXISTS employees (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT NOT NULL,
    email TEXT,
    position TEXT NOT NULL DEFAULT 'Сотрудник',
    monthly_salary REAL NOT NULL DEFAULT 0,
    pay_day INTEGER NOT NULL DEFAULT 1,
    is_active INTEGER NOT NULL DEFAULT 1,
    created_at TEXT NOT NULL DEFAULT (datetime('now', 'localtime'))
);

CREATE TABLE IF NOT EXISTS kiosk_accounts (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    login TEXT NOT NULL UNIQUE,
    password TEXT,
    display_name TEXT NOT NULL DEFAULT 'Киоск',
    created_at TEXT NOT NULL DEFAULT (datetime('now', 'localtime'))
);

CREATE TABLE IF NOT EXISTS salary_payments (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    employee_id INTEGER NOT NULL REFERENCES employees(id) ON DELETE CASCADE,
    amount REAL NOT NULL,
    period_from TEXT,
    period_to TEXT,
    account_id INTEGER REFERENCES accounts(id) ON DELETE SET NULL,
    expense_id INTEGER REFERENCES expenses(id) ON DELETE SET NULL,
    created_at TEXT NOT NULL DEFAULT (datetime('now', 'localtime'))
);

CREATE TABLE IF NOT EXISTS salary_fines (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    employee_id INTEGER NOT NULL REFERENCES employees(id) ON DELETE CASCADE,
    amount REAL NOT NULL,
    title TEXT NOT NULL DEFAULT 'Штраф',
    created_at TEXT NOT NULL DEFAULT (datetime('now', 'localtime'))
);

CREATE TABLE IF NOT EXISTS menu_dishes (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT NOT NULL,
    sale_price REAL NOT NULL DEFAULT 0,
    note TEXT,
    is_active INTEGER NOT NULL DEFAULT 1,
    created_at TEXT NOT NULL DEFAULT (datetime('now', 'localtime')),
    updated_at TEXT NOT NULL DEFAULT (datetime('now', 'localtime'))
);

CREATE TABLE IF NOT EXISTS menu_dish_ingredients (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    dish_id INTEGER NOT NULL REFERENCES menu_dishes(id) ON DELETE CASCADE,
    product_id INTEGER NOT NULL REFERENCES products(id) ON DELETE RESTRICT,
    grams REAL NOT NULL DEFAULT 0 CHECK (grams > 0),
    UNIQUE (dish_id, product_id)
);

CREATE TABLE IF NOT EXISTS kiosk_orders (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    number INTEGER NOT NULL UNIQUE,
    sale_id INTEGER REFERENCES sales(id) ON DELETE SET NULL,
    status TEXT NOT NULL DEFAULT 'new'
        CHECK (status IN ('new', 'accepted', 'ready', 'done', 'cancelled')),
    total REAL NOT NULL DEFAULT 0,
    note TEXT,
    created_at TEXT NOT NULL DEFAULT (datetime('now', 'localtime')),
    updated_at TEXT NOT NULL DEFAULT (datetime('now', 'localtime'))
);

CREATE TABLE IF NOT EXISTS kiosk_order_items (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    order_id INTEGER NOT NULL REFERENCES kiosk_orders(id) ON DELETE CASCADE,
    product_id INTEGER REFERENCES products(id) ON DELETE SET NULL,
    name TEXT NOT NULL,
    qty REAL NOT NULL DEFAULT 1,
    price REAL NOT NULL DEFAULT 0
);

CREATE INDEX IF NOT EXISTS idx_products_sku ON products(sku);
CREATE INDEX IF NOT EXISTS idx_menu_dish_ingredients_dish ON menu_dish_ingredients(dish_id);
CREATE INDEX IF NOT EXISTS idx_kiosk_orders_status ON kiosk_orders(status);
CREATE INDEX IF NOT EXISTS idx_kiosk_orders_created ON kiosk_orders(created_at);
CREATE INDEX IF NOT EXISTS idx_products_name ON products(name);
CREATE INDEX IF NOT EXISTS idx_sales_created ON sales(created_at);
CREATE INDEX IF NOT EXISTS idx_sales_shift ON sales(shift_id);
CREATE INDEX IF NOT EXISTS idx_operations_created ON operations(created_at);
CREATE INDEX IF NOT EXISTS idx_clients_phone ON clients(phone);
)sql";

// Returns of sales and their lines.
inline constexpr std::string_view kReturnsScript = R"sql(
CREATE TABLE IF NOT EXISTS returns (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    sale_id INTEGER NOT NULL REFERENCES sales(id) ON DELETE CASCADE,
    account_id INTEGER REFERENCES accounts(id) ON DELETE SET NULL,
    amount REAL NOT NULL DEFAULT 0,
    refund_cash REAL NOT NULL DEFAULT 0,
    reduce_debt REAL NOT NULL DEFAULT 0,
    note TEXT,
    created_at TEXT NOT NULL DEFAULT (datetime('now', 'localtime'))
);

CREATE TABLE IF NOT EXISTS return_items (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    return_id INTEGER NOT NULL REFERENCES returns(id) ON DELETE CASCADE,
    sale_item_id INTEGER NOT NULL REFERENCES sale_items(id) ON DELETE CASCADE,
    product_id INTEGER REFERENCES products(id) ON DELETE SET NULL,
    name TEXT NOT NULL,
    qty REAL NOT NULL DEFAULT 1,
    price REAL NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS idx_returns_sale ON returns(sale_id);
)sql";

// Kits: the components of a kit product.
inline constexpr std::string_view kKitItemsScript = R"sql(
CREATE TABLE IF NOT EXISTS product_kit_items (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    product_id INTEGER NOT NULL REFERENCES products(id) ON DELETE CASCADE,
    component_product_id INTEGER NOT NULL REFERENCES products(id) ON DELETE RESTRICT,
    quantity REAL NOT NULL DEFAULT 1,
    created_at TEXT NOT NULL DEFAULT (datetime('now', 'localtime')),
    UNIQUE (product_id, component_product_id)
);
CREATE INDEX IF NOT EXISTS idx_kit_product ON product_kit_items(product_id);
CREATE INDEX IF NOT EXISTS idx_kit_component ON product_kit_items(component_product_id);
)sql";

// Lookups by parent row. Without them every read of a sale's lines, a return's lines or an
// order's items scans the whole table, which in a large shop means seconds per checkout.
inline constexpr std::string_view kChildLookupIndexes = R"sql(
CREATE INDEX IF NOT EXISTS idx_sale_items_sale ON sale_items(sale_id);
CREATE INDEX IF NOT EXISTS idx_return_items_return ON return_items(return_id);
CREATE INDEX IF NOT EXISTS idx_kiosk_order_items_order ON kiosk_order_items(order_id);
)sql";

// Lookups by group: a category's products and its retired ones, an account's journal rows of
// one kind, a client's sales, an employee's salary payments and fines. A category's active
// products are counted as all of them less the retired: an index that held is_active would
// draw the planner into walking it for every list of active products, fetching each row at
// random. After the row id, the journal's and the sales' indexes hold what the account sums,
// the client list and the clients report read, so those read the index alone and add up in
// the order of the rows, which keeps the rounding of a pass over the table. The sales on credit,
// a small part of all, are indexed apart with what a client's debt is made of, so the client
// list finds the debts without a pass over every sale.
inline constexpr std::string_view kGroupLookupIndexes = R"sql(
CREATE INDEX IF NOT EXISTS idx_products_category ON products(category_id);
CREATE INDEX IF NOT EXISTS idx_products_retired ON products(category_id) WHERE is_active <> 1;
CREATE INDEX IF NOT EXISTS idx_operations_account ON operations(account_id, kind, id, amount);
CREATE INDEX IF NOT EXISTS idx_sales_client ON sales(client_id, id, total, created_at)
    WHERE client_id IS NOT NULL;
CREATE INDEX IF NOT EXISTS idx_sales_credit
    ON sales(client_id, status, payment_type, total, paid_amount, returned_amount)
    WHERE status = 'credit' OR payment_type = 'credit';
CREATE INDEX IF NOT EXISTS idx_salary_payments_employee ON salary_payments(employee_id);
CREATE INDEX IF NOT EXISTS idx_salary_fines_employee ON salary_fines(employee_id);
)sql";

// Every change to what the product list shows gives the product a change number above every
// number before it; a product removed from the table leaves its number in product_removals. A
// holder of the list asks for what changed since the highest number it has seen. The next
// number is found through two indexes; a sale pays those lookups and one more write of each
// product row it changes.
inline constexpr std::string_view kProductChangeScript = R"sql(
CREATE TABLE IF NOT EXISTS product_removals (
    version INTEGER PRIMARY KEY,
    product_id INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS idx_products_row_version ON products(row_version);
CREATE TRIGGER IF NOT EXISTS products_listed_insert AFTER INSERT ON products
BEGIN
    UPDATE products SET row_version = 1 + max(
        coalesce((SELECT max(row_version) FROM products), 0),
        coalesce((SELECT max(version) FROM product_removals), 0))
    WHERE id = NEW.id;
END;
CREATE TRIGGER IF NOT EXISTS products_listed_update
AFTER UPDATE OF sku, name, category_id, purchase_price, sale_price, stock, unit, barcode,
    is_service, is_kit, is_active ON products
BEGIN
    UPDATE products SET row_version = 1 + max(
        coalesce((SELECT max(row_version) FROM products), 0),
        coalesce((SELECT max(version) FROM product_removals), 0))
    WHERE id = NEW.id;
END;
CREATE TRIGGER IF NOT EXISTS products_listed_delete AFTER DELETE ON products
BEGIN
    INSERT INTO product_removals (version, product_id) VALUES (1 + max(
        OLD.row_version,
        coalesce((SELECT max(row_version) FROM products), 0),
        coalesce((SELECT max(version) FROM product_removals), 0)), OLD.id);
END;
CREATE TRIGGER IF NOT EXISTS categories_renamed AFTER UPDATE OF name ON categories
WHEN NEW.name IS NOT OLD.name
BEGIN
    UPDATE products SET row_version = 1 + max(
        coalesce((SELECT max(row_version) FROM products), 0),
        coalesce((SELECT max(version) FROM product_removals), 0))
    WHERE category_id = NEW.id AND is_active = 1;
END;
)sql";

// All-time income and expense of each account, kept as the journal is written. A row added
// after every other row adds its amount, the same addition a pass over the journal in row
// order makes at that point; any other change to the journal sums its group again through the
// index, in row order. Either way the total is the very number a fresh pass would give.
inline constexpr std::string_view kAccountFlowScript = R"sql(
CREATE TABLE IF NOT EXISTS account_flows (
    account_id INTEGER NOT NULL,
    kind TEXT NOT NULL,
    total REAL NOT NULL DEFAULT 0,
    PRIMARY KEY (account_id, kind)
);
CREATE TRIGGER IF NOT EXISTS operations_flow_insert AFTER INSERT ON operations
WHEN NEW.account_id IS NOT NULL
BEGIN
    INSERT INTO account_flows (account_id, kind, total)
    SELECT NEW.account_id, NEW.kind, 0.0
    WHERE NOT EXISTS (SELECT 1 FROM account_flows
                      WHERE account_id = NEW.account_id AND kind = NEW.kind);
    UPDATE account_flows SET total = CASE
        WHEN NEW.id = (SELECT max(id) FROM operations) THEN total + NEW.amount
        ELSE (SELECT sum(amount) FROM operations
              WHERE account_id = NEW.account_id AND kind = NEW.kind) END
    WHERE account_id = NEW.account_id AND kind = NEW.kind;
END;
CREATE TRIGGER IF NOT EXISTS operations_flow_update
AFTER UPDATE OF id, account_id, kind, amount ON operations
BEGIN
    UPDATE account_flows SET total = coalesce((SELECT sum(amount) FROM operations o
        WHERE o.account_id = account_flows.account_id AND o.kind = account_flows.kind), 0.0)
    WHERE (account_id = OLD.account_id AND kind = OLD.kind)
       OR (account_id = NEW.account_id AND kind = NEW.kind);
    INSERT INTO account_flows (account_id, kind, total)
    SELECT NEW.account_id, NEW.kind, (SELECT sum(amount) FROM operations
        WHERE account_id = NEW.account_id AND kind = NEW.kind)
    WHERE NEW.account_id IS NOT NULL AND NOT EXISTS (SELECT 1 FROM account_flows
        WHERE account_id = NEW.account_id AND kind = NEW.kind);
END;
CREATE TRIGGER IF NOT EXISTS operations_flow_delete AFTER DELETE ON operations
WHEN OLD.account_id IS NOT NULL
BEGIN
    UPDATE account_flows SET total = coalesce((SELECT sum(amount) FROM operations
        WHERE account_id = OLD.account_id AND kind = OLD.kind), 0.0)
    WHERE account_id = OLD.account_id AND kind = OLD.kind;
END;
)sql";

// Fills account_flows for a journal written before it, one group at a time through the index.
inline constexpr std::string_view kAccountFlowFill = R"sql(
INSERT INTO account_flows (account_id, kind, total)
SELECT g.account_id, g.kind, (SELECT sum(amount) FROM operations o
    WHERE o.account_id = g.account_id AND o.kind = g.kind)
FROM (SELECT DISTINCT account_id, kind FROM operations WHERE account_id IS NOT NULL) g
)sql";

// The checkout attempt each sale was made by, so that a retry after a lost answer gets the stored
// sale back instead of making a second one. The fingerprint of what the attempt asked for tells
// a retry from another request under the same id; rows from before it have none.
inline constexpr std::string_view kSaleRequestsScript = R"sql(
CREATE TABLE IF NOT EXISTS sale_requests (
    request_id TEXT PRIMARY KEY,
    sale_id INTEGER NOT NULL REFERENCES sales(id) ON DELETE CASCADE,
    fingerprint TEXT
);
CREATE INDEX IF NOT EXISTS idx_sale_requests_sale ON sale_requests(sale_id);
)sql";

// The figures of a period of sales (count, revenue, profit) read from one index instead of a
// row of the table per sale, which over a year of a large shop means seconds.
inline constexpr std::string_view kSalePeriodSumsIndex = R"sql(
CREATE INDEX IF NOT EXISTS idx_sales_created_sums ON sales(created_at, total, profit)
)sql";

// The supply page lists one status a page at a time, newest first. Pending orders are few among
// years of accepted ones; without the index a page of them reads the whole table.
inline constexpr std::string_view kSupplyStatusIndex = R"sql(
CREATE INDEX IF NOT EXISTS idx_supply_orders_status ON supply_orders(status)
)sql";

// The money screens' reads over a period, each from an index. One account's journal and sums
// are a range of the first (the older account index leads with the kind, so a month of one
// account read every row it ever had). A client's debt payments are a few among the whole
// journal: the second holds only the rows the payments write, by their titles. An expense tab
// is one category newest first.
inline constexpr std::string_view kMoneyReadIndexes = R"sql(
CREATE INDEX IF NOT EXISTS idx_operations_account_created
    ON operations(account_id, created_at, kind, amount);
CREATE INDEX IF NOT EXISTS idx_operations_debt_payments ON operations(created_at)
    WHERE title IN ('Погашение долга', 'Частичное погашение долга');
CREATE INDEX IF NOT EXISTS idx_expenses_category ON expenses(category, created_at);
)sql";

// The task and preorder screens read a page at a time, newest first: a tab of tasks by number,
// the sellable tasks by completion, the preorders (of one status) by creation.
inline constexpr std::string_view kOrderPageIndexes = R"sql(
CREATE INDEX IF NOT EXISTS idx_tasks_active_number ON tasks(is_active, number);
CREATE INDEX IF NOT EXISTS idx_tasks_sellable
    ON tasks(COALESCE(NULLIF(completed_at, ''), created_at), number)
    WHERE status = 'done' AND sale_price > 0 AND (sold_at IS NULL OR sold_at = '');
CREATE INDEX IF NOT EXISTS idx_preorders_created ON preorders(created_at, id);
CREATE INDEX IF NOT EXISTS idx_preorders_status_created ON preorders(status, created_at, id);
)sql";

// Every stored moment is local wall-clock time. Files written before kept some of them in UTC:
// whatever the database default stamped, expenses, rent and salary with their journal rows,
// salary payments and fines, account openings and adjustments, goods' changes and accepted
// supplies. They are read in the zone of the computer that runs the shop. Bare dates and text
// that is no time stay as they are.
inline constexpr std::string_view kLocalClockScript = R"sql(
UPDATE products SET created_at = datetime(created_at, 'localtime')
WHERE length(created_at) > 10 AND datetime(created_at) IS NOT NULL;
UPDATE products SET updated_at = datetime(updated_at, 'localtime')
WHERE length(updated_at) > 10 AND datetime(updated_at) IS NOT NULL;
UPDATE clients SET created_at = datetime(created_at, 'localtime')
WHERE length(created_at) > 10 AND datetime(created_at) IS NOT NULL;
UPDATE suppliers SET created_at = datetime(created_at, 'localtime')
WHERE length(created_at) > 10 AND datetime(created_at) IS NOT NULL;
UPDATE supply_orders SET accepted_at = datetime(accepted_at, 'localtime')
WHERE length(accepted_at) > 10 AND datetime(accepted_at) IS NOT NULL;
UPDATE tasks SET created_at = datetime(created_at, 'localtime')
WHERE length(created_at) > 10 AND datetime(created_at) IS NOT NULL;
UPDATE preorders SET created_at = datetime(created_at, 'localtime')
WHERE length(created_at) > 10 AND datetime(created_at) IS NOT NULL;
UPDATE expenses SET created_at = datetime(created_at, 'localtime')
WHERE length(created_at) > 10 AND datetime(created_at) IS NOT NULL;
UPDATE employees SET created_at = datetime(created_at, 'localtime')
WHERE length(created_at) > 10 AND datetime(created_at) IS NOT NULL;
UPDATE kiosk_accounts SET created_at = datetime(created_at, 'localtime')
WHERE length(created_at) > 10 AND datetime(created_at) IS NOT NULL;
UPDATE salary_payments SET created_at = datetime(created_at, 'localtime')
WHERE length(created_at) > 10 AND datetime(created_at) IS NOT NULL;
UPDATE salary_fines SET created_at = datetime(created_at, 'localtime')
WHERE length(created_at) > 10 AND datetime(created_at) IS NOT NULL;
UPDATE menu_dishes SET created_at = datetime(created_at, 'localtime')
WHERE length(created_at) > 10 AND datetime(created_at) IS NOT NULL;
UPDATE menu_dishes SET updated_at = datetime(updated_at, 'localtime')
WHERE length(updated_at) > 10 AND datetime(updated_at) IS NOT NULL;
UPDATE kiosk_orders SET created_at = datetime(created_at, 'localtime')
WHERE length(created_at) > 10 AND datetime(created_at) IS NOT NULL;
UPDATE kiosk_orders SET updated_at = datetime(updated_at, 'localtime')
WHERE length(updated_at) > 10 AND datetime(updated_at) IS NOT NULL;
UPDATE product_kit_items SET created_at = datetime(created_at, 'localtime')
WHERE length(created_at) > 10 AND datetime(created_at) IS NOT NULL;
UPDATE operations SET created_at = datetime(created_at, 'localtime')
WHERE length(created_at) > 10 AND datetime(created_at) IS NOT NULL
  AND ((kind = 'income' AND title IN ('Начальный баланс', 'Пополнение счёта'))
       OR (kind = 'expense'
           AND (title IN ('Списание со счёта', 'Аренда', 'Накопительный фонд',
                          'Закупка на склад (вкладка «Расходы»)')
                OR title LIKE 'Зарплата: %' OR title LIKE 'Благотворительность: %')));
)sql";

// What was sold each day of each product under each name, net of returns: a report over a
// year reads a row per product and day from here instead of every line of every sale. A line
// without a product is kept under product 0; a line given back down to nothing counts nowhere,
// and "sales" counts the sales that still have a line in the row. The views give what a sale's
// lines add to the rows as they stand.
inline constexpr std::string_view kSaleDayLinesScript = R"sql(
CREATE TABLE IF NOT EXISTS sale_day_lines (
    day TEXT NOT NULL,
    product_id INTEGER NOT NULL,
    name TEXT NOT NULL,
    qty REAL NOT NULL,
    revenue REAL NOT NULL,
    profit REAL NOT NULL,
    sales INTEGER NOT NULL,
    PRIMARY KEY (day, product_id, name)
) WITHOUT ROWID;
CREATE VIEW IF NOT EXISTS sale_lines_kept AS
SELECT id, sale_id, product_id, name, qty, price, purchase_price FROM (
    SELECT si.id, si.sale_id, COALESCE(si.product_id, 0) AS product_id,
           trim(si.name, char(32, 9, 13, 10)) AS name,
           si.qty - COALESCE((SELECT SUM(ri.qty) FROM returns r
                              JOIN return_items ri ON ri.return_id = r.id
                              WHERE r.sale_id = si.sale_id AND ri.sale_item_id = si.id), 0) AS qty,
           si.price, si.purchase_price
    FROM sale_items si)
WHERE qty >= 0.0001;
CREATE VIEW IF NOT EXISTS sale_line_groups AS
SELECT k.sale_id, substr(s.created_at, 1, 10) AS day, k.product_id, k.name,
       SUM(k.qty) AS qty, SUM(k.qty * k.price) AS revenue,
       SUM(k.qty * (k.price - k.purchase_price)) AS profit
FROM sale_lines_kept k JOIN sales s ON s.id = k.sale_id
GROUP BY k.sale_id, k.product_id, k.name;
)sql";

// One trigger's step over the rows of sale_day_lines: what the sale $SALE adds under product
// $PRODUCT and name $NAME, taken away ($SIGN -1) before a change to its lines or their
// returns and added back ($SIGN 1) after it; a row that no sale is left in goes.
inline constexpr std::string_view kSaleDayLinesStep = R"sql(
INSERT INTO sale_day_lines (day, product_id, name, qty, revenue, profit, sales)
SELECT day, product_id, name, $SIGN * qty, $SIGN * revenue, $SIGN * profit, $SIGN
FROM sale_line_groups WHERE sale_id = $SALE AND product_id = $PRODUCT AND name = $NAME
ON CONFLICT (day, product_id, name) DO UPDATE SET
    qty = qty + excluded.qty, revenue = revenue + excluded.revenue,
    profit = profit + excluded.profit, sales = sales + excluded.sales;
DELETE FROM sale_day_lines WHERE sales <= 0
    AND day = (SELECT substr(created_at, 1, 10) FROM sales WHERE id = $SALE)
    AND product_id = $PRODUCT AND name = $NAME;
)sql";

// A new line has no returns yet: it adds itself to its row, and its sale too unless another
// of the sale's lines is in that row already. Cheaper on the checkout's path than taking the
// sale's part of the row away and adding it back as the other changes do.
inline constexpr std::string_view kSaleDayLinesInsertTrigger = R"sql(
CREATE TRIGGER IF NOT EXISTS sale_day_lines_line_insert AFTER INSERT ON sale_items
WHEN NEW.qty >= 0.0001
BEGIN
INSERT INTO sale_day_lines (day, product_id, name, qty, revenue, profit, sales)
SELECT substr(s.created_at, 1, 10), COALESCE(NEW.product_id, 0),
       trim(NEW.name, char(32, 9, 13, 10)), NEW.qty, NEW.qty * NEW.price,
       NEW.qty * (NEW.price - NEW.purchase_price),
       NOT EXISTS (SELECT 1 FROM sale_lines_kept k
                   WHERE k.sale_id = NEW.sale_id AND k.id <> NEW.id
                     AND k.product_id = COALESCE(NEW.product_id, 0)
                     AND k.name = trim(NEW.name, char(32, 9, 13, 10)))
FROM sales s WHERE s.id = NEW.sale_id
ON CONFLICT (day, product_id, name) DO UPDATE SET
    qty = qty + excluded.qty, revenue = revenue + excluded.revenue,
    profit = profit + excluded.profit, sales = sales + excluded.sales;
END;
)sql";

// The rows of sale_day_lines summed again from the lines as they stand: the lines of
// sale_lines_kept, with the returns read once for all of them instead of once per line.
inline constexpr std::string_view kSaleDayLinesFill = R"sql(
DELETE FROM sale_day_lines;
INSERT INTO sale_day_lines (day, product_id, name, qty, revenue, profit, sales)
SELECT day, product_id, name, SUM(qty), SUM(qty * price), SUM(qty * (price - purchase_price)),
       COUNT(DISTINCT sale_id)
FROM (SELECT substr(s.created_at, 1, 10) AS day, si.sale_id,
             COALESCE(si.product_id, 0) AS product_id,
             trim(si.name, char(32, 9, 13, 10)) AS name, si.qty - COALESCE(r.qty, 0) AS qty,
             si.price, si.purchase_price
      FROM sales s
      JOIN sale_items si ON si.sale_id = s.id
      LEFT JOIN (SELECT ri.sale_item_id, SUM(ri.qty) AS qty
                 FROM returns rs JOIN return_items ri ON ri.return_id = rs.id
                 JOIN sale_items line ON line.id = ri.sale_item_id AND line.sale_id = rs.sale_id
                 GROUP BY ri.sale_item_id) r ON r.sale_item_id = si.id)
WHERE qty >= 0.0001
GROUP BY day, product_id, name;
)sql";

}  // namespace vendello::backend::schema_scripts
