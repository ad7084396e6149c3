// The product list followed as changes (GET /api/products?changed_since=...): whatever another
// client changes reaches a holder of the list, and whatever the server cannot answer from comes
// back as the whole list. After every answer the holder's copy must equal the server's list.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "backend/test_support.h"

using namespace vendello;
using json = nlohmann::json;
namespace fs = std::filesystem;

namespace {

using Ids = std::set<std::int64_t>;

// A terminal's copy of the product list, kept current by the answers it is given: a full
// answer replaces the copy; a partial one drops the removed ids, then puts in every row.
class ListHolder {
public:
    void apply(const json& answer) {
        if (answer.at("full").get<bool>()) {
            m_rows.clear();
        }
        for (const json& id : answer.at("removed_ids")) {
            m_rows.erase(id.get<std::int64_t>());
        }
        for (const json& row : answer.at("products")) {
            m_rows[row.at("id").get<std::int64_t>()] = row;
        }
        m_version = answer.at("version").get<std::string>();
    }
    // In the list's own order: by name in character-code order, then by id.
    json list() const {
        std::vector<json> rows;
        for (const auto& [id, row] : m_rows) {
            rows.push_back(row);
        }
        std::stable_sort(rows.begin(), rows.end(), [](const json& a, const json& b) {
            return a.at("name").get<std::string>() < b.at("name").get<std::string>();
        });
        return json(rows);
    }
    const std::string& version() const { return m_version; }

private:
    std::map<std::int64_t, json> m_rows;
    std::string m_version;
};

Ids ids_of(const json& list) {
    Ids out;
    for (const json& item : list) {
        out.insert(item.is_object() ? item.at("id").get<std::int64_t>() : item.get<std::int64_t>());
    }
    return out;
}

class ProductChangesTest : public test::IsolatedTest {
protected:
    ProductChangesTest() {
        m_clock.set_fixed_local("2026-03-15 12:00:00");
        start();
        auto db = backend::connect(db_file());
        db.run("INSERT INTO accounts (name, kind, balance) VALUES ('Касса', 'cash', 100000)");
        m_account = db.last_insert_id();
        db.run("INSERT INTO categories (name) VALUES ('Напитки')");
        m_drinks = db.last_insert_id();
        db.run("INSERT INTO categories (name) VALUES ('Сладости')");
        m_sweets = db.last_insert_id();
        const auto product = [&db](const char* sku, const char* name,
                                   std::optional<std::int64_t> category) {
            db.run(
                "INSERT INTO products (sku, name, category_id, purchase_price, sale_price, "
                "stock) VALUES (?, ?, ?, 50, 100, 20)",
                sku, name, category);
            return db.last_insert_id();
        };
        m_tea = product("T-1", "Чай", m_drinks);
        m_juice = product("J-1", "Сок", m_drinks);
        m_water = product("W-1", "Вода", m_drinks);
        m_chocolate = product("C-1", "Шоколад", m_sweets);
        m_cookies = product("K-1", "Печенье", m_sweets);
        m_cable = product("U-1", "Кабель", std::nullopt);
    }
    ~ProductChangesTest() override { stop(); }

    void start() {
        backend::ApiServerOptions options;
        options.database = db_file();
        options.clock = &m_clock;
        options.seed_demo = false;
        options.workers = 4;
        m_server = std::make_unique<backend::ApiServer>(options);
        m_server->start_api_server("127.0.0.1", 0);
        m_http = std::make_unique<httplib::Client>("127.0.0.1", m_server->port());
        m_http->set_read_timeout(30, 0);
    }
    void stop() {
        m_http.reset();
        m_server.reset();
    }
    fs::path db_file() const { return dir() / "shop.sqlite3"; }
    httplib::Client& http() { return *m_http; }

