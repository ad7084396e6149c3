// Builds the "large shop" database for the benchmarks through the program's own schema:
// 100,000 products in ~600 categories three levels deep, 5,000 clients, 1,000,000 sales with
// ~2.5 million lines over two years (cash and credit, some returned, some paid off), their
// journal rows, supplies, tasks, kiosk orders, staff with salary payments and expenses, and a
// café menu of a few hundred dishes made of its goods.
// Deterministic: a fixed seed gives the same file every time.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "backend/config/storage.h"
#include "backend/data/database_file.h"
#include "backend/db/sqlite_db.h"
#include "shop_menu.h"
#include "shop_preorders.h"

using namespace vendello::backend;

namespace {

constexpr int kCategoriesTop = 12;
constexpr int kCategoriesMid = 6;   // per top-level category
constexpr int kCategoriesLeaf = 7;  // per middle category: 12 + 72 + 504 = 588
constexpr int kProducts = 100000;
constexpr int kClients = 5000;
constexpr int kSales = 1000000;
constexpr int kSupplies = 50000;
constexpr int kTasks = 20000;
constexpr int kKioskOrders = 10000;
constexpr int kEmployees = 200;
constexpr int kExpenses = 20000;
// Days are numbered 0 to 729. Day 729 is kLastDay, which makes day 0 2024-12-15.
constexpr int kDays = 730;
constexpr int kLastShiftSales = 2000;
// The last day of the data; two years back from it.
constexpr const char* kLastDay = "2026-12-14";

// The four word and name tables are indexed with literal bounds at the calls of uniform(): 0-23
// here, 0-17 for the Latin words, 0-11 for first names and 0-9 for surnames. Shortening a table
// without changing those bounds reads past its end.
const char* const kCyrillicWords[] = {
    "Кабель",  "Зарядка", "Чехол",  "Стекло", "Наушники", "Колонка", "Мышь",      "Клавиатура",
    "Монитор", "Кофе",    "Чай",    "Сок",    "Вода",     "Печенье", "Шоколад",   "Батарейка",
    "Лампа",   "Адаптер", "Флешка", "Диск",   "Роутер",   "Фильтр",  "Держатель", "Ремешок"};
const char* const kLatinWords[] = {"USB-C", "Lightning", "HDMI",  "Pro",   "Max",    "Mini",
                                   "Ultra", "Smart",     "Power", "Turbo", "Nano",   "Air",
                                   "Black", "White",     "Red",   "Blue",  "Silver", "Gold"};
// Indexed by account id. Entry 0 stands for no account, and 1 and 2 must agree with the rows
// inserted by clients_and_accounts().
const char* const kAccountNames[] = {"", "Касса", "Расчётный счёт"};
const char* const kNames[] = {"Иван",    "Мария", "Пётр",    "Анна",    "Сергей", "Ольга",
                              "Дмитрий", "Елена", "Алексей", "Наталья", "Андрей", "Татьяна"};
const char* const kSurnames[] = {"Иванов", "Смирнов", "Кузнецов", "Попов",   "Васильев",
                                 "Петров", "Соколов", "Михайлов", "Новиков", "Фёдоров"};

// Gives noon UTC of the day. tm counts years from 1900 and months from 0, so "2026-12-14" becomes
// 126 and 11 before timegm.
std::time_t parse_day(const char* day) {
    std::tm tm{};
    std::sscanf(day, "%d-%d-%d", &tm.tm_year, &tm.tm_mon, &tm.tm_mday);
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    tm.tm_hour = 12;
    return timegm(&tm);
}

// Formats in UTC, matching timegm above, so the text does not depend on the time zone of the
// machine.
std::string stamp(std::time_t t) {
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

std::string day_text(std::time_t t) {
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y-%m-%d", &tm);
    return buf;
}

// The values as written to the products table, kept in memory so that later steps can copy names
// and prices without querying.
struct Product {
    double purchase;
    double sale;
    std::string name;
};

class Generator {
public:
    explicit Generator(Database& db) : m_db(db), m_rng(20261215) {
        // 729 days back from noon of the last day, so m_first_day is itself a noon. moment() takes
        // those 12 hours off again.
        m_first_day = parse_day(kLastDay) - static_cast<std::time_t>(kDays - 1) * 86400;
    }

    void run() {
        m_db.exec("PRAGMA foreign_keys = OFF");
        Transaction tx(m_db);
        categories();
        products();
        clients_and_accounts();
        sales();
        supplies();
        tasks();
        kiosk_orders();
        staff_and_expenses();
        settings();
        vendello::bench::add_preorders_if_none(m_db);
        tx.commit();
        m_db.exec("PRAGMA foreign_keys = ON");
    }

private:
    // Both ends are included.
    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }
    // Lies in [0, 1), so chance() < 0.03 holds for about 3 draws in 100.
    double chance() { return std::uniform_real_distribution<double>(0, 1)(m_rng); }
    // A moment on day `day` (0-based) during opening hours, in order within the day.
    std::time_t moment(int day, int second_of_day) {
        // Noon less 12 hours is midnight, and 9 hours more is opening time: moment(0, 0) is
        // 2024-12-15 09:00:00 and moment(0, 43200) is 21:00:00 of the same day.
        return m_first_day - 12 * 3600 + static_cast<std::time_t>(day) * 86400 + 9 * 3600 +
               second_of_day;
    }

    void categories() {
        auto st = m_db.prepare(
            "INSERT INTO categories (id, name, parent_id, sort_order) VALUES (?, ?, ?, ?)");
        // Ids follow the tree depth first. The first section is 1, its first group 2 with leaves 3
        // to 9, the next group 10, and the second section 50. A parent is therefore inserted
        // before its children.
        int id = 0;
        for (int t = 0; t < kCategoriesTop; ++t) {
            const int top = ++id;
            st.bind_all(top, "Раздел " + std::to_string(t + 1), nullptr, t);
            st.run();
            // SQLite takes new bindings on a statement that has run only after a reset, hence the
            // bind, run, reset sequence throughout the class.
            st.reset();
            for (int m = 0; m < kCategoriesMid; ++m) {
                const int mid = ++id;
                st.bind_all(mid, "Группа " + std::to_string(t + 1) + "." + std::to_string(m + 1),
                            top, m);
                st.run();
                st.reset();
                for (int l = 0; l < kCategoriesLeaf; ++l) {
                    const int leaf = ++id;
                    // Only the lowest level is remembered, so products and supplies are never
                    // placed in a section or group.
                    m_leaf_categories.push_back(leaf);
                    st.bind_all(leaf,
                                "Подгруппа " + std::to_string(t + 1) + "." + std::to_string(m + 1) +
                                    "." + std::to_string(l + 1),
                                mid, l);
                    st.run();
                    st.reset();
                }
            }
        }
    }

    void products() {
        auto st = m_db.prepare(
            "INSERT INTO products (id, sku, name, category_id, purchase_price, sale_price, stock, "
            "unit, barcode, is_service, created_at, updated_at) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, 'шт', ?, ?, ?, ?)");
        m_products.reserve(kProducts);
        const std::string created = stamp(m_first_day);
        for (int i = 1; i <= kProducts; ++i) {
            // Every 50th product is a service, 2,000 in all, with no purchase price and no stock.
            const bool service = i % 50 == 0;
            std::string name = std::string(kCyrillicWords[uniform(0, 23)]) + " " +
                               kLatinWords[uniform(0, 17)] + " " + std::to_string(uniform(1, 999));
            const double purchase = service ? 0 : uniform(20, 20000);
            // Goods are marked up by a factor from 1.2 to just under 2.2: a purchase price of 100
            // with a draw of 0.5 gives 170. The result is rounded where it is stored.
            const double sale = service ? uniform(300, 5000) : purchase * (1.2 + chance());
            const double stock = service ? 0 : uniform(0, 400);
            char sku[32];
            std::snprintf(sku, sizeof sku, "ART-%06d", i);
            char barcode[32];
            // The prefix and 11 zero-padded digits make 13 characters, and product 1 gets
            // 4600000000010. The number grows with i, so no two products share a barcode.
            std::snprintf(barcode, sizeof barcode, "46%011d", i * 7 + 3);
            // The remainder deals products evenly over the 504 leaves: product 1 takes index 1,
            // product 504 index 0. supplies() repeats the formula to find the category of a
            // product.
            st.bind_all(
                i, sku, name, m_leaf_categories[static_cast<size_t>(i) % m_leaf_categories.size()],
                purchase, std::round(sale), stock, barcode, service ? 1 : 0, created, created);
            st.run();
            st.reset();
            // Stores the same rounded price as the row, so sale totals agree with the catalogue.
            // Product id i ends up at index i - 1. The name is moved away, so this has to come
            // after the bind.
            m_products.push_back({purchase, std::round(sale), std::move(name)});
        }
    }

    void clients_and_accounts() {
        auto st = m_db.prepare("INSERT INTO clients (id, name, phone) VALUES (?, ?, ?)");
        for (int i = 1; i <= kClients; ++i) {
            char phone[32];
            std::snprintf(phone, sizeof phone, "+7 9%02d %03d-%02d-%02d", uniform(0, 99),
                          uniform(0, 999), uniform(0, 99), uniform(0, 99));
            // Client id i sits at index i - 1, where sales() looks the name up for the journal.
            m_client_names.push_back(std::string(kSurnames[uniform(0, 9)]) + " " +
                                     kNames[uniform(0, 11)]);
            st.bind_all(i, m_client_names.back(), phone);
            st.run();
            st.reset();
        }
        // The ids are fixed because other steps refer to them by number: sales use 1 and 2,
        // supplies and expenses use 2. The balances are literals, not sums of the journal.
        m_db.exec(
            "INSERT INTO accounts (id, name, kind, balance) VALUES "
            "(1, 'Касса', 'cash', 50000000), (2, 'Расчётный счёт', 'bank', 900000000), "
            "(3, 'Касса 2', 'cash', 1000000)");
    }

    // Writes one closed shift per day and then its sales. For each sale the lines go first,
    // because total and profit are known only after them, followed by a possible return, the sale
    // row and the journal rows.
    void sales() {
        auto shift = m_db.prepare(
            "INSERT INTO shifts (id, opened_at, closed_at, opened_by, status) "
            "VALUES (?, ?, ?, 'Кассир', 'closed')");
        auto sale = m_db.prepare(
            "INSERT INTO sales (id, shift_id, client_id, account_id, total, discount, profit, "
            "channel, payment_type, status, created_at, paid_amount, returned_amount) "
            "VALUES (?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?)");
        auto item = m_db.prepare(
            "INSERT INTO sale_items (sale_id, product_id, name, qty, price, purchase_price) "
            "VALUES (?, ?, ?, ?, ?, ?)");
        auto journal = m_db.prepare(
            "INSERT INTO operations (account_id, kind, title, detail, amount, created_at) "
            "VALUES (?, ?, ?, ?, ?, ?)");
        auto ret = m_db.prepare(
            "INSERT INTO returns (id, sale_id, account_id, amount, refund_cash, reduce_debt, "
            "created_at) VALUES (?, ?, ?, ?, ?, ?, ?)");
        auto ret_item = m_db.prepare(
            "INSERT INTO return_items (return_id, sale_item_id, product_id, name, qty, price) "
            "VALUES (?, ?, ?, ?, ?, ?)");

        std::int64_t sale_id = 0;
        // Mirrors the ids SQLite assigns to sale_items, whose insert names no id. This holds while
        // the table starts empty and the statement below is the only one adding to it, and
        // return_items depends on it.
        std::int64_t item_id = 0;
        std::int64_t return_id = 0;
        for (int day = 0; day < kDays; ++day) {
            // The shift id is the day number plus one, the value each sale of that day stores as
            // its shift_id. The shift runs from 09:00 to 21:00.
            shift.bind_all(day + 1, stamp(moment(day, 0)), stamp(moment(day, 12 * 3600)));
            shift.run();
            shift.reset();
            // The last shift holds exactly kLastShiftSales; the rest spread evenly.
            const int count =
                day == kDays - 1
                    ? kLastShiftSales
                    : static_cast<int>(static_cast<std::int64_t>(kSales - kLastShiftSales) *
                                           (day + 1) / (kDays - 1) -
                                       static_cast<std::int64_t>(kSales - kLastShiftSales) * day /
                                           (kDays - 1));
            // Each count is the difference of two rounded-down running totals, so no remainder is
            // lost: 998,000 sales over 729 days give 1368 on day 0 and 1369 on day 1. The
            // differences add up to 998,000, and the last shift brings the sum to kSales.
            for (int n = 0; n < count; ++n) {
                const std::int64_t id = ++sale_id;
                // Spaces the sales evenly and keeps them before closing. On the last day the step
                // is 43200 / 2001 = 21 seconds, so the sale with n = 1999 falls 41,979 seconds
                // after opening, at 20:39:39.
                const std::string created = stamp(moment(day, n * (12 * 3600 / (count + 1))));
                const int lines = uniform(1, 4);
                double total = 0;
                double profit = 0;
                // What a return needs to know about a line already written.
                struct Line {
                    std::int64_t id;
                    int product;
                    int qty;
                };
                std::vector<Line> written;
                for (int l = 0; l < lines; ++l) {
                    const int product = uniform(1, kProducts);
                    const Product& p = m_products[static_cast<size_t>(product - 1)];
                    const int qty = uniform(1, 3);
                    item.bind_all(id, product, p.name, static_cast<double>(qty), p.sale,
                                  p.purchase);
                    item.run();
                    item.reset();
                    // The counter is raised once per inserted line, right after the insert, to
                    // stay level with the row id.
                    written.push_back({++item_id, product, qty});
                    total += p.sale * qty;
                    profit += (p.sale - p.purchase) * qty;
                }
                // The second draw, for paid_off, happens only for credit sales. About 3% of sales
                // start on credit and about 1.5% are still owed.
                const bool credit = chance() < 0.03;
                // Half of the credit sales were paid off later and became cash sales.
                const bool paid_off = credit && chance() < 0.5;
                const bool returned = chance() < 0.02;
                std::string status = credit && !paid_off ? "credit" : "completed";
                // 0 means that no money reached an account, which is so while the debt is open.
                // Otherwise account 1 gets about 70% of sales and account 2 the rest.
                const int account = credit && !paid_off ? 0 : (chance() < 0.7 ? 1 : 2);
                // A credit sale always has a client, as someone must owe the money. Of the others
                // about one in ten has one, and the rest store no client.
                const std::optional<int> client = credit || chance() < 0.1
                                                      ? std::optional<int>(uniform(1, kClients))
                                                      : std::nullopt;
                const std::string client_name =
                    client ? m_client_names[static_cast<size_t>(*client - 1)] : std::string();
                double returned_amount = 0;
                double profit_left = profit;
                if (returned) {
                    // A return takes back the first line in its full quantity and leaves the other
                    // lines alone.
                    const Line& line = written.front();
                    const Product& p = m_products[static_cast<size_t>(line.product - 1)];
                    returned_amount = p.sale * line.qty;
                    // Profit falls by the returned share of the total, not by the margin of that
                    // line: a profit of 300 on a total of 1000 with 400 returned leaves 180. The
                    // total cannot be zero, since each sale has a line and prices are positive.
                    profit_left -= profit * returned_amount / total;
                    ++return_id;
                    // With the debt still open the returned amount lowers what is owed; otherwise
                    // it is paid out. One of refund_cash and reduce_debt is therefore zero.
                    const bool debt = credit && !paid_off;
                    ret.bind_all(return_id, id,
                                 account ? std::optional<int>(account) : std::nullopt,
                                 returned_amount, debt ? 0.0 : returned_amount,
                                 debt ? returned_amount : 0.0, created);
                    ret.run();
                    ret.reset();
                    ret_item.bind_all(return_id, line.id, line.product, p.name,
                                      static_cast<double>(line.qty), p.sale);
                    ret_item.run();
                    ret_item.reset();
                    // Only a sale with a single line is returned as a whole. A longer one keeps
                    // its status, and the return shows in returned_amount alone.
                    if (written.size() == 1) {
                        status = "returned";
                    }
                }
                // The total stays as sold, while profit is already reduced by the return. A
                // paid-off sale keeps its credit channel text but has payment type cash and
                // paid_amount equal to the total; for ordinary cash sales paid_amount stays 0.
                sale.bind_all(id, day + 1, client,
                              account ? std::optional<int>(account) : std::nullopt, total,
                              profit_left,
                              credit ? std::string("Касса · В долг")
                                     : std::string("Касса · ") + kAccountNames[account],
                              credit && !paid_off ? "credit" : "cash", status, created,
                              paid_off ? total : 0.0, returned_amount);
                sale.run();
                sale.reset();

                const std::string number = std::to_string(id);
                // A sale of one line is titled with product and quantity, a longer one with its
                // number of lines.
                const std::string title =
                    written.size() == 1
                        ? m_products[static_cast<size_t>(written[0].product - 1)].name + " × " +
                              std::to_string(written[0].qty)
                        : "Продажа (" + std::to_string(written.size()) + " позиций)";
                // A credit sale is journalled as income without an account, even if it was paid
                // off later.
                if (credit) {
                    add_journal(journal, std::nullopt, "income", title,
                                "В долг · " + client_name + " · продажа #" + number, total,
                                created);
                } else {
                    add_journal(journal, account, "income", title, "Продажа #" + number, total,
                                created);
                }
                // The repayment is a second income row, this time on the account that received it,
                // so a paid-off sale has two rows with the full total.
                if (paid_off) {
                    add_journal(journal, account, "income", "Погашение долга",
                                client_name + " · продажа #" + number, total, created);
                }
                // A return against an open debt moves no money and so gets no expense row.
                if (returned && account) {
                    add_journal(journal, account, "expense", "Возврат товара",
                                "Возврат · продажа #" + number, returned_amount, created);
                }
            }
        }
    }

    // An empty account marks an entry that touched no account. The statement is passed in, so it
    // is prepared once for all rows.
    static void add_journal(Statement& st, std::optional<int> account, const char* kind,
                            const std::string& title, const std::string& detail, double amount,
                            const std::string& created) {
        st.bind_all(account, kind, title, detail, amount, created);
        st.run();
        st.reset();
    }

    void supplies() {
        auto st = m_db.prepare(
            "INSERT INTO supply_orders (product_name, category_id, product_id, qty, "
            "purchase_price, sale_price, account_id, status, created_at, accepted_at) "
            "VALUES (?, ?, ?, ?, ?, ?, 2, ?, ?, ?)");
        // Days are drawn at random, so unlike sales the row ids do not follow time. The largest
        // offset, 40,000 seconds, is 20:06:40, still before closing.
        for (int i = 0; i < kSupplies; ++i) {
            const int product = uniform(1, kProducts);
            const Product& p = m_products[static_cast<size_t>(product - 1)];
            const std::string created = stamp(moment(uniform(0, kDays - 1), uniform(0, 40000)));
            // About nine in ten are accepted, at the moment of creation. The rest stay pending and
            // have no accepted_at.
            const bool accepted = chance() < 0.9;
            st.bind_all(p.name,
                        m_leaf_categories[static_cast<size_t>(product) % m_leaf_categories.size()],
                        product, static_cast<double>(uniform(1, 50)), p.purchase, p.sale,
                        accepted ? "accepted" : "pending", created,
                        accepted ? std::optional<std::string>(created) : std::nullopt);
            st.run();
            st.reset();
        }
    }

    void tasks() {
        auto st = m_db.prepare(
            "INSERT INTO tasks (number, title, status, client_name, client_phone, cost, "
            "is_active, created_at, sale_price, completed_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, "
            "?)");
        for (int i = 1; i <= kTasks; ++i) {
            const std::string created = stamp(moment(uniform(0, kDays - 1), uniform(0, 40000)));
            // Status, is_active and completed_at all follow from this one draw, so they cannot
            // contradict each other.
            const bool done = chance() < 0.8;
            // Whole hundreds from 500 to 10,000. The price is stored twice, as text with the
            // currency sign in cost and as a number in sale_price.
            const int price = uniform(5, 100) * 100;
            st.bind_all(i, "Ремонт " + std::string(kCyrillicWords[uniform(0, 23)]),
                        done ? "done" : "in_progress", kNames[uniform(0, 11)], "+7 900 000-00-00",
                        std::to_string(price) + " ₽", done ? 0 : 1, created,
                        static_cast<double>(price),
                        done ? std::optional<std::string>(created) : std::nullopt);
            st.run();
            st.reset();
        }
    }

    void kiosk_orders() {
        auto order = m_db.prepare(
            "INSERT INTO kiosk_orders (id, number, status, total, created_at, updated_at) "
            "VALUES (?, ?, ?, ?, ?, ?)");
        auto item = m_db.prepare(
            "INSERT INTO kiosk_order_items (order_id, product_id, name, qty, price) "
            "VALUES (?, ?, ?, ?, ?)");
        // Repeating an entry weights the draw: three in five orders are done, one in five
        // cancelled and one in five ready.
        const char* statuses[] = {"done", "done", "done", "cancelled", "ready"};
        for (int i = 1; i <= kKioskOrders; ++i) {
            const std::string created = stamp(moment(uniform(0, kDays - 1), uniform(0, 40000)));
            const int product = uniform(1, kProducts);
            const Product& p = m_products[static_cast<size_t>(product - 1)];
            // Each order has a single line of quantity 1, so its total is simply the price of the
            // product.
            order.bind_all(i, i, statuses[uniform(0, 4)], p.sale, created, created);
            order.run();
            order.reset();
            item.bind_all(i, product, p.name, 1.0, p.sale);
            item.run();
            item.reset();
        }
    }

    void staff_and_expenses() {
        auto employee = m_db.prepare(
            "INSERT INTO employees (id, name, position, monthly_salary, pay_day, created_at) "
            "VALUES (?, ?, ?, ?, ?, ?)");
        auto expense = m_db.prepare(
            "INSERT INTO expenses (id, category, name, amount, qty, account_id, created_at) "
            "VALUES (?, ?, ?, ?, 1, ?, ?)");
        auto payment = m_db.prepare(
            "INSERT INTO salary_payments (employee_id, amount, period_from, period_to, "
            "account_id, expense_id, created_at) VALUES (?, ?, ?, ?, 2, ?, ?)");
        const char* positions[] = {"Кассир", "Мастер", "Менеджер", "Кладовщик", "Курьер"};
        for (int i = 1; i <= kEmployees; ++i) {
            employee.bind_all(i,
                              std::string(kSurnames[uniform(0, 9)]) + " " + kNames[uniform(0, 11)],
                              positions[uniform(0, 4)], static_cast<double>(uniform(20, 90) * 1000),
                              uniform(1, 28), stamp(m_first_day));
            employee.run();
            employee.reset();
        }
        // Shared by both loops below so that expense ids never collide. The ordinary expenses take
        // 1 to 20,000 and the first salary expense gets 20,001.
        std::int64_t expense_id = 0;
        const char* categories[] = {"Закупки", "Аренда", "Благотворительность",
                                    "Накопительный фонд"};
        for (int i = 0; i < kExpenses; ++i) {
            const std::string created = stamp(moment(uniform(0, kDays - 1), uniform(0, 40000)));
            expense.bind_all(++expense_id, categories[uniform(0, 3)], "Расход " + std::to_string(i),
                             static_cast<double>(uniform(100, 100000)), 2, created);
            expense.run();
            expense.reset();
        }
        // Two years of monthly salary: an expense and a payment per employee and month.
        for (int month = 0; month < 24; ++month) {
            // Paydays fall every 30 days, from day 5 to day 695. The clamp would keep further
            // months inside the generated period.
            const int day = std::min(kDays - 1, month * 30 + 5);
            const std::time_t when = moment(day, 3600);
            const std::string created = stamp(when);
            // The period paid for is 30 days long and ends 5 days before payday. The first payday,
            // 2024-12-20, covers 2024-11-15 to 2024-12-15, and the next period starts on the day
            // this one ends.
            const std::string from = day_text(when - 35 * 86400);
            const std::string to = day_text(when - 5 * 86400);
            for (int e = 1; e <= kEmployees; ++e) {
                // Derived from the employee id, so it is the same each month: employee 75 gets
                // 20000 + 5 * 1000 = 25,000.
                const double amount = 20000 + (e % 70) * 1000;
                expense.bind_all(++expense_id, "Заработная плата",
                                 "Зарплата сотрудника #" + std::to_string(e), amount, 2, created);
                expense.run();
                expense.reset();
                // Must follow the expense insert, as expense_id still holds the id just used and
                // ties the payment to its expense.
                payment.bind_all(e, amount, from, to, expense_id, created);
                payment.run();
                payment.reset();
            }
        }
    }

    void settings() {
        // Replaces rather than inserts, so keys the schema setup may already have written do not
        // stop the run. The rent date lies after the last day of the data.
        m_db.exec(
            "INSERT OR REPLACE INTO settings (key, value) VALUES ('app_auth_setup', '0'), "
            "('profile_name', 'Администратор'), ('rent_next_date', '2027-01-01')");
    }

    // Held by reference, so the database has to outlive the generator.
    Database& m_db;
    std::mt19937_64 m_rng;
    std::time_t m_first_day;
    std::vector<int> m_leaf_categories;
    std::vector<Product> m_products;
    std::vector<std::string> m_client_names;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: generate_shop OUTPUT.sqlite3\n";
        return 2;
    }
    const std::filesystem::path out = argv[1];
    // A shop made before the preorders were generated gets them; nothing else is redone.
    if (std::filesystem::exists(out)) {
        Database db = connect(out);
        init_db(db);
        const bool added = vendello::bench::add_preorders_if_none(db);
        std::printf("%s: %s\n", out.c_str(),
                    added ? "preorders added" : "complete, nothing to add");
        return 0;
    }
    const std::filesystem::path partial = out.string() + ".partial";
    std::filesystem::remove(partial);
    const auto started = std::chrono::steady_clock::now();
    {
        Database db = connect(partial);
        init_db(db);
        db.exec("PRAGMA synchronous = OFF");
        Generator(db).run();
        vendello::bench::add_menu_dishes_if_none(db);
        db.exec("PRAGMA wal_checkpoint(TRUNCATE)");
    }
    // The file appears under its name only when complete, so an interrupted run is redone.
    std::filesystem::remove(std::filesystem::path(partial.string() + "-wal"));
    std::filesystem::remove(std::filesystem::path(partial.string() + "-shm"));
    std::filesystem::rename(partial, out);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("generated %s in %.1f s\n", out.c_str(), seconds);
    return 0;
}
