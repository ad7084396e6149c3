#include <gtest/gtest.h>

#include <QSignalSpy>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <random>

#include "app/api/app_events.h"
#include "app/api/product_cache.h"
#include "app/api/product_rows.h"
#include "app/async_calls.h"
#include "app/ui/name_order.h"

namespace vendello::test {
namespace {

using app::Json;
using app::Product;
using app::product_cache;

// The catalogue of a server that answers changes since a version: every change takes the next
// number, a version names the run of the server and the last number it had seen, and a version
// of another run (a restart, an import) or none gets the whole list.
class FakeCatalog {
public:
    // A retired row stays in the map with active set to false, since its id must still be reported
    // as removed to a client that saw it earlier. The changed field holds the clock value of the
    // row's latest change.
    struct Row {
        std::int64_t id = 0;
        std::string name;
        std::string category;
        double stock = 0;
        bool active = true;
        std::int64_t changed = 0;
    };

    explicit FakeCatalog(RecordingServer& server) : m_run(next_run()) { serve(server); }

    // Answers the server's product and category routes from this catalogue.
    void serve(RecordingServer& server) {
        // The handler captures this, so the catalogue must be alive whenever a product request
        // comes in. Calling serve() again puts the route back after a test has replaced it.
        server.on("GET /api/products", [this](const SeenRequest& seen) {
            std::lock_guard lock(m_mutex);
            const auto since = seen.query.find("changed_since");
            // The version sent with each request is recorded, so a test can check what the cache
            // asked for; "(none)" marks a request without the parameter.
            m_asked.push_back(since == seen.query.end() ? "(none)" : since->second);
            // answer() runs under the lock taken above. It must not lock m_mutex itself, because
            // std::mutex is not recursive.
            return CannedResponse{200, answer(since == seen.query.end() ? "" : since->second)};
        });
        server.on("GET /api/categories", [](const SeenRequest&) {
            return CannedResponse{200, R"([{"id":1,"name":"Напитки"},{"id":2,"name":"Чай"}])"};
        });
    }

    // Replaces the whole row, so a rename without a stock argument also sets the stock back to 1,
    // and a put on a retired id makes it active again.
    void put(std::int64_t id, const std::string& name, double stock = 1,
             const std::string& category = "Напитки") {
        std::lock_guard lock(m_mutex);
        m_rows[id] = {id, name, category, stock, true, ++m_clock};
    }
    // The row must exist: at() throws for an unknown id. The new clock value is what puts the row
    // into the next answer.
    void set_stock(std::int64_t id, double stock) {
        std::lock_guard lock(m_mutex);
        m_rows.at(id).stock = stock;
        m_rows.at(id).changed = ++m_clock;
    }
    void retire(std::int64_t id) {
        std::lock_guard lock(m_mutex);
        // The row is marked and not erased; an erased row would leave nothing from which to fill
        // removed_ids.
        m_rows.at(id).active = false;
        m_rows.at(id).changed = ++m_clock;
    }
    // A restart: the server no longer knows the versions it gave out.
    void restart() {
        std::lock_guard lock(m_mutex);
        // Rows and clock go on as they were. The new run name alone makes every earlier version
        // unknown, which forces a whole list.
        m_run = next_run();
    }
    bool has(std::int64_t id) {
        std::lock_guard lock(m_mutex);
        // The count check comes first because at() would throw for an id that was never added.
        return m_rows.count(id) > 0 && m_rows.at(id).active;
    }

    // The plain list as the server orders it: name by byte, then id.
    std::vector<std::pair<QString, QString>> listed() {
        std::lock_guard lock(m_mutex);
        std::vector<Row> rows;
        for (const auto& [id, row] : m_rows) {
            if (row.active) {
                rows.push_back(row);
            }
        }
        std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
            return a.name != b.name ? a.name < b.name : a.id < b.id;
        });
        std::vector<std::pair<QString, QString>> out;
        for (const Row& row : rows) {
            out.emplace_back(QString::number(row.id), QString::fromStdString(row.name));
        }
        return out;
    }
    // The same rows as the window holds them: names in Russian alphabetical order, then id.
    std::vector<std::pair<QString, QString>> shown() {
        std::vector<std::pair<QString, QString>> out = listed();
        std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
            const int by_name = app::compare_names(a.second, b.second);
            return by_name != 0 ? by_name < 0 : a.first.toLongLong() < b.first.toLongLong();
        });
        return out;
    }
    std::vector<std::string> asked() {
        std::lock_guard lock(m_mutex);
        return m_asked;
    }
    int full_answers() {
        std::lock_guard lock(m_mutex);
        return m_full_answers;
    }