    json get(const std::string& path) {
        auto res = http().Get(path);
        EXPECT_TRUE(res);
        if (!res) {
            return nullptr;
        }
        EXPECT_EQ(res->status, 200) << path << " " << res->body;
        return json::parse(res->body, nullptr, false);
    }
    json send(const std::string& method, const std::string& path, const json& body = nullptr,
              int expected = 200) {
        httplib::Result res = method == "POST" ? http().Post(path, body.dump(), "application/json")
                              : method == "PATCH"
                                  ? http().Patch(path, body.dump(), "application/json")
                                  : http().Delete(path);
        EXPECT_TRUE(res);
        if (!res) {
            return nullptr;
        }
        EXPECT_EQ(res->status, expected) << method << " " << path << " " << res->body;
        return json::parse(res->body, nullptr, false);
    }
    json changes(const std::string& since, const std::string& filters = "") {
        return get("/api/products?changed_since=" + httplib::detail::encode_query_param(since) +
                   filters);
    }
    std::int64_t sell(std::int64_t product, double qty) {
        return send("POST", "/api/sales", {{"items", {{{"product_id", product}, {"qty", qty}}}}},
                    201)
            .at("id")
            .get<std::int64_t>();
    }

    backend::ServiceClock m_clock;
    std::unique_ptr<backend::ApiServer> m_server;
    std::unique_ptr<httplib::Client> m_http;
    std::int64_t m_account = 0, m_drinks = 0, m_sweets = 0;
    std::int64_t m_tea = 0, m_juice = 0, m_water = 0, m_chocolate = 0, m_cookies = 0, m_cable = 0;
};

}  // namespace

