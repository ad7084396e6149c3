#include "backend/data/demo_data.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "backend/config/storage.h"
#include "backend/data/database_file.h"
#include "backend/db/schema.h"

namespace vendello::backend {

namespace {

// ---- The sample shop, as data ----

constexpr std::string_view kCategories[] = {
    "Напитки",
    "Еда",
    "Услуги",
    "Аксессуары",
    "Мониторы",
    "Комплектующие ПК",
    "Ноутбуки",
    "Периферия",
    "Смартфоны",
    "Готовые сборки",
    "Кабели и переходники",
    "Оргтехника",
    "Уценённые товары",
};

struct ProductSeed {
    std::string_view sku;
    std::string_view name;
    std::string_view category;
    double purchase_price;
    double sale_price;
    double stock;
    bool is_service;
};

constexpr ProductSeed kProducts[] = {
    {"CF-001", "Кофе Американо", "Напитки", 90, 180, 42, false},
    {"CF-002", "Капучино", "Напитки", 110, 220, 28, false},
    {"CF-003", "Латте", "Напитки", 120, 240, 19, false},
    {"TE-001", "Чай чёрный", "Напитки", 50, 120, 55, false},
    {"FD-001", "Круассан", "Еда", 70, 150, 14, false},
    {"FD-002", "Сэндвич курица", "Еда", 160, 290, 9, false},
    {"FD-003", "Салат Цезарь", "Еда", 200, 350, 7, false},
    {"FD-004", "Десерт чизкейк", "Еда", 150, 280, 11, false},
    {"SV-001", "Консультация 30 мин", "Услуги", 0, 1000, 0, true},
    {"SV-002", "Доставка", "Услуги", 0, 300, 0, true},
    {"AC-001", "Чехол для телефона", "Аксессуары", 450, 890, 23, false},
    {"AC-002", "Кабель USB-C", "Аксессуары", 120, 450, 37, false},
    {"DR-001", "Вода 0.5л", "Напитки", 30, 80, 64, false},
    {"DR-002", "Сок апельсиновый", "Напитки", 70, 160, 21, false},
    {"FD-005", "Пицца Маргарита", "Еда", 280, 490, 6, false},
    {"AC-003", "Наушники", "Аксессуары", 700, 1290, 8, false},
    {"ART-10427", "Монитор 27\" IPS 2560×1440", "Мониторы", 9800, 14900, 2, false},
    {"ART-20315", "Контроллер подсветки и вентиляторов ARGB", "Комплектующие ПК", 890, 1490, 11,
     false},
    {"ART-20488", "SSD-накопитель 1 ТБ NVMe", "Комплектующие ПК", 7200, 10500, 0, false},
    {"ART-30102", "Ноутбук 15.6\" Core i5 16 ГБ", "Ноутбуки", 38500, 45900, 3, false},
    {"ART-40077", "Клавиатура механическая", "Периферия", 2100, 3490, 8, false},
    {"ART-50231", "Смартфон 6.5\" 128 ГБ", "Смартфоны", 14500, 18990, 6, false},
    {"ART-60014", "Пересборка офисного системного блока", "Услуги", 0, 2500, 0, true},
    {"ART-60015", "Установка операционной системы", "Услуги", 0, 1200, 0, true},
};

struct AccountSeed {
    std::string_view name;
    std::string_view kind;
    double balance;
};

constexpr AccountSeed kAccounts[] = {
    {"Касса", "cash", 125000},
    {"Расчётный счёт", "bank", 840000},
};

struct ClientSeed {
    std::string_view name;
    std::string_view phone;
};

constexpr ClientSeed kClients[] = {
    {"Иван Петров", "+7 912 345-67-01"},      {"Мария Смирнова", "+7 912 345-67-02"},
    {"Алексей Кузнецов", "+7 912 345-67-03"}, {"Елена Васильева", "+7 912 345-67-04"},
    {"ООО Северник", "+7 495 120-45-60"},
};

constexpr std::string_view kSuppliers[] = {
    "ООО «ТехноОпт»",
    "ИП Соколов",
    "ООО «Компьютерный мир»",
};

struct SupplyOrderSeed {
    std::string_view product_name;
    std::string_view supplier;
    double qty;
    double price;  // purchase and sale price alike
    bool accepted;
};

constexpr SupplyOrderSeed kSupplyOrders[] = {
    {"Комплект водяного охлаждения 240 мм", "ООО «ТехноОпт»", 1, 8900, false},
    {"Монитор 27\" IPS 165 Гц", "ООО «Компьютерный мир»", 2, 14900, false},
    {"Видеокарта 8 ГБ GDDR6", "ООО «ТехноОпт»", 1, 32990, false},
    {"Клавиатура механическая RGB", "ИП Соколов", 2, 7800, true},
};

struct TaskSeed {
    std::int64_t number;
    std::string_view title;
    std::string_view status;
    std::string_view client_name;
    std::string_view client_phone;
    std::string_view cost;
    std::string_view deadline;
    std::optional<std::string_view> description;
};

constexpr TaskSeed kTasks[] = {
    {289, "Ремонт ноутбука: замена клавиатуры", "new", "Сергей Морозов", "+7 912 555-10-01",
     "5 000 ₽", "21.08.2026", std::nullopt},
    {288, "Чистка системного блока и замена термопасты", "new", "Ольга Никитина",
     "+7 912 555-10-02", "3 500 ₽", "22.08.2026", "Срочно к вечеру"},
    {287, "Сборка игрового ПК", "in_progress", "Дмитрий Орлов", "+7 912 555-10-03",
     "предоплата 3 000 ₽", "25.08.2026", std::nullopt},
};

struct SettingSeed {
    std::string_view key;
    std::string_view value;
    // Older databases lack these keys; they are added whenever they are missing.
    bool ensure_present;
};

constexpr SettingSeed kDefaultSettings[] = {
    {"email", "", false},
    {"dark_theme", "0", false},
    {"honest_sign", "0", false},
    {"block_staff_closed_shift", "1", false},
    {"profile_name", "Администратор", true},
    {"tv_screen_mode", "tasks", true},
    {"tv_voice_enabled", "1", true},
    {"wh_scanner", "", false},
    {"wh_scanner_port", "", true},
    {"wh_receipt_printer", "", false},
    {"wh_receipt_model", "", true},
    {"wh_label_printer", "", false},
    {"wh_label_model", "", true},
    {"wh_scanner_mode", "hid", true},
    {"wh_equipment_auto", "1", true},
    {"view_mode_tasks", "cards", true},
    {"view_mode_services", "cards", true},
    {"view_mode_supply", "cards", true},
    {"view_mode_menu", "cards", true},
    {"view_mode_preorders", "cards", true},
    {"app_auth_setup", "0", true},
    {"app_auth_pin_hash", "", true},
    {"wh_btn_import", "1", true},
    {"wh_btn_add_product", "1", true},
    {"wh_btn_add_kit", "1", true},
    {"wh_btn_add_supplier", "1", true},
};

struct OperationSeed {
    std::string_view title;
    std::string_view detail;
    double amount;
    std::string_view age;  // SQLite date modifier applied to now
};

constexpr OperationSeed kOperations[] = {
    {"Наушники × 1", "Продажа #1051", 3000, "+0 seconds"},
    {"Латте × 1", "Продажа #1050", 200, "-1 hours"},
};

struct ExpenseSeed {
    std::string_view category;
    std::string_view name;
    std::optional<std::string_view> sku;
    double amount;
    double qty;
    // Written back at every start when no expense of the same category and name exists.
    bool recurring;
};

constexpr ExpenseSeed kExpenses[] = {
    {"Закупки", "Пакеты фирменные", "PK-100", 0, 1, false},
    {"Закупки", "Бумага для чеков 57 мм", "CH-057", 1500, 2, false},
    {"Закупки", "Комплектующие для сборок", "KM-011", 88597, 11, false},
    {"Аренда", "Аренда помещения", std::nullopt, 130000, 1, false},
    {"Аренда", "Аренда помещения", std::nullopt, 130000, 1, false},
    {"Благотворительность", "Помощь приюту для животных", std::nullopt, 8000, 1, true},
    {"Благотворительность", "Пожертвование детскому дому", std::nullopt, 2500, 1, true},
    {"Накопительный фонд", "Отчисление в накопительный фонд", std::nullopt, 116000, 1, true},
    {"Заработная плата", "Зарплата администратора", "SAL-01", 65000, 1, false},
};

struct EmployeeSeed {
    std::string_view name;
    std::string_view position;
    double monthly_salary;
    int pay_day;
    double last_month_paid;
    std::optional<double> fine;
};

constexpr EmployeeSeed kEmployees[] = {
    {"Анна Соколова", "Кассир", 20000, 1, 18000, 1750},
    {"Игорь Лебедев", "Мастер", 45000, 16, 45000, std::nullopt},
    {"Администратор", "Менеджер", 65000, 1, 65000, std::nullopt},
    {"Мастер сервиса", "Мастер", 55000, 5, 55000, std::nullopt},
    {"Кассир", "Кассир", 35000, 1, 35000, std::nullopt},
    {"Кладовщик", "Кладовщик", 40000, 10, 40000, std::nullopt},
    {"Курьер", "Курьер", 30000, 15, 30000, std::nullopt},
};

// ---- Writers ----

bool table_is_empty(Database& db, std::string_view table) {
    // Table names come from this file only.
    return db.scalar_int("SELECT COUNT(*) FROM " + std::string(table)).value_or(0) == 0;
}

std::optional<std::int64_t> id_by_name(Database& db, std::string_view table,
                                       std::string_view name) {
    return db.scalar_int("SELECT id FROM " + std::string(table) + " WHERE name = ? ORDER BY id",
                         name);
}

void seed_catalog(Database& db) {
    // A database that already has categories keeps them; the sample ones fill in the gaps.
    int sort_order = 0;
    for (const auto name : kCategories) {
        ++sort_order;
        if (!id_by_name(db, "categories", name)) {
            db.run("INSERT INTO categories (name, parent_id, sort_order) VALUES (?, NULL, ?)", name,
                   sort_order);
        }
    }
    for (const auto& p : kProducts) {
        db.run(
            "INSERT INTO products (sku, name, category_id, purchase_price, sale_price, stock, "
            "is_service) VALUES (?, ?, ?, ?, ?, ?, ?)",
            p.sku, p.name, id_by_name(db, "categories", p.category), p.purchase_price, p.sale_price,
            p.stock, p.is_service);
    }
}

void seed_accounts(Database& db) {
    for (const auto& a : kAccounts) {
        db.run("INSERT INTO accounts (name, kind, balance) VALUES (?, ?, ?)", a.name, a.kind,
               a.balance);
    }
}

void seed_clients(Database& db) {
    for (const auto& c : kClients) {
        db.run("INSERT INTO clients (name, phone) VALUES (?, ?)", c.name, c.phone);
    }
}

void seed_suppliers(Database& db) {
    for (const auto name : kSuppliers) {
        db.run("INSERT INTO suppliers (name) VALUES (?)", name);
    }
}

void seed_supply_orders(Database& db) {
    const auto category_id = db.scalar_int("SELECT MIN(id) FROM categories");
    for (const auto& s : kSupplyOrders) {
        db.run(
            "INSERT INTO supply_orders (product_name, supplier_id, category_id, qty, "
            "purchase_price, sale_price, status, accepted_at) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, CASE WHEN ? THEN datetime('now', 'localtime') END)",
            s.product_name, id_by_name(db, "suppliers", s.supplier), category_id, s.qty, s.price,
            s.price, s.accepted ? "accepted" : "pending", s.accepted);
    }
}

void seed_tasks(Database& db) {
    for (const auto& t : kTasks) {
        // The price is read from the cost text as the start-up back-fill would, so the first
        // start already shows the tasks with their prices.
        db.run(
            "INSERT INTO tasks (number, title, status, client_name, client_phone, cost, deadline, "
            "description, sale_price) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
            t.number, t.title, t.status, t.client_name, t.client_phone, t.cost, t.deadline,
            t.description, parse_task_cost(t.cost));
    }
}

void seed_preorders(Database& db) {
    db.run(
        "INSERT INTO preorders (title, status, client_name, client_phone, product_text, total, "
        "prepaid, paid, issue_date) VALUES (?, 'new', ?, ?, ?, 85000, 10000, 10000, ?)",
        "Два системных блока и монитор", "Павел Григорьев", "+7 912 555-20-01", "ПК + монитор 27\"",
        "25.08.2026");
}

void seed_settings(Database& db) {
    const bool fresh = table_is_empty(db, "settings");
    for (const auto& s : kDefaultSettings) {
        if (fresh || s.ensure_present) {
            db.run("INSERT OR IGNORE INTO settings (key, value) VALUES (?, ?)", s.key, s.value);
        }
    }
}

void seed_operations(Database& db) {
    const auto cash_id = db.scalar_int("SELECT MIN(id) FROM accounts WHERE kind = 'cash'");
    if (!cash_id) {
        return;
    }
    for (const auto& o : kOperations) {
        db.run(
            "INSERT INTO operations (account_id, kind, title, detail, amount, created_at) "
            "VALUES (?, 'income', ?, ?, ?, datetime('now', 'localtime', ?))",
            *cash_id, o.title, o.detail, o.amount, o.age);
    }
}

void seed_expenses(Database& db) {
    for (const auto& e : kExpenses) {
        db.run(
            "INSERT INTO expenses (category, name, sku, amount, qty, created_at) "
            "VALUES (?, ?, ?, ?, ?, datetime('now', 'localtime', '-' || abs(random() % 20) || ' "
            "days'))",
            e.category, e.name, e.sku, e.amount, e.qty);
    }
}

void seed_employees(Database& db) {
    for (const auto& e : kEmployees) {
        db.run(
            "INSERT INTO employees (name, position, monthly_salary, pay_day, created_at) "
            "VALUES (?, ?, ?, ?, datetime('now', 'localtime', '-60 days'))",
            e.name, e.position, e.monthly_salary, e.pay_day);
        const auto employee_id = db.last_insert_id();
        db.run(
            "INSERT INTO salary_payments (employee_id, amount, period_from, period_to, "
            "created_at) VALUES (?, ?, date('now', 'start of month', '-1 month'), "
            "date('now', 'start of month', '-1 day'), "
            "datetime('now', 'localtime', 'start of month', '-5 days'))",
            employee_id, e.last_month_paid);
        if (e.fine) {
            db.run(
                "INSERT INTO salary_fines (employee_id, amount, title, created_at) "
                "VALUES (?, ?, 'Штраф', datetime('now', 'localtime', '-3 days'))",
                employee_id, *e.fine);
        }
    }
}

// Always run: the recurring sample expenses come back when they were removed.
void restore_recurring_expenses(Database& db) {
    for (const auto& e : kExpenses) {
        if (!e.recurring) {
            continue;
        }
        const bool present =
            db.scalar_int("SELECT 1 FROM expenses WHERE category = ? AND name = ? LIMIT 1",
                          e.category, e.name)
                .has_value();
        if (!present) {
            db.run(
                "INSERT INTO expenses (category, name, sku, amount, qty, created_at) "
                "VALUES (?, ?, ?, ?, 1, datetime('now', 'localtime', '-10 days'))",
                e.category, e.name, e.sku, e.amount);
        }
    }
}

// Always run: the next rent date exists from the first start on.
void ensure_rent_next_date(Database& db) {
    db.run(
        "INSERT OR IGNORE INTO settings (key, value) "
        "VALUES ('rent_next_date', date('now', 'start of month', '+1 month'))");
}

struct SeedGroup {
    std::string_view table;
    void (*write)(Database&);
    // The settings group runs every time: it also adds the keys older databases lack.
    bool always = false;
};

// In this order; each group looks only at its own table.
constexpr SeedGroup kGroups[] = {
    {"products", seed_catalog},
    {"accounts", seed_accounts},
    {"clients", seed_clients},
    {"suppliers", seed_suppliers},
    {"supply_orders", seed_supply_orders},
    {"tasks", seed_tasks},
    {"preorders", seed_preorders},
    {"settings", seed_settings, true},
    {"operations", seed_operations},
    {"expenses", seed_expenses},
    {"employees", seed_employees},
};

}  // namespace

void seed_if_empty(Database& db) {
    init_db(db);
    Transaction transaction(db);
    for (const auto& group : kGroups) {
        if (group.always || table_is_empty(db, group.table)) {
            group.write(db);
        }
    }
    restore_recurring_expenses(db);
    ensure_rent_next_date(db);
    transaction.commit();
}

}  // namespace vendello::backend
