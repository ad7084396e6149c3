// Measures vendello-server on the large-shop database over loopback HTTP (keep-alive, like the
// desktop client) and the same work done directly through SQLite, then prints one table and
// the targets.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <httplib.h>
#include <sqlite3.h>
#include <nlohmann/json.hpp>

#include "backend/catalog/catalog_service.h"
#include "backend/config/storage.h"
#include "backend/data/database_file.h"
#include "backend/db/schema_scripts.h"
#include "backend/db/sqlite_db.h"
#include "bench_board.h"
#include "bench_floor.h"
#include "bench_held_connections.h"
#include "bench_load.h"
#include "bench_support.h"

using namespace vendello::bench;
namespace fs = std::filesystem;

namespace {

// The generated data ends on this day; periods are measured against it, not against today.
constexpr const char* kLastDay = "2026-12-14";
// With the last day included this makes 30 days: 16 in November and 14 in December.
constexpr const char* kMonthFrom = "2026-11-15";
// Up to and including the last day this is a full year of 365 days.
constexpr const char* kYearFrom = "2025-12-15";
// The upper bound for the direct queries, which compare with "less than" so that the whole last
// day counts. The HTTP routes are given the last day itself.
constexpr const char* kDayAfterLast = "2026-12-15";
// The last shift of the generated data holds 2,000 sales.
constexpr const char* kBusyShift = "/api/shifts/730";

// The keys are appended to the report path as they stand, and some of them are looked up again in
// year_floor, so the spelling must agree in both places.
const char* const kReports[] = {"company",
                                "finance_articles",
                                "finance_order_profit",
                                "finance_sales_profit",
                                "finance_payments",
                                "finance_returns",
                                "goods",
                                "services",
                                "staff",
                                "orders",
                                "clients",
                                "warehouse",
                                "kiz"};

// The three paths have no default and must be given; the load time may be left out.
struct Options {
    fs::path server;
    fs::path database;
    fs::path work;
    int load_seconds = 20;
};

// Reads the arguments as pairs of name and value. A path without its value stays empty and ends in
// the usage message.
Options parse_options(int argc, char** argv) {
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        if (key == "--server") {
            options.server = argv[i + 1];
        } else if (key == "--db") {
            options.database = argv[i + 1];
        } else if (key == "--work") {
            options.work = argv[i + 1];
        } else if (key == "--load-seconds") {
            // Text that does not begin with a number makes stoi throw.
            options.load_seconds = std::stoi(argv[i + 1]);
        } else {
            fail("unknown option " + key);
        }
    }
    if (options.server.empty() || options.database.empty() || options.work.empty()) {
        fail("usage: vendello_bench --server BIN --db LARGE_SHOP.sqlite3 --work DIR");
    }
    return options;
}

// A fresh working copy of the generated database in the server's data directory, so that every
// run starts from the same data and the generated file is never changed.
fs::path prepare_work_copy(const Options& options) {
    const fs::path app_dir = options.work / "Vendello";
    // Deletes the whole work directory with everything in it. It must hold nothing worth keeping,
    // and the generated database must lie outside it, because the copy is made after the removal.
    fs::remove_all(options.work);
    fs::create_directories(app_dir);
    const fs::path target = app_dir / "vendello.sqlite3";
    fs::copy_file(options.database, target);
    return target;
}

// Builds the JSON of a sale with one unit of each product. The client id goes in for a credit sale
// and is ignored for a cash one.
std::string sale_body(const std::vector<std::int64_t>& products, bool credit,
                      std::int64_t client_id) {
    std::string body =
        credit ? R"({"payment_type":"credit","client_id":)" + std::to_string(client_id) + ","
               : std::string(R"({"payment_type":"cash",)");
    body += R"("channel":"Касса","items":[)";
    for (std::size_t i = 0; i < products.size(); ++i) {
        body += (i ? "," : "") + std::string(R"({"product_id":)") + std::to_string(products[i]) +
                R"(,"qty":1})";
    }
    return body + "]}";
}