// Each change of another client, one after another on the same catalog. The holder asks from
// the version of its last answer; the answer names exactly the products the change touched.
TEST_F(ProductChangesTest, EveryChangeReachesTheHolder) {
    struct Case {
        const char* what;
        std::function<void()> change;
        // The rows the answer must carry and the ids it must remove. The ids of rows that did
        // not exist before the change are found by the check itself (`added`).
        std::function<Ids()> listed;
        std::function<Ids()> removed;
        std::size_t added = 0;
    };
    std::int64_t sale = 0;
    const auto none = [] { return Ids{}; };
    const std::vector<Case> cases = {
        {"nothing", [] {}, none, none},
        {"sale", [&] { sale = sell(m_tea, 2); }, [&] { return Ids{m_tea}; }, none},
        {"return",
         [&] {
             const json details = get("/api/sales/" + std::to_string(sale));
             send("POST", "/api/sales/" + std::to_string(sale) + "/return",
                  {{"items", {{{"sale_item_id", details["items"][0]["id"]}, {"qty", 1}}}}}, 201);
         },
         [&] { return Ids{m_tea}; }, none},
        {"rename",
         [&] {
             send("PATCH", "/api/products/" + std::to_string(m_juice), {{"name", "Сок яблочный"}});
         },
         [&] { return Ids{m_juice}; }, none},
        {"price",
         [&] {
             send("PATCH", "/api/products/" + std::to_string(m_water), {{"sale_price", 120}});
         },
         [&] { return Ids{m_water}; }, none},
        {"stock added",
         [&] {
             send("POST", "/api/products/" + std::to_string(m_cable) + "/stock",
                  {{"delta", 5}, {"account_id", m_account}});
         },
         [&] { return Ids{m_cable}; }, none},
        {"inventory count",
         [&] {
             send("POST", "/api/inventory/apply",
                  {{"lines", {{{"product_id", m_cookies}, {"counted_qty", 18}}}}});
         },
         [&] { return Ids{m_cookies}; }, none},
        {"retire", [&] { send("DELETE", "/api/products/" + std::to_string(m_water)); }, none,
         [&] { return Ids{m_water}; }},
        {"new product",
         [&] {
             send("POST", "/api/products", {{"sku", "N-1"}, {"name", "Новинка"}}, 201);
         },
         none, none, 1},
        {"kit assembled from two products",
         [&] {
             send("POST", "/api/kits",
                  {{"name", "Набор"},
                   {"sku", "KIT-1"},
                   {"sale_price", 300},
                   {"qty", 2},
                   {"items",
                    {{{"product_id", m_chocolate}, {"quantity", 1}},
                     {{"product_id", m_cookies}, {"quantity", 2}}}}},
                  201);
         },
         [&] {
             return Ids{m_chocolate, m_cookies};
         },
         none, 1},
        // The retired water stays in the category but is no longer listed.
        {"category renamed",
         [&] {
             send("PATCH", "/api/categories/" + std::to_string(m_drinks), {{"name", "Напитки!"}});
         },
         [&] {
             return Ids{m_tea, m_juice};
         },
         none},
        {"category moved",
         [&] {
             send("POST", "/api/products/move-category",
                  {{"product_ids", {m_cable}}, {"category_id", m_sweets}});
         },
         [&] { return Ids{m_cable}; }, none},
        {"category deleted", [&] { send("DELETE", "/api/categories/" + std::to_string(m_sweets)); },
         [&] {
             return Ids{m_chocolate, m_cookies, m_cable};
         },
         none},
        {"row deleted from the file",
         [&] { backend::connect(db_file()).run("DELETE FROM products WHERE id = ?", m_cable); },
         none, [&] { return Ids{m_cable}; }},
    };

    ListHolder holder;
    holder.apply(changes(""));
    ASSERT_EQ(holder.list(), get("/api/products"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Ids before = ids_of(get("/api/products"));
        c.change();
        const json answer = changes(holder.version());
        EXPECT_FALSE(answer["full"].get<bool>());
        Ids listed = ids_of(answer["products"]);
        std::size_t added = 0;
        for (auto it = listed.begin(); it != listed.end();) {
            if (before.count(*it) == 0) {
                ++added;
                it = listed.erase(it);
            } else {
                ++it;
            }
        }
        EXPECT_EQ(listed, c.listed());
        EXPECT_EQ(added, c.added);
        EXPECT_EQ(ids_of(answer["removed_ids"]), c.removed());
        // The version moves with every change and only then.
        const bool changed = !c.listed().empty() || !c.removed().empty() || c.added > 0;
        EXPECT_EQ(answer["version"] != holder.version(), changed);
        holder.apply(answer);
        EXPECT_EQ(holder.list(), get("/api/products"));
    }
}

// Versions the server cannot answer from get the whole list, with the present version.
TEST_F(ProductChangesTest, UnusableVersionsGetTheWholeList) {
    const json first = changes("");
    ASSERT_TRUE(first["full"].get<bool>());
    const std::string version = first["version"];
    sell(m_tea, 1);
    const std::string current = changes(version)["version"];
    ASSERT_NE(current, version);
    const std::string epoch = current.substr(0, current.find('.'));
    std::string other_epoch = epoch;
    other_epoch[0] = other_epoch[0] == '0' ? '1' : '0';
    const std::string number = current.substr(current.find('.') + 1);
    std::vector<std::string> tokens = {"",
                                       "garbage",
                                       other_epoch + "." + number,
                                       epoch + "." + std::to_string(std::stoll(number) + 1),
                                       epoch + ".-1",
                                       epoch + ".+1",
                                       epoch + ".",
                                       epoch + "." + number + "x",
                                       epoch + ".99999999999999999999999",
                                       epoch,
                                       " " + current};
    std::string upper_epoch = epoch;
    std::transform(upper_epoch.begin(), upper_epoch.end(), upper_epoch.begin(), ::toupper);
    if (upper_epoch != epoch) {
        tokens.push_back(upper_epoch + "." + number);
    }

    const json whole = get("/api/products");
    for (const std::string& token : tokens) {
        SCOPED_TRACE(token);
        const json answer = changes(token);
        EXPECT_TRUE(answer["full"].get<bool>());
        EXPECT_EQ(answer["version"], current);
        EXPECT_EQ(answer["products"], whole);
        EXPECT_EQ(answer["removed_ids"], json::array());
    }
    // The present version itself has nothing to add.
    const json none = changes(current);
    EXPECT_FALSE(none["full"].get<bool>());
    EXPECT_EQ(none["products"], json::array());
    EXPECT_EQ(none["removed_ids"], json::array());
}

// Versions belong to the whole list: a filtered request is answered whole, with no version.
TEST_F(ProductChangesTest, FilteredRequestsAreAnsweredWholeWithoutVersion) {
    const std::string version = changes("")["version"];
    for (const std::string filters :
         {"&q=%D1%87%D0%B0%D0%B9", "&category_id=1", "&services_only=false", "&stock_mode=low"}) {
        SCOPED_TRACE(filters);
        const json answer = changes(version, filters);
        EXPECT_TRUE(answer["full"].get<bool>());
        EXPECT_EQ(answer["version"], "");
        EXPECT_EQ(answer["products"], get("/api/products?" + filters.substr(1)));
        EXPECT_EQ(answer["removed_ids"], json::array());
    }
    auto bad = http().Get("/api/products?changed_since=&stock_mode=none");
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->status, 400);
}