private:
    static std::string next_run() {
        // The counter is shared by all catalogues in the process, so a version left over from an
        // earlier test cannot match the run of a new one.
        static std::atomic<int> runs{0};
        return "run" + std::to_string(++runs);
    }

    // is_active can be a constant because answer() calls this for active rows alone. Each row
    // carries category_id 1, whatever its category name.
    static Json row_json(const Row& row) {
        return {{"id", row.id},
                {"sku", "SKU-" + std::to_string(row.id)},
                {"name", row.name},
                {"category_id", 1},
                {"category", row.category},
                {"purchase_price", 10},
                {"sale_price", 20.5},
                {"stock", row.stock},
                {"unit", "шт"},
                {"barcode", nullptr},
                {"is_service", false},
                {"is_kit", false},
                {"is_active", true}};
    }

    // Builds the answer for the version a client sends; the caller holds the lock. With run "run1"
    // and the clock at 8, "run1:4" gives seen = 4 and returns the rows changed at 5 to 8, while a
    // text from another run leaves seen at -1 and gets the full list.
    std::string answer(const std::string& since) {
        std::int64_t seen = -1;
        // The colon belongs to the prefix: without it a version of "run12" would pass for one of
        // "run1".
        const std::string prefix = m_run + ":";
        if (since.rfind(prefix, 0) == 0) {
            seen = std::stoll(since.substr(prefix.size()));
        }
        Json out{{"version", prefix + std::to_string(m_clock)},
                 {"full", seen < 0},
                 {"products", Json::array()},
                 {"removed_ids", Json::array()}};
        if (seen < 0) {
            ++m_full_answers;
        }
        // Changed rows in the reverse of the list's order: the cache must place them itself.
        for (auto it = m_rows.rbegin(); it != m_rows.rend(); ++it) {
            const Row& row = it->second;
            // A change numbered exactly seen was part of the earlier answer, so the comparison
            // includes equality.
            if (seen >= 0 && row.changed <= seen) {
                continue;
            }
            if (row.active) {
                // An active row is sent whole even if just its stock moved. A retired one gives
                // its id, and in a full answer it is left out without a word, so the cache has to
                // drop it by replacing its list.
                out["products"].push_back(row_json(row));
            } else if (seen >= 0) {
                out["removed_ids"].push_back(row.id);
            }
        }
        // The full list is put into the same order as listed(). Change answers keep the descending
        // ids of the loop above.
        if (seen < 0) {
            auto& rows = out["products"];
            std::sort(rows.begin(), rows.end(), [](const Json& a, const Json& b) {
                return a["name"] != b["name"] ? a["name"] < b["name"] : a["id"] < b["id"];
            });
        }
        return out.dump();
    }

    // Guards all the members below, since requests can be answered while the test body changes
    // rows.
    std::mutex m_mutex;
    std::map<std::int64_t, Row> m_rows;
    // Number of the latest change. It never goes back, so a higher number always means a later
    // change.
    std::int64_t m_clock = 0;
    std::string m_run;
    std::vector<std::string> m_asked;
    int m_full_answers = 0;
};

// Gives the cache the same shape as FakeCatalog::listed(), so one comparison checks content and
// order together.
std::vector<std::pair<QString, QString>> cached() {
    std::vector<std::pair<QString, QString>> out;
    for (const Product& p : app::cached_products()) {
        out.emplace_back(p.id, p.name);
    }
    return out;
}

// Gives nullptr for an id the cache does not hold, which is how the tests see that a product has
// left. The tests look a product up again after each reload and do not keep the pointer.
const Product* cached_product(const QString& id) {
    for (const Product& p : app::cached_products()) {
        if (p.id == id) {
            return &p;
        }
    }
    return nullptr;
}