// Draws baskets from a fixed list with a fixed seed, so two pickers over the same list give the
// same baskets when asked for the same counts in the same order.
class ProductPicker {
public:
    explicit ProductPicker(std::vector<std::int64_t> ids) : m_ids(std::move(ids)), m_rng(7) {}
    // Draws again when an id is already in the basket, so the ids are distinct. The list must hold
    // at least count different ids, or the loop would not end.
    std::vector<std::int64_t> pick(std::size_t count) {
        std::uniform_int_distribution<std::size_t> index(0, m_ids.size() - 1);
        std::vector<std::int64_t> out;
        while (out.size() < count) {
            const std::int64_t id = m_ids[index(m_rng)];
            if (std::find(out.begin(), out.end(), id) == out.end()) {
                out.push_back(id);
            }
        }
        return out;
    }
    const std::vector<std::int64_t>& all() const { return m_ids; }

private:
    std::vector<std::int64_t> m_ids;
    std::mt19937 m_rng;
};

// Picks "?" for the first parameter and "&" for later ones, so calls can be nested to add several.
// The value is encoded, while the key goes in as written.
std::string query(const std::string& path, const std::string& key, const std::string& value) {
    return path + (path.find('?') == std::string::npos ? "?" : "&") + key + "=" + encode(value);
}

// Looks for the term anywhere in the name, SKU or barcode, ignoring case. The term is bound once,
// since ?1 stands in all these places. SQLite has no casefold of its own, so the connection has to
// supply that function.
std::string product_search_sql() {
    return std::string(vendello::backend::kProductSelect) +
           " WHERE p.is_active = 1"
           " AND (casefold(p.name) LIKE '%' || casefold(?1) || '%'"
           " OR casefold(p.sku) LIKE '%' || casefold(?1) || '%'"
           " OR casefold(COALESCE(p.barcode, '')) LIKE '%' || casefold(?1) || '%')" +
           std::string(vendello::backend::kProductOrder);
}

// The search's columns and order without its term, so that the two differ by the filter alone.
std::string product_list_sql() {
    return std::string(vendello::backend::kProductSelect) + " WHERE p.is_active = 1" +
           std::string(vendello::backend::kProductOrder);
}

// An empty ?1 makes the first condition true and lets every row through, so one text serves both
// the plain journal and the filtered one.
const char* const kJournalSql =
    "SELECT o.id, o.account_id, a.name AS account_name, o.kind, o.title, o.detail, o.amount, "
    "       o.created_at "
    "FROM operations o LEFT JOIN accounts a ON a.id = o.account_id "
    "WHERE ?1 = '' OR casefold(o.title) LIKE '%' || casefold(?1) || '%' "
    "      OR casefold(o.detail) LIKE '%' || casefold(?1) || '%' "
    "ORDER BY o.created_at DESC LIMIT 1000";

// The range takes in ?1 and leaves out ?2, which is why the day after the last is bound as its
// end.
const char* const kYearSalesSql =
    "SELECT COUNT(*), SUM(total), SUM(profit) FROM sales "
    "WHERE created_at >= ?1 AND created_at < ?2 AND status IN ('completed', 'credit')";
// The lines are reached through their sales because the range is tested on the sale's date.
const char* const kYearLinesSql =
    "SELECT COUNT(*), SUM(si.qty * si.price), SUM(si.qty * (si.price - si.purchase_price)) "
    "FROM sales s JOIN sale_items si ON si.sale_id = s.id "
    "WHERE s.created_at >= ?1 AND s.created_at < ?2";
const char* const kYearJournalSql =
    "SELECT kind, title, SUM(amount) FROM operations "
    "WHERE created_at >= ?1 AND created_at < ?2 GROUP BY kind, title";