// A new server process never answers from a version an earlier one gave out, even over the
// same file; the versions it gives out work as before.
TEST_F(ProductChangesTest, RestartGivesTheWholeListOnce) {
    ListHolder holder;
    holder.apply(changes(""));
    stop();
    start();
    sell(m_juice, 3);
    const json answer = changes(holder.version());
    EXPECT_TRUE(answer["full"].get<bool>());
    holder.apply(answer);
    EXPECT_EQ(holder.list(), get("/api/products"));

    sell(m_juice, 1);
    const json next = changes(holder.version());
    EXPECT_FALSE(next["full"].get<bool>());
    EXPECT_EQ(ids_of(next["products"]), Ids{m_juice});
    holder.apply(next);
    EXPECT_EQ(holder.list(), get("/api/products"));
}

// After an import the content is another: the whole list, then changes again.
TEST_F(ProductChangesTest, ImportGivesTheWholeList) {
    const fs::path copy = dir() / "copy.sqlite3";
    send("POST", "/api/data/export?path=" + httplib::detail::encode_query_param(copy.string()));
    ListHolder holder;
    sell(m_tea, 4);
    send("PATCH", "/api/products/" + std::to_string(m_cable), {{"name", "Кабель USB"}});
    holder.apply(changes(""));

    send("POST", "/api/data/import?path=" + httplib::detail::encode_query_param(copy.string()));
    const json answer = changes(holder.version());
    EXPECT_TRUE(answer["full"].get<bool>());
    holder.apply(answer);
    EXPECT_EQ(holder.list(), get("/api/products"));
    EXPECT_EQ(get("/api/products/" + std::to_string(m_cable))["name"], "Кабель");

    sell(m_water, 1);
    const json next = changes(holder.version());
    EXPECT_FALSE(next["full"].get<bool>());
    EXPECT_EQ(ids_of(next["products"]), Ids{m_water});
}

// A file from before the change numbers (and the schema versions) is brought up to date by the
// import itself: the running server answers changes by number at once, without a restart.
TEST_F(ProductChangesTest, ImportedFileWithoutChangeNumbersGetsThemAtOnce) {
    const fs::path copy = dir() / "old.sqlite3";
    send("POST", "/api/data/export?path=" + httplib::detail::encode_query_param(copy.string()));
    {
        auto db = backend::connect(copy);
        db.exec(
            "DROP TRIGGER products_listed_insert; DROP TRIGGER products_listed_update;"
            "DROP TRIGGER products_listed_delete; DROP TRIGGER categories_renamed;"
            "DROP TABLE product_removals; DROP INDEX idx_products_row_version;"
            "ALTER TABLE products DROP COLUMN row_version; PRAGMA user_version = 0;");
    }
    send("POST", "/api/data/import?path=" + httplib::detail::encode_query_param(copy.string()));
    const json first = changes("");
    EXPECT_TRUE(first["full"].get<bool>());
    EXPECT_EQ(first["products"], get("/api/products"));
    const std::string version = first["version"];
    EXPECT_FALSE(version.empty());
    sell(m_tea, 1);
    const json next = changes(version);
    EXPECT_FALSE(next["full"].get<bool>());
    EXPECT_EQ(ids_of(next["products"]), Ids{m_tea});
}