// The rules by which a row of the list becomes a cache entry, read from a parsed JSON tree.
Product reference_row(const Json& row) {
    // A missing or null field gives an empty text, a string gives its content, and any other value
    // gives its JSON spelling: 4600 becomes "4600" and true becomes "true".
    const auto text = [&row](const char* key) {
        const auto it = row.find(key);
        if (it == row.end() || it->is_null()) {
            return QString();
        }
        return QString::fromStdString(it->is_string() ? it->get<std::string>() : it->dump());
    };
    // Text is not converted: "12" in quotes counts as 0, just like a missing field.
    const auto number = [&row](const char* key) {
        const auto it = row.find(key);
        return it != row.end() && it->is_number() ? it->get<double>() : 0.0;
    };
    const auto it = row.find("is_service");
    Product p;
    p.id = text("id");
    p.name = text("name");
    p.sku = text("sku");
    p.price = number("sale_price");
    // The default replaces an empty text as well as a missing or null one, so both checks go
    // through text().
    p.category = text("category").isEmpty() ? QStringLiteral("Без категории") : text("category");
    p.unit = text("unit").isEmpty() ? QStringLiteral("шт") : text("unit");
    p.stock = number("stock");
    // A number counts as true unless it is zero, so 0.5 is true; text and null are false.
    p.is_service = it != row.end() && (it->is_boolean()  ? it->get<bool>()
                                       : it->is_number() ? it->get<double>() != 0
                                                         : false);
    p.purchase_price = number("purchase_price");
    p.barcode = text("barcode");
    const auto category_id = row.find("category_id");
    // A fractional number does not qualify and leaves category_id without a value, which differs
    // from holding 0.
    if (category_id != row.end() && category_id->is_number_integer()) {
        p.category_id = category_id->get<std::int64_t>();
    }
    const auto kit = row.find("is_kit");
    p.is_kit = kit != row.end() && (kit->is_boolean()  ? kit->get<bool>()
                                    : kit->is_number() ? kit->get<double>() != 0
                                                       : false);
    return p;
}

// Doubles are compared exactly, so the reader has to reach the very same value as the JSON
// library. A new Product field goes unchecked until it is added both here and in reference_row.
void expect_same(const Product& got, const Product& expected) {
    EXPECT_EQ(got.id, expected.id);
    EXPECT_EQ(got.name, expected.name);
    EXPECT_EQ(got.sku, expected.sku);
    EXPECT_EQ(got.price, expected.price);
    EXPECT_EQ(got.category, expected.category);
    EXPECT_EQ(got.unit, expected.unit);
    EXPECT_EQ(got.stock, expected.stock);
    EXPECT_EQ(got.is_service, expected.is_service);
    EXPECT_EQ(got.purchase_price, expected.purchase_price);
    EXPECT_EQ(got.barcode, expected.barcode);
    EXPECT_EQ(got.category_id, expected.category_id);
    EXPECT_EQ(got.is_kit, expected.is_kit);
}