// Collects the verdicts as the run goes on, so that they can be printed together below the table.
struct Targets {
    std::vector<std::string> lines;
    bool all_met = true;
    // One miss keeps all_met false for the rest of the run; a later success does not bring it
    // back.
    void check(bool met, const std::string& text) {
        all_met = all_met && met;
        lines.push_back(std::string(met ? "  met   " : "  MISSED ") + text);
    }
    // Adds a line for information, which has no say in whether the targets are met.
    void note(const std::string& text) { lines.push_back("  (info) " + text); }
};

std::string ms(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f ms", value);
    return text;
}

// Uses decimal units: 999 gives "999 bytes", 1500 gives "1.5 kB" and 2,500,000 gives "2.5 MB".
std::string size_note(std::size_t bytes) {
    char text[32];
    if (bytes >= 1000000) {
        std::snprintf(text, sizeof text, "%.1f MB", bytes / 1e6);
    } else if (bytes >= 1000) {
        std::snprintf(text, sizeof text, "%.1f kB", bytes / 1e3);
    } else {
        std::snprintf(text, sizeof text, "%zu bytes", bytes);
    }
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = parse_options(argc, argv);
    const fs::path db_file = prepare_work_copy(options);
    // Rows print their medians to stderr as they come, so a slow step shows where it is.
    struct Rows : std::vector<ResultRow> {
        void push_back(ResultRow row) {
            std::fprintf(stderr, "  %-48s %10.2f ms\n", row.operation.c_str(), row.server.median());
            std::vector<ResultRow>::push_back(std::move(row));
        }
    } rows;
    Targets targets;

    // ---- the bare SQLite floor, before the server holds the file ----
    std::vector<std::int64_t> stocked;
    std::map<std::string, Samples> floors;
    Samples migration;
    {
        auto db = vendello::backend::Database::open(db_file);
        // The server brings the file to its schema at its first start; done here, so that the
        // floor works on the same schema and the starts below are ordinary ones.
        const auto migration_start = Clock::now();
        vendello::backend::init_db(db);
        migration.add_since(migration_start);
        auto st = db.query(
            "SELECT id FROM products WHERE is_service = 0 AND is_active = 1 AND stock >= 100 "
            "ORDER BY id");
        while (st.step()) {
            stocked.push_back(st.int64(0));
        }
        if (stocked.size() < 1000) {
            fail("the database has too few stocked products; regenerate it");
        }
        FloorRunner floor(db);
        ProductPicker picker(stocked);
        floors["checkout cash"] = measure(200, [&] { floor.checkout(picker.pick(3), false, 0); });
        floors["checkout credit"] = measure(200, [&] { floor.checkout(picker.pick(1), true, 42); });
        // What the triggers that keep the product change numbers and the account totals add
        // to a sale: the same checkout with the connection's triggers on and off, in turns, so
        // that the file's growth weighs on both alike, and without the flush to disk, whose
        // milliseconds would hide the difference. Switching expires the statements; each
        // turn's untimed first run prepares them again. The account totals are summed again
        // afterwards, over the rows written while the triggers were off.
        const std::int64_t synchronous = db.scalar_int("PRAGMA synchronous").value_or(2);
        db.exec("PRAGMA synchronous = OFF");
        Samples tracked;
        Samples untracked;
        for (int turn = 0; turn < 10; ++turn) {
            for (const bool on : {true, false}) {
                sqlite3_db_config(db.handle(), SQLITE_DBCONFIG_ENABLE_TRIGGER, on ? 1 : 0, nullptr);
                (on ? tracked : untracked).merge(measure(20, [&] {
                    floor.checkout(picker.pick(3), false, 0);
                }));
            }
        }
        sqlite3_db_config(db.handle(), SQLITE_DBCONFIG_ENABLE_TRIGGER, 1, nullptr);
        db.exec("PRAGMA synchronous = " + std::to_string(synchronous));
        floors["checkout cash, triggers on"] = tracked;
        floors["checkout cash, triggers off"] = untracked;
        // The trigger comes back with the account totals summed again from the journal, as the
        // schema's own repair does. Marking the file as older instead would run its one-time
        // conversions a second time.
        db.exec("DROP TRIGGER operations_flow_insert");
        db.exec("DROP TABLE IF EXISTS account_flows");
        db.exec(vendello::backend::schema_scripts::kAccountFlowScript);
        db.exec(vendello::backend::schema_scripts::kAccountFlowFill);
        const std::string search = product_search_sql();
        for (const char* term : {"абе", "ght"}) {
            floors[term] = measure(15, [&] { floor.read_all(search, {term}); });
        }
        floors["list"] = measure(10, [&] { floor.read_all(product_list_sql(), {}); });
        floors["journal"] = measure(10, [&] { floor.read_all(kJournalSql, {""}); });
        floors["journal q"] = measure(5, [&] { floor.read_all(kJournalSql, {"возврат"}); });
        // The least any answer over a year must touch: its sales, their lines, its journal.
        const std::vector<std::string> year = {kYearFrom, kDayAfterLast};
        floors["year sales"] = measure(5, [&] { floor.read_all(kYearSalesSql, year); });
        floors["year lines"] = measure(3, [&] { floor.read_all(kYearLinesSql, year); });
        floors["year journal"] = measure(3, [&] { floor.read_all(kYearJournalSql, year); });
    }

    ServerProcess server(options.server, options.work);

    // ---- start on the large database to the first answer ----
    Samples start;
    for (int i = 0; i < 3; ++i) {
        start.add(server.start());
        server.stop();
    }
    rows.push_back({"schema migration of the generated file",
                    migration,
                    {},
                    "once per file; ~0 when it is already current"});
    rows.push_back({"server start to first /api/health", start, {}, "3 starts"});
    targets.check(start.median() < 1000, "start to first answer < 1 s: " + ms(start.median()));

    server.start();
    auto client = server.client();
    ProductPicker picker(stocked);
    auto timed = [&](const std::string& name, int iterations, const std::string& path,
                     std::optional<Samples> floor = std::nullopt, std::string note = "") {
        rows.push_back({name, measure(iterations, [&] { must_get(*client, path); }), floor, note});
        return rows.back().server.median();
    };

    measure_board(
        *client, [&](ResultRow row) { rows.push_back(std::move(row)); },
        [&](bool met, const std::string& text) { targets.check(met, text); });

    // ---- checkout ----
    rows.push_back(
        {"checkout POST /api/sales cash, 3 lines",
         measure(200,
                 [&] { must_post(*client, "/api/sales", sale_body(picker.pick(3), false, 0)); }),
         floors["checkout cash"], ""});
    rows.push_back(
        {"checkout POST /api/sales credit, 1 line",
         measure(200,
                 [&] { must_post(*client, "/api/sales", sale_body(picker.pick(1), true, 42)); }),
         floors["checkout credit"], ""});
    for (int i = 0; i < 2; ++i) {
        const ResultRow& row = rows[rows.size() - 2 + i];
        const double ratio = row.server.median() / row.floor->median();
        char text[160];
        std::snprintf(text, sizeof text,
                      "%s: median %.2f ms = %.2fx floor (<= 1.5x), p99 %.2f ms "
                      "(< 10 ms)",
                      row.operation.c_str(), row.server.median(), ratio, row.server.percentile(99));
        targets.check(ratio <= 1.5 && row.server.percentile(99) < 10, text);
    }
    {
        const double tracked = floors["checkout cash, triggers on"].median();
        const double untracked = floors["checkout cash, triggers off"].median();
        char text[200];
        std::snprintf(text, sizeof text,
                      "product change numbers and account totals add %.3f ms to a 3-line cash "
                      "checkout floor without the disk flush (%.3f ms against %.3f ms without "
                      "their triggers)",
                      tracked - untracked, tracked, untracked);
        targets.note(text);
    }
    // What any request costs before its own work: the checkout ratio's floor has none of it.
    const double round_trip =
        timed("round trip GET /api/settings (a few rows)", 200, "/api/settings");
    for (int i = 0; i < 2; ++i) {
        const ResultRow& row = rows[rows.size() - 3 + i];
        char text[200];
        std::snprintf(text, sizeof text,
                      "%s: %.2f ms above its floor; a near-empty round trip takes %.2f ms",
                      row.operation.c_str(), row.server.median() - row.floor->median(), round_trip);
        targets.note(text);
    }

    // ---- products ----
    const double search_cyr = timed("product search 'абе' (Cyrillic)", 15,
                                    query("/api/products", "q", "абе"), floors["абе"]);
    const double search_lat = timed("product search 'ght' (Latin)", 15,
                                    query("/api/products", "q", "ght"), floors["ght"]);
    for (const auto& [median, floor] : {std::pair{search_cyr, floors["абе"].median()},
                                        std::pair{search_lat, floors["ght"].median()}}) {
        targets.check(
            median < 50 && median <= 1.3 * floor,
            "product search < 50 ms and <= 1.3x bare scan: " + ms(median) + " vs " + ms(floor));
    }
    const double list = timed("full product list GET /api/products", 10, "/api/products",
                              floors["list"], "100,000 products");
    targets.check(list < 400, "full product list < 400 ms: " + ms(list));

    // ---- sales, journal, shift ----
    timed("sales list limit 100", 20, "/api/sales?limit=100");
    const double journal =
        timed("journal limit 1000", 10, "/api/operations?limit=1000", floors["journal"]);
    timed("journal limit 1000, q='возврат'", 5, query("/api/operations?limit=1000", "q", "возврат"),
          floors["journal q"]);
    timed("shift details, 2,000 sales", 10, kBusyShift);

    // ---- what the screens ask for each time they are shown or refreshed ----
    // Whole tables are noted with their size: the screens that show them are to page them.
    std::vector<std::string> slow_screens;
    auto screen = [&](const std::string& name, const std::string& path, int iterations = 10) {
        const double median = timed(name, iterations, path);
        const std::string body = must_get(*client, path);
        rows.back().note = size_note(body.size());
        if (body.starts_with('[')) {
            rows.back().note =
                std::to_string(nlohmann::json::parse(body).size()) + " rows, " + rows.back().note;
        }
        if (median >= 100) {
            slow_screens.push_back(name + " " + ms(median));
        }
        return median;
    };
    const double categories = screen("categories GET /api/categories", "/api/categories", 20);
    targets.check(categories < 30, "categories < 30 ms: " + ms(categories));
    const double accounts = screen("accounts GET /api/accounts", "/api/accounts", 20);
    targets.check(accounts < 30, "accounts < 30 ms: " + ms(accounts));
    screen("warehouse totals", "/api/warehouse/stats");
    screen("clients, all", "/api/clients");
    screen("clients summary", "/api/clients/summary");
    screen("suppliers", "/api/suppliers");
    screen("supplies, all", "/api/supplies", 5);
    // The supply page's pages: the newest, and one deep in the history of a status.
    for (const auto& [name, path] :
         {std::pair{std::string("supplies page of 100"), std::string("/api/supplies?limit=100")},
          std::pair{std::string("supplies page of 100, pending, deep"),
                    std::string("/api/supplies?status=pending&limit=100&before_id=2000")}}) {
        const double page = screen(name, path, 20);
        targets.check(page < 30, name + " < 30 ms: " + ms(page));
    }
    screen("tasks, active", "/api/tasks?active=true");
    screen("tasks to sell", "/api/tasks/sellable");
    screen("menu dishes", "/api/menu/dishes");
    screen("kiosk orders, all", "/api/orders");
    screen("preorders", "/api/preorders");
    screen("expenses, all", "/api/expenses");
    screen("rent summary", "/api/expenses/rent/summary");
    screen("salary overview", "/api/expenses/salary/overview");
    screen("employees", "/api/employees");
    screen("kiosk accounts", "/api/kiosk-accounts");
    screen("shifts, last 100", "/api/shifts");
    screen("current shift", "/api/shifts/current");
    screen("sales limit 250", "/api/sales?limit=250");
    screen("dashboard period=day (today)", "/api/stats/dashboard?period=day");
    screen("statistics overview", "/api/stats/overview");
    // Measured above with the other reads of their kind; held to the same bound.
    for (const auto& [name, median] : {std::pair{std::string("settings"), round_trip},
                                       std::pair{std::string("journal limit 1000"), journal}}) {
        if (median >= 100) {
            slow_screens.push_back(name + " " + ms(median));
        }
    }
    std::string slow_screen_list;
    for (const std::string& name : slow_screens) {
        slow_screen_list += (slow_screen_list.empty() ? "" : "; ") + name;
    }
    targets.check(slow_screens.empty(),
                  "every screen's refresh route < 100 ms (the whole product list apart)" +
                      (slow_screens.empty() ? "" : ": over it: " + slow_screen_list));

    // ---- the terminal's product list after a sale ----
    {
        const auto version_of = [](const std::string& body) {
            return nlohmann::json::parse(body).at("version").get<std::string>();
        };
        std::string version =
            version_of(must_get(*client, query("/api/products", "changed_since", "")));
        Samples delta;
        std::size_t delta_bytes = 0;
        for (int i = 0; i < 30; ++i) {
            must_post(*client, "/api/sales", sale_body(picker.pick(3), false, 0));
            const auto begun = Clock::now();
            const std::string body =
                must_get(*client, query("/api/products", "changed_since", version));
            delta.add_since(begun);
            const auto answer = nlohmann::json::parse(body);
            if (answer.at("full").get<bool>() || answer.at("products").size() != 3) {
                fail("the product changes after a 3-line sale are not its 3 products");
            }
            version = answer.at("version").get<std::string>();
            delta_bytes = body.size();
        }
        rows.push_back({"product changes after a 3-line sale", delta, {}, size_note(delta_bytes)});
        targets.check(delta.median() < 20,
                      "product list changes after a sale < 20 ms: " + ms(delta.median()));
    }

    // ---- dashboard and reports over the data's last day, month and year ----
    // Every answer over a year is held to the same bound; each one over it is named.
    std::vector<std::string> slow_year;
    auto track_year = [&](double median, const std::string& name) {
        if (median >= 300) {
            slow_year.push_back(name + " " + ms(median));
        }
    };
    const std::string dashboard = "/api/stats/dashboard?period=interval";
    timed("dashboard day", 10, query(query(dashboard, "date_from", kLastDay), "date_to", kLastDay));
    timed("dashboard month", 10,
          query(query(dashboard, "date_from", kMonthFrom), "date_to", kLastDay));
    track_year(timed("dashboard year", 5,
                     query(query(dashboard, "date_from", kYearFrom), "date_to", kLastDay),
                     floors["year sales"], "floor: the year's sales"),
               "dashboard year");
    track_year(timed("dashboard period=year (calendar)", 5, "/api/stats/dashboard?period=year"),
               "dashboard period=year");
    // The reports that go through every line or journal row of the year, and that floor.
    const std::map<std::string, std::string> year_floor = {{"goods", "year lines"},
                                                           {"services", "year lines"},
                                                           {"finance_sales_profit", "year lines"},
                                                           {"finance_articles", "year journal"},
                                                           {"finance_payments", "year journal"},
                                                           {"finance_returns", "year journal"}};
    for (const char* key : kReports) {
        const std::string path = std::string("/api/reports/") + key;
        timed(std::string("report ") + key + ", month", 5,
              query(query(path, "date_from", kMonthFrom), "date_to", kLastDay));
        std::optional<Samples> floor;
        std::string note;
        if (const auto it = year_floor.find(key); it != year_floor.end()) {
            floor = floors[it->second];
            note = "floor: the " + it->second;
        }
        track_year(
            timed(std::string("report ") + key + ", year", 5,
                  query(query(path, "date_from", kYearFrom), "date_to", kLastDay), floor, note),
            std::string("report ") + key);
    }
    std::string slow_list;
    for (const std::string& name : slow_year) {
        slow_list += (slow_list.empty() ? "" : "; ") + name;
    }
    targets.check(slow_year.empty(), "every report and the dashboard over a year < 300 ms" +
                                         (slow_year.empty() ? "" : ": over it: " + slow_list));

    // ---- a file of 10,000 products, written whole, then written again over itself ----
    {
        const auto import_body = [](const char* existing, double stock) {
            nlohmann::json rows = nlohmann::json::array();
            for (int i = 0; i < 10000; ++i) {
                const std::string n = std::to_string(i);
                rows.push_back({{"name", "Импорт товар " + n},
                                {"sku", "IMP-" + n},
                                {"barcode", "99" + n},
                                {"category_path", "Импорт / Группа " + std::to_string(i % 50)},
                                {"purchase_price", 10},
                                {"sale_price", 15},
                                {"stock", stock},
                                {"unit", "шт"}});
            }
            return nlohmann::json{{"rows", rows}, {"existing", existing}, {"account_id", 2}}.dump();
        };
        const std::string created = import_body("update", 3);
        const std::string updated = import_body("update", 5);
        double import_median = 0;
        for (const auto& [name, body] :
             {std::pair{std::string("product import, 10,000 new rows"), &created},
              std::pair{std::string("product import, 10,000 updates"), &updated}}) {
            rows.push_back(
                {name,
                 measure(
                     1, [&] { must_post(*client, "/api/products/import", *body, 200); }, 0),
                 {},
                 size_note(body->size()) + ", stock paid from an account"});
            import_median = std::max(import_median, rows.back().server.median());
        }
        targets.check(import_median < 5000,
                      "product import of 10,000 rows < 5 s: " + ms(import_median));
    }

    // ---- workstations ----
    // They run against a fresh start of the server, so that the memory a day of workstation
    // traffic takes is measured apart from the year-long lists and reports above.
    const double single_request_peak = server.peak_rss_mib();
    client.reset();
    server.stop();
    server.start();
    const LoadResult single = run_load(server, 1, 5, true, stocked);
    rows.push_back({"1 client, sales only (5 s)",
                    single.writes,
                    {},
                    std::to_string(static_cast<int>(single.writes_per_second())) + " sales/s, " +
                        std::to_string(single.errors) + " errors"});
    // The same mix from one workstation: the write rate that twelve must keep. Against the
    // sales-only rate above, twelve clients that also search and read can never come close on
    // two cores, however well writes and reads are kept apart; that ratio is printed too.
    const LoadResult single_mix = run_load(server, 1, 5, false, stocked);
    rows.push_back({"1 client, mix (5 s)",
                    single_mix.all,
                    {},
                    std::to_string(static_cast<int>(single_mix.requests_per_second())) +
                        " req/s, " +
                        std::to_string(static_cast<int>(single_mix.writes_per_second())) +
                        " sales/s, " + std::to_string(single_mix.errors) + " errors"});
    const LoadResult mix = run_load(server, 12, options.load_seconds, false, stocked);
    rows.push_back({"12 clients, mix (" + std::to_string(options.load_seconds) + " s)",
                    mix.all,
                    {},
                    std::to_string(static_cast<int>(mix.requests_per_second())) + " req/s, " +
                        std::to_string(static_cast<int>(mix.writes_per_second())) + " sales/s, " +
                        std::to_string(mix.errors) + " errors, max " + ms(mix.all.max())});
    rows.push_back({"12 clients, mix: sales only", mix.writes, {}, ""});
    targets.check(mix.errors == 0 && mix.all.max() < 1000,
                  "12 clients: no errors, none over 1 s: " + std::to_string(mix.errors) +
                      " errors, max " + ms(mix.all.max()));
    const double keep = mix.writes_per_second() / std::max(single_mix.writes_per_second(), 1e-9);
    char keep_text[160];
    std::snprintf(keep_text, sizeof keep_text,
                  "12 clients keep >= 80%% of one client's sales/s on the same mix: %.0f of %.0f "
                  "(%.0f%%)",
                  mix.writes_per_second(), single_mix.writes_per_second(), keep * 100);
    targets.check(keep >= 0.8, keep_text);
    std::snprintf(keep_text, sizeof keep_text,
                  "12 clients' sales/s against one client selling only: %.0f of %.0f (%.0f%%)",
                  mix.writes_per_second(), single.writes_per_second(),
                  100 * mix.writes_per_second() / std::max(single.writes_per_second(), 1e-9));
    targets.note(keep_text);

    const double peak = server.peak_rss_mib();

    // A sale on a new connection while a hundred others are held open without a request.
    {
        const HeldConnections held(server.port(), 100);
        ProductPicker picker(stocked);
        const Samples sales = measure(20, [&] {
            const auto till = server.client();
            must_post(*till, "/api/sales", sale_body(picker.pick(3), false, 0));
        });
        rows.push_back({"sale beside 100 held connections", sales, {}, "new connection each"});
        targets.check(sales.max() < 100,
                      "a sale beside 100 held connections < 100 ms: max " + ms(sales.max()));
    }
    // Twelve workstations selling while the back office goes through the year's reports and
    // dashboard, one after another, as the statistics window asks for them.
    {
        std::vector<std::string> year_paths;
        for (const char* key :
             {"goods", "finance_sales_profit", "finance_payments", "company", "services"}) {
            year_paths.push_back(
                query(query(std::string("/api/reports/") + key, "date_from", kYearFrom), "date_to",
                      kLastDay));
        }
        year_paths.push_back(query(query(dashboard, "date_from", kYearFrom), "date_to", kLastDay));
        const LoadResult busy =
            run_load(server, 12, options.load_seconds, true, stocked, year_paths);
        rows.push_back({"12 clients selling beside year reports (" +
                            std::to_string(options.load_seconds) + " s)",
                        busy.writes,
                        {},
                        std::to_string(static_cast<int>(busy.writes_per_second())) +
                            " sales/s, max " + ms(busy.writes.max()) + ", " +
                            std::to_string(busy.beside.size()) + " reports, " +
                            std::to_string(busy.errors) + " errors"});
        rows.push_back({"  the year reports beside them", busy.beside, {}, ""});
        char text[200];
        std::snprintf(text, sizeof text,
                      "12 clients selling beside year reports: no sale over 100 ms: median "
                      "%.2f ms, p99 %.2f ms, max %.1f ms over %zu reports, %zu errors",
                      busy.writes.median(), busy.writes.percentile(99), busy.writes.max(),
                      busy.beside.size(), busy.errors);
        targets.check(busy.errors == 0 && busy.writes.max() < 100, text);
    }
    char peak_text[160];
    std::snprintf(peak_text, sizeof peak_text,
                  "server peak memory over start and the workstation mix < 80 MB: %.1f MiB", peak);
    targets.check(peak < 80, peak_text);
    std::snprintf(peak_text, sizeof peak_text,
                  "server peak memory over the single requests, year lists and reports: %.1f MiB",
                  single_request_peak);
    targets.note(peak_text);
    server.stop();

    print_table(rows);
    std::printf("\nTargets:\n");
    for (const std::string& line : targets.lines) {
        std::printf("%s\n", line.c_str());
    }
    std::printf("%s\n", targets.all_met ? "All targets met." : "Some targets missed.");
    return 0;
}
