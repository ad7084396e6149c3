// Measures vendello-server on the large-shop database over loopback HTTP (keep-alive, like the
// desktop client) and the same work done directly through SQLite, then prints one table and
// the targets.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <httplib.h>

#include "backend/catalog_service.h"
#include "backend/sqlite_db.h"
#include "bench_floor.h"
#include "bench_load.h"
#include "bench_support.h"

using namespace vendello::bench;
namespace fs = std::filesystem;

namespace {

// The generated data ends on this day; periods are measured against it, not against today.
constexpr const char* kLastDay = "2026-12-14";
constexpr const char* kMonthFrom = "2026-11-15";
constexpr const char* kYearFrom = "2025-12-15";
constexpr const char* kDayAfterLast = "2026-12-15";
// The last shift of the generated data holds 2,000 sales.
constexpr const char* kBusyShift = "/api/shifts/730";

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

struct Options {
    fs::path server;
    fs::path database;
    fs::path work;
    int load_seconds = 20;
};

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
    fs::remove_all(options.work);
    fs::create_directories(app_dir);
    const fs::path target = app_dir / "vendello.sqlite3";
    fs::copy_file(options.database, target);
    return target;
}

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

class ProductPicker {
public:
    explicit ProductPicker(std::vector<std::int64_t> ids) : m_ids(std::move(ids)), m_rng(7) {}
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

std::string query(const std::string& path, const std::string& key, const std::string& value) {
    return path + (path.find('?') == std::string::npos ? "?" : "&") + key + "=" + encode(value);
}

std::string product_search_sql() {
    return std::string(vendello::backend::kProductSelect) +
           " WHERE p.is_active = 1"
           " AND (casefold(p.name) LIKE '%' || casefold(?1) || '%'"
           " OR casefold(p.sku) LIKE '%' || casefold(?1) || '%'"
           " OR casefold(COALESCE(p.barcode, '')) LIKE '%' || casefold(?1) || '%')" +
           std::string(vendello::backend::kProductOrder);
}

std::string product_list_sql() {
    return std::string(vendello::backend::kProductSelect) + " WHERE p.is_active = 1" +
           std::string(vendello::backend::kProductOrder);
}

const char* const kJournalSql =
    "SELECT o.id, o.account_id, a.name AS account_name, o.kind, o.title, o.detail, o.amount, "
    "       o.created_at "
    "FROM operations o LEFT JOIN accounts a ON a.id = o.account_id "
    "WHERE ?1 = '' OR casefold(o.title) LIKE '%' || casefold(?1) || '%' "
    "      OR casefold(o.detail) LIKE '%' || casefold(?1) || '%' "
    "ORDER BY o.created_at DESC LIMIT 1000";

const char* const kYearSalesSql =
    "SELECT COUNT(*), SUM(total), SUM(profit) FROM sales "
    "WHERE created_at >= ?1 AND created_at < ?2 AND status IN ('completed', 'credit')";
const char* const kYearLinesSql =
    "SELECT COUNT(*), SUM(si.qty * si.price), SUM(si.qty * (si.price - si.purchase_price)) "
    "FROM sales s JOIN sale_items si ON si.sale_id = s.id "
    "WHERE s.created_at >= ?1 AND s.created_at < ?2";
const char* const kYearJournalSql =
    "SELECT kind, title, SUM(amount) FROM operations "
    "WHERE created_at >= ?1 AND created_at < ?2 GROUP BY kind, title";

struct Targets {
    std::vector<std::string> lines;
    bool all_met = true;
    void check(bool met, const std::string& text) {
        all_met = all_met && met;
        lines.push_back(std::string(met ? "  met   " : "  MISSED ") + text);
    }
    void note(const std::string& text) { lines.push_back("  (info) " + text); }
};

std::string ms(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f ms", value);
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
    {
        auto db = vendello::backend::Database::open(db_file);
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
    timed("journal limit 1000", 10, "/api/operations?limit=1000", floors["journal"]);
    timed("journal limit 1000, q='возврат'", 5, query("/api/operations?limit=1000", "q", "возврат"),
          floors["journal q"]);
    timed("shift details, 2,000 sales", 10, kBusyShift);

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