// Random answers of every value type in every field, written compactly or indented, with or
// without \u escapes: the reader gives what the rules give for the parsed tree.
TEST(ProductRowsTest, ReadsEveryAnswerAsTheParsedTreeReadsIt) {
    // The fixed seed repeats the same documents on each run with the same standard library, so a
    // failure can be reproduced.
    std::mt19937 rng(4242);
    const auto below = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    const std::vector<std::string> pieces{"a",
                                          "Я",
                                          "\"",
                                          "\\",
                                          "/",
                                          "\n",
                                          "\t",
                                          std::string(1, '\x01'),
                                          "\xF0\x9F\x8D\xB5",
                                          "\xEF\xBC\xA1",
                                          "é",
                                          " ",
                                          "0"};
    const auto random_value = [&](bool containers) -> Json {
        // Without containers the draw is 0 to 6 and cannot reach the default branch; with them it
        // is 0 to 7. Known fields get scalars, and nested values go to the extra field.
        switch (below(containers ? 8 : 7)) {
            case 0: {
                std::string text;
                for (int i = below(6); i > 0; --i) {
                    text += pieces[below(static_cast<int>(pieces.size()))];
                }
                return text;
            }
            case 1:
                return std::int64_t{below(2000000)} - 1000000;
            case 2:
                // Eighths have an exact binary form; the powers of ten in the next case, from
                // 1e-20 to 1e19, bring in exponents and rounding.
                return below(100000) / 8.0 - 5000;
            case 3:
                return std::pow(10.0, below(40) - 20) * (below(2) ? 1 : -1);
            case 4:
                return below(2) == 1;
            case 5:
                return nullptr;
            case 6:
                // The lowest 64-bit integers show whether the reader overflows while it gathers
                // digits or applies the sign.
                return std::numeric_limits<std::int64_t>::min() + below(3);
            default:
                return Json{{"nested", Json::array({1, "x", Json::object()})}};
        }
    };
    const char* const fields[] = {"id",         "name",           "sku",    "sale_price",
                                  "category",   "unit",           "stock",  "barcode",
                                  "is_service", "purchase_price", "is_kit", "category_id"};
    for (int doc = 0; doc < 200; ++doc) {
        Json rows = Json::array();
        for (int r = below(8); r > 0; --r) {
            Json row = Json::object();
            for (const char* field : fields) {
                // Each field is left out about one time in five, so missing fields are tested
                // beside null and wrongly typed ones.
                if (below(5) > 0) {
                    row[field] = random_value(false);
                }
            }
            // A field the reader does not know, sometimes nested, has to be skipped without
            // disturbing the fields around it.
            row["extra_" + std::to_string(below(3))] = random_value(true);
            rows.push_back(row);
        }
        const bool changes = below(2) == 1;
        const Json answer = changes ? Json{{"version", "v" + std::to_string(doc)},
                                           {"full", below(2) == 1},
                                           {"removed_ids", Json::array({below(9), below(9)})},
                                           {"products", rows}}
                                    : rows;
        const std::string text = answer.dump(below(2) ? -1 : 2, ' ', below(2) == 1);
        SCOPED_TRACE(text);
        const app::ProductAnswer read = app::read_product_answer(text);
        // A fatal check, because the loop below indexes read.products by the size of rows.
        ASSERT_EQ(read.products.size(), rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            expect_same(read.products[i], reference_row(rows[i]));
        }
        if (changes) {
            EXPECT_EQ(read.full, answer["full"].get<bool>());
            EXPECT_EQ(read.version, answer["version"].get<std::string>());
            EXPECT_EQ(read.removed_ids, answer["removed_ids"].get<std::vector<std::int64_t>>());
        } else {
            // A bare array has no "full" field, yet it has to count as the whole list.
            EXPECT_TRUE(read.full);
        }
    }
}

// Damaged answers: the reader refuses exactly what a JSON parser refuses.
TEST(ProductRowsTest, RefusesExactlyWhatIsNotJson) {
    std::mt19937 rng(77);
    const auto below = [&rng](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
    };
    // JSON punctuation, digits and letters from its keywords, so that many damaged texts come
    // close to being valid.
    const std::string edits = "{}[],:\"\\ -+.eE0123456789tfnrulasx/";
    const Json base = Json::parse(R"({"version": "v\u00e9", "full": false, "removed_ids": [1, -2],
        "products": [{"id": 1, "name": "\u0427\u0430\u0439 \ud83c\udf75", "stock": 2.5e1,
                      "is_service": true, "barcode": null, "x": {"y": [[], {}]}}]})");
    const std::string text = base.dump(2, ' ', true);
    int refused = 0;
    for (int i = 0; i < 3000; ++i) {
        std::string damaged = text;
        const std::size_t at = below(damaged.size());
        switch (below(3)) {
            case 0:
                damaged.erase(at, 1);
                break;
            case 1:
                damaged.insert(damaged.begin() + static_cast<std::ptrdiff_t>(at),
                               edits[below(edits.size())]);
                break;
            default:
                // The drawn character can equal the one it replaces, and an edit inside a string
                // often leaves valid JSON, so some of these texts have to be accepted.
                damaged[at] = edits[below(edits.size())];
                break;
        }
        const bool json = Json::accept(damaged);
        // parse() throws on bad input, so it is reached just after accept() has said yes. A lone
        // scalar is valid JSON but no product answer, hence the check for an array or object.
        const bool container =
            json && (Json::parse(damaged).is_array() || Json::parse(damaged).is_object());
        bool read = true;
        try {
            app::read_product_answer(damaged);
        } catch (const std::runtime_error&) {
            // Just std::runtime_error counts as a refusal; any other exception escapes and fails
            // the test.
            read = false;
        }
        EXPECT_EQ(read, container) << damaged;
        refused += read ? 0 : 1;
    }
    // Guards against an empty success: the comparison would mean little if nearly all edits left
    // the text readable.
    EXPECT_GT(refused, 500);
}

class ProductCacheTest : public AppTest {};

TEST(ProductRowsTest, PlainListRowsReadAsTheCacheReadsThem) {
    const app::ProductAnswer answer = app::read_product_answer(R"([
        {"id": 7, "name": "Чай", "sku": "T-1", "sale_price": 120, "category": null, "unit": "",
         "stock": 3.5, "is_service": false, "purchase_price": 80.25, "barcode": 4600,
         "category_id": 12, "is_kit": true, "extra": {"nested": [1, {"id": 99}]}},
        {"id": "x8", "name": "Стрижка", "sku": "S", "sale_price": "12", "category": "Услуги",
         "unit": "мин", "is_service": 1, "barcode": null},
        {"id": 9, "name": 5, "sku": true, "stock": null, "is_service": 0.5}
    ])");
    EXPECT_TRUE(answer.full);
    EXPECT_EQ(answer.version, "");
    ASSERT_EQ(answer.products.size(), 3u);
    // The numbers given for id and barcode arrive as text, and the id 99 nested in "extra" must
    // not replace the row's own 7.
    const Product& tea = answer.products[0];
    EXPECT_EQ(tea.id, "7");
    EXPECT_EQ(tea.name, "Чай");
    EXPECT_EQ(tea.sku, "T-1");
    EXPECT_DOUBLE_EQ(tea.price, 120);
    EXPECT_EQ(tea.category, "Без категории");
    EXPECT_EQ(tea.unit, "шт");
    EXPECT_DOUBLE_EQ(tea.stock, 3.5);
    EXPECT_FALSE(tea.is_service);
    EXPECT_DOUBLE_EQ(tea.purchase_price, 80.25);
    EXPECT_EQ(tea.barcode, "4600");
    EXPECT_EQ(tea.category_id, 12);
    EXPECT_TRUE(tea.is_kit);
    const Product& cut = answer.products[1];
    EXPECT_EQ(cut.id, "x8");
    EXPECT_DOUBLE_EQ(cut.price, 0);  // a price given as text is no number
    EXPECT_EQ(cut.category, "Услуги");
    EXPECT_EQ(cut.unit, "мин");
    EXPECT_TRUE(cut.is_service);
    EXPECT_EQ(cut.barcode, "");
    EXPECT_EQ(cut.category_id, std::nullopt);
    EXPECT_FALSE(cut.is_kit);
    EXPECT_DOUBLE_EQ(cut.stock, 0);
    // Wrongly typed values do not refuse the row: the number 5 becomes the name "5", and 0.5 is
    // not zero, so it marks a service.
    const Product& odd = answer.products[2];
    EXPECT_EQ(odd.name, "5");
    EXPECT_EQ(odd.sku, "true");
    EXPECT_TRUE(odd.is_service);
}

TEST(ProductRowsTest, ChangesObjectAndRefusedTexts) {
    const app::ProductAnswer changes = app::read_product_answer(R"({
        "version": "v-12", "full": false,
        "ignored": {"products": [{"id": 1}], "removed_ids": [5]},
        "products": [{"id": 3, "name": "Кофе", "category": "Напитки"},
                     {"id": 4, "name": "Какао", "category": "Напитки"}],
        "removed_ids": [8, 9]})");
    // The fields inside "ignored" bear the names of real ones but lie a level deeper. If the
    // reader matched names at any depth, product 1 and removed id 5 would show up here.
    EXPECT_EQ(changes.version, "v-12");
    EXPECT_FALSE(changes.full);
    ASSERT_EQ(changes.products.size(), 2u);
    EXPECT_EQ(changes.products[1].name, "Какао");
    // Rows of one category share one text.
    EXPECT_TRUE(changes.products[0].category.isSharedWith(changes.products[1].category));
    EXPECT_EQ(changes.removed_ids, (std::vector<std::int64_t>{8, 9}));

    const app::ProductAnswer whole =
        app::read_product_answer(R"({"full": true, "version": 17, "products": []})");
    EXPECT_TRUE(whole.full);
    // A version given as a number is kept as its text, so it can be sent back like any other.
    EXPECT_EQ(whole.version, "17");

    // null and a quoted text are valid JSON but neither array nor object; the last two texts are
    // cut off or malformed inside a container.
    for (const char* refused : {"", "null", "\"text\"", "[{\"id\": 1}", "{\"products\": [}"}) {
        EXPECT_THROW(app::read_product_answer(refused), std::runtime_error) << refused;
    }
}

TEST_F(ProductCacheTest, FullListThenOnlyTheChangesInTheServersOrder) {
    RecordingServer server;
    FakeCatalog catalog(server);
    catalog.put(1, "Молоко", 5);
    catalog.put(2, "Кефир", 4);
    catalog.put(3, "Хлеб", 10);
    catalog.put(4, "Батон", 2);
    use_api(server.url());

    app::reload_products_from_api();
    EXPECT_EQ(cached(), catalog.shown());
    EXPECT_EQ(catalog.full_answers(), 1);
    EXPECT_EQ(catalog.asked().back(), "");
    EXPECT_EQ(app::cached_categories(), (QStringList{"Все категории", "Напитки", "Чай"}));
    const std::string first_version = product_cache().version();

    // Another client sells, renames, adds and retires.
    catalog.set_stock(1, 3);
    catalog.put(3, "Багет", 10);  // a rename moves the row to its new place
    catalog.put(5, "Айран", 7);
    catalog.retire(2);
    QSignalSpy reloaded(&product_cache(), &app::ProductCache::products_reloaded);
    app::reload_products_from_api();
    EXPECT_EQ(catalog.asked().back(), first_version);
    EXPECT_EQ(catalog.full_answers(), 1);
    EXPECT_EQ(reloaded.count(), 1);
    EXPECT_EQ(cached(), catalog.shown());
    EXPECT_EQ(cached_product("2"), nullptr);
    ASSERT_NE(cached_product("1"), nullptr);
    EXPECT_DOUBLE_EQ(cached_product("1")->stock, 3);
    EXPECT_NE(product_cache().version(), first_version);

    // Nothing changed: an empty answer leaves the list as it is.
    const auto before = cached();
    app::reload_products_from_api();
    EXPECT_EQ(cached(), before);
}

TEST_F(ProductCacheTest, NamesAreHeldInRussianAlphabeticalOrder) {
    RecordingServer server;
    FakeCatalog catalog(server);
    catalog.put(1, "Ёлочная гирлянда");
    catalog.put(2, "Батарейки");
    catalog.put(3, "елка");
    catalog.put(4, "Жёлудь");
    use_api(server.url());
    app::reload_products_from_api();
    using Rows = std::vector<std::pair<QString, QString>>;
    EXPECT_EQ(
        cached(),
        (Rows{{"2", "Батарейки"}, {"3", "елка"}, {"1", "Ёлочная гирлянда"}, {"4", "Жёлудь"}}));

    // A changed row finds its place in the same order.
    catalog.put(5, "Ёж");
    app::reload_products_from_api();
    EXPECT_EQ(cached(), (Rows{{"2", "Батарейки"},
                              {"5", "Ёж"},
                              {"3", "елка"},
                              {"1", "Ёлочная гирлянда"},
                              {"4", "Жёлудь"}}));
}

TEST_F(ProductCacheTest, FullAnswerReplacesEverythingHeld) {
    RecordingServer server;
    FakeCatalog catalog(server);
    catalog.put(1, "Молоко");
    catalog.put(2, "Кефир");
    use_api(server.url());
    app::reload_products_from_api();
    ASSERT_EQ(cached().size(), 2u);

    // After a restart the server answers with everything; what left meanwhile goes without a
    // removed id.
    catalog.restart();
    catalog.retire(1);
    catalog.put(6, "Ряженка");
    app::reload_products_from_api();
    EXPECT_EQ(catalog.full_answers(), 2);
    EXPECT_EQ(cached(), catalog.shown());
    EXPECT_EQ(cached_product("1"), nullptr);
}

TEST_F(ProductCacheTest, FailedReloadKeepsTheListAndItsVersion) {
    RecordingServer server;
    FakeCatalog catalog(server);
    catalog.put(1, "Молоко");
    use_api(server.url());
    app::reload_products_from_api();
    const auto held = cached();
    const std::string version = product_cache().version();

    // The stock changes while the server is failing, so the end of the test can show that this
    // change was not lost.
    catalog.set_stock(1, 0);
    server.reply("GET /api/products", {500, "boom", "text/plain"});
    app::reload_products_from_api();
    EXPECT_EQ(cached(), held);
    EXPECT_EQ(product_cache().version(), version);
    // The status is 200 but the array is never closed: a text that cannot be read must leave the
    // cache as untouched as an error status does.
    server.reply("GET /api/products", {200, "[{\"id\": 1, \"name\": \"Молоко\""});
    app::reload_products_from_api();
    EXPECT_EQ(cached(), held);
    EXPECT_EQ(product_cache().version(), version);

    // The next good answer continues from the version that was kept.
    catalog.serve(server);
    // The kept version names change 1 and the stock moved at change 2, so a list of changes is
    // enough. Had the version been dropped, full_answers() would be 2.
    app::reload_products_from_api();
    EXPECT_EQ(catalog.asked().back(), version);
    EXPECT_EQ(catalog.full_answers(), 1);
    EXPECT_DOUBLE_EQ(cached_product("1")->stock, 0);
}

TEST_F(ProductCacheTest, EventsReload) {
    RecordingServer server;
    FakeCatalog catalog(server);
    catalog.put(1, "Молоко", 5);
    use_api(server.url());
    app::reload_products_from_api();

    // A sale moves stock and money only: the categories are not asked for again.
    const int category_reads = server.count("GET", "/api/categories");
    catalog.set_stock(1, 4);
    emit app::app_events().sale_completed();
    EXPECT_DOUBLE_EQ(cached_product("1")->stock, 4);
    EXPECT_EQ(server.count("GET", "/api/categories"), category_reads);
    catalog.put(2, "Кефир");
    emit app::app_events().products_changed();
    EXPECT_EQ(cached(), catalog.shown());
    EXPECT_EQ(catalog.full_answers(), 1);
    EXPECT_EQ(server.count("GET", "/api/categories"), category_reads + 1);
}

// A failed reload is told to whoever waits on it (a scan of a code the cache did not know), and
// the cache keeps what it held.
TEST_F(ProductCacheTest, AFailedReloadIsTold) {
    RecordingServer server;
    FakeCatalog catalog(server);
    catalog.put(1, "Молоко", 5);
    use_api(server.url());
    app::reload_products_from_api();
    QSignalSpy failed(&app::product_cache(), &app::ProductCache::reload_failed);
    server.reply("GET /api/products", {500, "boom", "text/plain"});
    app::product_cache().reload(false);
    ASSERT_EQ(failed.count(), 1);
    EXPECT_FALSE(failed.at(0).at(0).toString().isEmpty());
    EXPECT_EQ(cached(), catalog.shown());
}

// Many random changes by other clients, a reload after each few: the cache always equals the
// server's list. Names share prefixes, repeat (the id decides), and hold characters whose
// UTF-16 order differs from their byte order.
TEST_F(ProductCacheTest, AfterEveryReloadTheCacheEqualsTheServersList) {
    RecordingServer server;
    FakeCatalog catalog(server);
    use_api(server.url());
    const std::vector<std::string> names{
        "Чай",
        "Чай зелёный",
        "чай",
        "Tea",
        "tea",
        "Кофе",
        "Кофе",
        "Ё",
        "Е",
        "Ж",
        "\xEF\xBC\xA1",      // U+FF21, above the surrogates in code points, below them in UTF-16
        "\xF0\x9F\x8D\xB5",  // U+1F375, outside the basic plane
        "A\xF0\x9F\x8D\xB5",
        "A\xEF\xBC\xA1",
        "",
        " ",
        "10",
        "9"};
    std::mt19937 rng(20261215);
    auto pick = [&](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
    };
    std::int64_t next_id = 1;
    for (int i = 0; i < 30; ++i) {
        catalog.put(next_id++, names[pick(names.size())], 1);
    }
    app::reload_products_from_api();
    ASSERT_EQ(cached(), catalog.shown());
    for (int round = 0; round < 60; ++round) {
        const int changes = static_cast<int>(pick(6));
        for (int c = 0; c < changes; ++c) {
            const auto id =
                static_cast<std::int64_t>(pick(static_cast<std::size_t>(next_id - 1)) + 1);
            switch (pick(4)) {
                case 0:
                    catalog.put(next_id++, names[pick(names.size())]);
                    break;
                case 1:
                    if (catalog.has(id)) {
                        catalog.put(id, names[pick(names.size())]);
                    }
                    break;
                case 2:
                    if (catalog.has(id)) {
                        catalog.set_stock(id, static_cast<double>(pick(50)));
                    }
                    break;
                default:
                    if (catalog.has(id)) {
                        catalog.retire(id);
                    }
                    break;
            }
        }
        if (round == 30) {
            catalog.restart();
        }
        app::reload_products_from_api();
        ASSERT_EQ(cached(), catalog.shown()) << "round " << round;
    }
    EXPECT_EQ(catalog.full_answers(), 2);
}

class ProductCacheAsyncTest : public AsyncCallTest {};

TEST_F(ProductCacheAsyncTest, ReloadRunsOffTheUiThreadAndAnOlderAnswerIsDropped) {
    RecordingServer server;
    FakeCatalog catalog(server);
    catalog.put(1, "Молоко", 5);
    use_api(server.url());
    app::reload_products_from_api();

    // The first reload is held at the server; a synchronous one overtakes it.
    HeldAnswers held;
    std::atomic<int> requests{0};
    server.on("GET /api/categories", [&](const SeenRequest&) {
        // Just the first category request is held. The counter is atomic because requests may be
        // handled at the same time.
        if (++requests == 1) {
            held.wait();
        }
        return CannedResponse{200, R"([{"id":1,"name":"Напитки"}])"};
    });
    QSignalSpy reloaded(&product_cache(), &app::ProductCache::products_reloaded);
    catalog.set_stock(1, 4);
    product_cache().reload();
    // Has to come before the synchronous reload: it proves that the held request is the one from
    // reload(). Otherwise the synchronous call could be first, and it would wait for an open()
    // that comes after it.
    ASSERT_TRUE(held.waiting(1));
    EXPECT_EQ(reloaded.count(), 0);  // reload() returned without the answer

    catalog.set_stock(1, 3);
    app::reload_products_from_api();
    EXPECT_DOUBLE_EQ(cached_product("1")->stock, 3);
    EXPECT_EQ(reloaded.count(), 1);

    held.open();
    // Waits until the late answer has had its chance to be applied. Stock 3 and a signal count
    // still at 1 then show that it was dropped, not merely delayed.
    app::call_runner().wait_for_calls();
    EXPECT_DOUBLE_EQ(cached_product("1")->stock, 3);
    EXPECT_EQ(reloaded.count(), 1);

    // An unheld reload arrives and is applied.
    catalog.set_stock(1, 2);
    product_cache().reload();
    app::call_runner().wait_for_calls();
    EXPECT_DOUBLE_EQ(cached_product("1")->stock, 2);
    EXPECT_EQ(reloaded.count(), 2);
}

TEST_F(ProductCacheAsyncTest, ASaleReloadThatReplacesACatalogueReloadBringsTheCategories) {
    RecordingServer server;
    FakeCatalog catalog(server);
    catalog.put(1, "Молоко", 5);
    use_api(server.url());
    app::reload_products_from_api();

    HeldAnswers held;
    std::atomic<int> product_reads{0};
    // Takes the place of the catalogue's own product route; the first read from here on waits, and
    // later ones are answered at once.
    server.on("GET /api/products", [&](const SeenRequest&) {
        if (++product_reads == 1) {
            held.wait();
        }
        return CannedResponse{200, R"({"version":"x","full":true,"removed_ids":[],
                                        "products":[{"id":1,"name":"Молоко"}]})"};
    });
    server.reply("GET /api/categories", {200, R"([{"id":3,"name":"Молочное"}])"});
    product_cache().reload();  // a catalogue change
    ASSERT_TRUE(held.waiting(1));
    // On its own, reload(false) does not ask for categories. It replaces a reload that still owed
    // them, so it has to take over that duty, or the new category would not appear.
    product_cache().reload(false);  // a sale, while the first is still out
    // The list held three entries after the first load, so a size of 2 can come just from the new
    // answer. The first product read is still held here, so the second reload must have brought
    // it.
    ASSERT_TRUE(wait_until([] { return app::cached_categories().size() == 2; }));
    EXPECT_EQ(app::cached_categories(), (QStringList{"Все категории", "Молочное"}));
    // Releases the handler that is still waiting on the first product request.
    held.open();
}

}  // namespace
}  // namespace vendello::test
