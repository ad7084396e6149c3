// Every route against hostile input: malformed and mistyped bodies, ids that are not whole
// numbers, out-of-range and oversized values, bad query parameters, and JSON exports that try
// to reach files. Nothing answers 5xx, the server stays up, and whatever is refused changes
// nothing in the database or on disk.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "backend/db/schema.h"
#include "backend/db/sqlite_db.h"
#include "backend/test_support.h"

using namespace vendello;
using backend::Database;
using json = nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Every route of the API. {name} stands for the id of an existing row (see the fixture);
// `sample` is a well-formed body for routes that read one (ids as whole numbers, amounts and
// quantities as fractions, so that each value's declared type is visible), null otherwise.
struct Route {
    const char* method;
    const char* path;
    const char* sample;
};

const Route kRoutes[] = {
    {"GET", "/api/health", nullptr},
    {"GET", "/api/network/info", nullptr},
    // Catalog and settings.
    {"GET", "/api/categories", nullptr},
    {"POST", "/api/categories", R"({"name": "Новая", "parent_id": "{category}", "sort_order": 3})"},
    {"PATCH", "/api/categories/{category}",
     R"({"name": "Другая", "parent_id": "{category}", "sort_order": 2})"},
    {"DELETE", "/api/categories/{category}", nullptr},
    {"POST", "/api/categories/{category}/reorder", nullptr},
    {"GET", "/api/products", nullptr},
    {"POST", "/api/products/move-category",
     R"({"product_ids": ["{product}"], "category_id": "{category}"})"},
    {"GET", "/api/products/{product}", nullptr},
    {"POST", "/api/products",
     R"({"sku": "H-1", "name": "Товар", "category_id": "{category}", "purchase_price": 10.0,
         "sale_price": 20.0, "stock": 1.0, "unit": "шт", "barcode": "4600000000001",
         "is_service": false, "account_id": "{account}"})"},
    {"PATCH", "/api/products/{product}",
     R"({"sku": "H-2", "name": "Товар 2", "category_id": "{category}", "purchase_price": 11.0,
         "sale_price": 21.0, "stock": 2.0, "unit": "шт", "barcode": "4600000000002",
         "is_service": false, "is_active": true})"},
    {"POST", "/api/products/{product}/stock", R"({"delta": 1.0, "account_id": "{account}"})"},
    {"DELETE", "/api/products/{product}", nullptr},
    {"GET", "/api/warehouse/stats", nullptr},
    {"GET", "/api/settings", nullptr},
    {"PUT", "/api/settings/{setting}", nullptr},
    // Kits and inventory.
    {"POST", "/api/kits",
     R"({"name": "Набор", "sku": "KIT-H", "category_id": "{category}", "sale_price": 100.0,
         "unit": "компл", "barcode": "k1", "qty": 1.0,
         "items": [{"product_id": "{product}", "quantity": 1.0}]})"},
    {"GET", "/api/kits/{kit}", nullptr},
    {"PATCH", "/api/kits/{kit}",
     R"({"name": "Набор 2", "sku": "KIT-H2", "category_id": "{category}", "sale_price": 90.0,
         "unit": "компл", "barcode": "k2", "items": [{"product_id": "{product}", "quantity": 2.0}]})"},
    {"POST", "/api/inventory/apply",
     R"({"lines": [{"product_id": "{product}", "counted_qty": 5.0}], "account_id": "{account}",
         "note": "Пересчёт"})"},
    // Clients, accounts, journal.
    {"GET", "/api/clients", nullptr},
    {"POST", "/api/clients",
     R"({"name": "Клиент", "phone": "+7 900", "email": "a@b.c", "note": "n"})"},
    {"DELETE", "/api/clients/{client}", nullptr},
    {"GET", "/api/accounts", nullptr},
    {"POST", "/api/accounts", R"({"name": "Счёт Х", "kind": "cash", "balance": 10.0})"},
    {"POST", "/api/accounts/transfer",
     R"({"from_account_id": "{account}", "to_account_id": "{account2}", "amount": 1.0,
         "comment": "c"})"},
    {"DELETE", "/api/accounts/{account}", nullptr},
    {"POST", "/api/accounts/{account}/adjust", R"({"amount": 5.0, "comment": "c"})"},
    {"GET", "/api/operations", nullptr},
    // Sales, returns, debts.
    {"GET", "/api/sales", nullptr},
    {"GET", "/api/sales/{sale}", nullptr},
    {"POST", "/api/sales",
     R"({"items": [{"product_id": "{product}", "qty": 1.0}], "discount": 0.0,
         "account_id": "{account}", "client_id": "{client}", "channel": "Касса",
         "shift_id": "{shift}", "payment_type": "cash"})"},
    {"DELETE", "/api/sales/{sale}", nullptr},
    {"POST", "/api/sales/{sale}/pay-debt",
     R"({"account_id": "{account}", "amount": 1.0, "comment": "c"})"},
    {"POST", "/api/sales/{sale}/return",
     R"({"items": [{"sale_item_id": "{sale_item}", "qty": 1.0}], "account_id": "{account}",
         "note": "n"})"},
    // Shifts.
    {"GET", "/api/shifts/current", nullptr},
    {"GET", "/api/shifts", nullptr},
    {"GET", "/api/shifts/{shift}", nullptr},
    {"POST", "/api/shifts/open", nullptr},
    {"POST", "/api/shifts/close", nullptr},
    // Statistics and reports.
    {"GET", "/api/stats/overview", nullptr},
    {"GET", "/api/stats/dashboard", nullptr},
    {"GET", "/api/reports/{report}", nullptr},
    // Suppliers and supplies.
    {"GET", "/api/supplies", nullptr},
    {"GET", "/api/suppliers", nullptr},
    {"POST", "/api/suppliers",
     R"({"name": "Поставщик Х", "contact_name": "Иван", "phone": "1", "email": "e@e", "note": "n"})"},
    {"PATCH", "/api/suppliers/{supplier}",
     R"({"name": "Поставщик Y", "contact_name": "Пётр", "phone": "2", "email": "f@f", "note": "m"})"},
    {"DELETE", "/api/suppliers/{supplier}", nullptr},
    {"POST", "/api/supplies",
     R"({"product_name": "Товар", "supplier_id": "{supplier}", "category_id": "{category}",
         "account_id": "{account}", "qty": 1.0, "purchase_price": 1.0, "sale_price": 2.0})"},
    {"POST", "/api/supplies/{supply}/accept", nullptr},
    {"DELETE", "/api/supplies/{supply}", nullptr},
    // Tasks and preorders.
    {"GET", "/api/tasks", nullptr},
    {"GET", "/api/tasks/sellable", nullptr},
    {"POST", "/api/tasks",
     R"({"title": "Ремонт", "status": "new", "client_name": "К", "client_phone": "1",
         "cost": "100", "sale_price": 100.0, "deadline": "2026-04-01", "performer": "П",
         "description": "d"})"},
    {"PATCH", "/api/tasks/{task}",
     R"({"title": "Ремонт 2", "status": "new", "client_name": "К", "client_phone": "1",
         "cost": "100", "sale_price": 100.0, "deadline": "2026-04-01", "performer": "П",
         "description": "d", "is_active": true})"},
    {"POST", "/api/tasks/{task}/complete", nullptr},
    {"POST", "/api/tasks/{task}/sell",
     R"({"account_id": "{account}", "shift_id": "{shift}", "channel": "Касса"})"},
    {"DELETE", "/api/tasks/{task}", nullptr},
    {"GET", "/api/preorders", nullptr},
    {"POST", "/api/preorders",
     R"({"title": "Торт", "status": "new", "client_name": "К", "client_phone": "1",
         "product_text": "т", "total": 100.0, "prepaid": 10.0, "paid": 0.0,
         "issue_date": "2026-04-01"})"},
    {"PATCH", "/api/preorders/{preorder}",
     R"({"title": "Торт 2", "status": "new", "client_name": "К", "client_phone": "1",
         "product_text": "т", "total": 100.0, "prepaid": 10.0, "paid": 0.0,
         "issue_date": "2026-04-01"})"},
    {"DELETE", "/api/preorders/{preorder}", nullptr},
    // Menu, kiosk orders, kiosk accounts.
    {"GET", "/api/menu/dishes", nullptr},
    {"GET", "/api/menu/dishes/{dish}", nullptr},
    {"POST", "/api/menu/dishes",
     R"({"name": "Блюдо", "sale_price": 100.0, "note": "n",
         "ingredients": [{"product_id": "{product}", "grams": 100.0}]})"},
    {"PATCH", "/api/menu/dishes/{dish}",
     R"({"name": "Блюдо 2", "sale_price": 110.0, "note": "n",
         "ingredients": [{"product_id": "{product}", "grams": 90.0}], "is_active": true})"},
    {"DELETE", "/api/menu/dishes/{dish}", nullptr},
    {"GET", "/api/orders", nullptr},
    {"POST", "/api/orders",
     R"({"items": [{"product_id": "{product}", "qty": 1.0}], "account_id": "{account}",
         "shift_id": "{shift}", "note": "n", "channel": "Киоск"})"},
    {"PATCH", "/api/orders/{order}", R"({"status": "ready"})"},
    {"DELETE", "/api/orders/{order}", nullptr},
    {"GET", "/api/kiosk-accounts", nullptr},
    {"POST", "/api/kiosk-accounts",
     R"({"login": "kiosk2", "password": "secret2", "display_name": "Киоск 2"})"},
    {"DELETE", "/api/kiosk-accounts/{kiosk_account}", nullptr},
    // Expenses, rent, salary, staff.
    {"GET", "/api/expenses", nullptr},
    {"POST", "/api/expenses",
     R"({"category": "Прочее", "name": "Расход", "sku": "s", "amount": 1.0, "qty": 1.0,
         "note": "n", "account_id": "{account}", "product_id": "{product}",
         "add_to_stock": false})"},
    {"GET", "/api/expenses/rent/summary", nullptr},
    {"POST", "/api/expenses/rent/pay",
     R"({"amount": 1.0, "account_id": "{account}", "description": "Аренда",
         "next_rent_date": "2026-04-01", "comment": "c"})"},
    {"GET", "/api/expenses/salary/overview", nullptr},
    {"POST", "/api/expenses/salary/pay",
     R"({"employee_id": "{employee}", "amount": 1.0, "account_id": "{account}", "comment": "c"})"},
    {"GET", "/api/expenses/salary/payments", nullptr},
    {"GET", "/api/employees", nullptr},
    {"POST", "/api/employees",
     R"({"name": "Сотрудник", "email": "e@e", "position": "p", "monthly_salary": 1000.0,
         "pay_day": 5})"},
    {"POST", "/api/employees/fines",
     R"({"employee_id": "{employee}", "amount": 100.0, "title": "Штраф"})"},
    {"PATCH", "/api/employees/{employee}",
     R"({"name": "С", "email": "e@e", "position": "p", "monthly_salary": 1000.0, "pay_day": 5})"},
    {"DELETE", "/api/employees/{employee}", nullptr},
    // Data directory, export, import.
    {"GET", "/api/data-dir", nullptr},
    {"PUT", "/api/data-dir", nullptr},
    {"POST", "/api/data/export", nullptr},
    {"POST", "/api/data/import", nullptr},
};

// Path parameters that are not numbers but text.
const std::set<std::string> kTextParams = {"{setting}", "{report}"};

// Reads a digest of the whole database: each table's row count and a checksum of its rows,
// and the schema. Two equal digests mean nothing was written in between.
std::string database_digest(Database& db) {
    std::vector<std::string> tables;
    auto names = db.query("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
    while (names.step()) {
        tables.push_back(names.text(0));
    }
    const auto fnv = [](std::uint64_t h, std::string_view bytes) {
        for (unsigned char c : bytes) {
            h = (h ^ c) * 1099511628211ULL;
        }
        return h;
    };
    std::string out;
    std::uint64_t schema = 1469598103934665603ULL;
    auto sql = db.query("SELECT coalesce(sql, '') FROM sqlite_master ORDER BY name");
    while (sql.step()) {
        schema = fnv(schema, sql.text(0));
    }
    out += "schema:" + std::to_string(schema) + "\n";
    for (const auto& table : tables) {
        // A table without rowid is walked in the order of its key.
        const bool keyed = db.scalar_int(
                                 "SELECT 1 FROM sqlite_master WHERE name = ? AND "
                                 "sql LIKE '%WITHOUT ROWID%'",
                                 table)
                               .has_value();
        auto rows = db.query("SELECT * FROM \"" + table + "\"" + (keyed ? "" : " ORDER BY rowid"));
        std::uint64_t h = 1469598103934665603ULL;
        std::int64_t count = 0;
        while (rows.step()) {
            ++count;
            for (int i = 0; i < rows.column_count(); ++i) {
                const auto v = rows.value(i);
                std::string cell;
                if (std::holds_alternative<std::nullptr_t>(v)) {
                    cell = "N";
                } else if (const auto* n = std::get_if<std::int64_t>(&v)) {
                    cell = "I" + std::to_string(*n);
                } else if (const auto* d = std::get_if<double>(&v)) {
                    cell = "R" + json(*d).dump();
                } else {
                    cell = "T" + std::get<std::string>(v);
                }
                h = fnv(h, cell);
                h = fnv(h, std::string_view("\x1f", 1));
            }
        }
        out += table + ":" + std::to_string(count) + ":" + std::to_string(h) + "\n";
    }
    return out;
}

// Where every value of a body sits: scalars, and lists and objects as wholes (the first
// element of a list stands for all of them).
void collect_values(const json& v, const json::json_pointer& at,
                    std::vector<json::json_pointer>& out) {
    if (!at.empty()) {
        out.push_back(at);
    }
    if (v.is_object()) {
        for (const auto& [key, value] : v.items()) {
            collect_values(value, at / key, out);
        }
    } else if (v.is_array() && !v.empty()) {
        collect_values(v[0], at / 0, out);
    }
}

// Values that can never pass as the type of `v`.
std::vector<json> wrong_values(const json& v) {
    const json object = {{"x", 1}};
    const json list = json::array({1});
    if (v.is_string()) {
        return {5, 1.5, true, object, list};
    }
    if (v.is_boolean()) {
        return {"maybe", 2, 0.5, object, list};
    }
    if (v.is_number_integer()) {
        return {"abc",  "",   "1e3",  "١٢", 1.5, 1e308, std::numeric_limits<std::uint64_t>::max(),
                "0x1F", true, object, list};
    }
    if (v.is_number_float()) {
        return {"abc",  "",    "NaN", "Infinity", "-Infinity", "1e309",
                "0x10", "1,5", true,  object,     list};
    }
    if (v.is_array()) {
        return {object, "abc", 5, json::array({v[0].is_object() ? json("abc") : object})};
    }
    if (v.is_object()) {
        return {"abc", 5, list};
    }
    return {};
}

// Values of the right type that are hostile all the same.
std::vector<json> edge_values(const json& v, bool long_string) {
    if (v.is_string()) {
        std::vector<json> out = {"", std::string("a\0b", 3), "'; DROP TABLE products; --", "%_%",
                                 "\u202e😀\u0301"};
        if (long_string) {
            std::string big;
            for (int i = 0; i < (1 << 19); ++i) {
                big += "я";  // 1 MB of two-byte letters
            }
            out.push_back(big);
        }
        return out;
    }
    if (v.is_number_integer()) {
        return {std::numeric_limits<std::int64_t>::max(), -std::numeric_limits<std::int64_t>::max(),
                0, -1};
    }
    if (v.is_number_float()) {
        return {1e308, -1e308, 0.0, -0.5, 5e-324};
    }
    if (v.is_array()) {
        return {json::array(), json(std::vector<json>(1000, v[0]))};
    }
    return {};
}

// Bodies that are not a JSON object at all, or not JSON.
std::vector<std::pair<std::string, std::string>> malformed_bodies() {
    return {
        {"unfinished object", "{"},
        {"empty body", ""},
        {"missing value", R"({"a":})"},
        {"unfinished list", "[1, 2"},
        {"bare word", "nul"},
        {"trailing garbage", "{} x"},
        {"NaN literal", R"({"amount": NaN})"},
        {"Infinity literal", R"({"amount": Infinity})"},
        {"minus Infinity literal", R"({"amount": -Infinity})"},
        {"number beyond double", R"({"amount": 1e309})"},
        {"negative number beyond double", R"({"amount": -1e309})"},
        {"invalid UTF-8", "{\"name\": \"\xff\xfe\"}"},
        {"overlong UTF-8", "{\"name\": \"\xc0\xaf\"}"},
        {"lone surrogate escape", R"({"name": "\ud800"})"},
        {"raw control character", "{\"name\": \"a\x01z\"}"},
        {"single quotes", "{'name': 'x'}"},
        {"comment", "{/* c */}"},
        {"1 MB of junk", std::string(1 << 20, 'x')},
        {"top-level list", "[]"},
        {"top-level text", R"("text")"},
        {"top-level number", "42"},
        {"null", "null"},
        {"true", "true"},
        {"deep nesting", std::string(100000, '[') + std::string(100000, ']')},
    };
}

std::string shorten(const std::string& text) {
    return text.size() > 160 ? text.substr(0, 160) + "… (" + std::to_string(text.size()) + " bytes)"
                             : text;
}

class HostileInputTest : public test::ServerTest {
protected:
    HostileInputTest() : test::ServerTest(true) {
        // Headers and body leave in two writes; without this each request waits for the
        // server's delayed acknowledgement.
        http().set_tcp_nodelay(true);
        m_probe = open_db();
        auto db = open_db();
        const auto first = [&db](const std::string& sql) {
            const auto id = db.scalar_int(sql);
            if (!id) {
                throw std::runtime_error("fixture row missing: " + sql);
            }
            return *id;
        };
        m_ids["{category}"] = first("SELECT min(id) FROM categories");
        m_ids["{account}"] = first("SELECT min(id) FROM accounts WHERE is_active = 1");
        m_ids["{account2}"] = first(
            "SELECT min(id) FROM accounts WHERE is_active = 1 AND id > (SELECT min(id) "
            "FROM accounts WHERE is_active = 1)");
        m_ids["{product}"] = first(
            "SELECT min(id) FROM products WHERE is_service = 0 AND is_kit = 0 AND stock >= 10");
        m_ids["{client}"] = first("SELECT min(id) FROM clients");
        m_ids["{supplier}"] = first("SELECT min(id) FROM suppliers");
        m_ids["{supply}"] = first("SELECT min(id) FROM supply_orders WHERE status = 'pending'");
        m_ids["{task}"] = first("SELECT min(id) FROM tasks");
        m_ids["{preorder}"] = first("SELECT min(id) FROM preorders");
        m_ids["{employee}"] = first("SELECT min(id) FROM employees");

        // The rows the demo shop lacks, made through the API.
        m_ids["{shift}"] = create("POST", "/api/shifts/open", nullptr, 200)["id"];
        const json sale = create("POST", "/api/sales",
                                 {{"items", {{{"product_id", m_ids["{product}"]}, {"qty", 2}}}},
                                  {"account_id", m_ids["{account}"]}},
                                 201);
        m_ids["{sale}"] = sale["id"];
        m_ids["{sale_item}"] = sale["items"][0]["id"];
        m_ids["{dish}"] =
            create("POST", "/api/menu/dishes",
                   {{"name", "Тестовое блюдо"},
                    {"sale_price", 150},
                    {"ingredients", {{{"product_id", m_ids["{product}"]}, {"grams", 100}}}}},
                   201)["id"];
        m_ids["{order}"] = create("POST", "/api/orders",
                                  {{"items", {{{"product_id", m_ids["{product}"]}, {"qty", 1}}}},
                                   {"account_id", m_ids["{account}"]}},
                                  201)["id"];
        m_ids["{kiosk_account}"] = create(
            "POST", "/api/kiosk-accounts",
            {{"login", "kiosk1"}, {"password", "secret1"}, {"display_name", "Киоск"}}, 200)["id"];
        m_ids["{kit}"] =
            create("POST", "/api/kits",
                   {{"name", "Набор для проверки"},
                    {"sku", "KIT-T"},
                    {"sale_price", 100},
                    {"qty", 1},
                    {"items", {{{"product_id", m_ids["{product}"]}, {"quantity", 1}}}}},
                   201)["id"];
    }

    // A fixture request that must succeed with `status`; its answer.
    json create(const std::string& method, const std::string& path, const json& body, int status) {
        const auto res = send(method, path, body.is_null() ? "" : body.dump());
        if (!res || res->status != status) {
            throw std::runtime_error(
                "fixture request failed: " + method + " " + path + " → " +
                (res ? std::to_string(res->status) + " " + res->body : std::string("no answer")));
        }
        return json::parse(res->body);
    }

    httplib::Result send(const std::string& method, const std::string& path,
                         const std::string& body) {
        httplib::Request req;
        req.method = method;
        req.path = path;
        if (!body.empty() || method != "GET") {
            req.body = body;
            req.set_header("Content-Type", "application/json");
        }
        return http().send(req);
    }

    // The placeholder in the route's path, or "" when it has none.
    static std::string param(const Route& route) {
        const std::string path = route.path;
        const auto open = path.find('{');
        return open == std::string::npos ? "" : path.substr(open, path.find('}') - open + 1);
    }
    static bool has_id(const Route& route) {
        const std::string name = param(route);
        return !name.empty() && !kTextParams.contains(name);
    }
    // The route's path with existing ids; `id_text` replaces the id when given.
    std::string fill(const Route& route, const std::optional<std::string>& id_text = {}) const {
        std::string path = route.path;
        const std::string name = param(route);
        if (name.empty()) {
            return path;
        }
        std::string value;
        if (id_text) {
            value = *id_text;
        } else if (name == "{setting}") {
            value = "hostile_test_key";
        } else if (name == "{report}") {
            value = "goods";
        } else {
            value = std::to_string(m_ids.at(name));
        }
        return path.replace(path.find(name), name.size(), value);
    }

    // A sample with its placeholders turned into the ids of existing rows.
    json sample(const Route& route) const {
        json body = json::parse(route.sample);
        resolve(body);
        return body;
    }
    void resolve(json& v) const {
        if (v.is_string()) {
            const auto it = m_ids.find(v.get<std::string>());
            if (it != m_ids.end()) {
                v = it->second;
            }
        } else if (v.is_structured()) {
            for (auto& child : v) {
                resolve(child);
            }
        }
    }

    std::string digest() {
        auto db = open_db();
        return database_digest(db);
    }
    // Changes whenever another connection has committed anything since the last call.
    std::int64_t data_version() { return m_probe.scalar_int("PRAGMA data_version").value(); }

    void expect_healthy(const std::string& after) {
        const auto res = http().Get("/api/health");
        ASSERT_TRUE(res) << "server gone after " << after;
        EXPECT_EQ(res->status, 200) << "after " << after;
    }

    Database m_probe;
    std::map<std::string, std::int64_t> m_ids;
};

std::string detail_text(const httplib::Result& res) {
    return res ? shorten(res->body) : std::string("no answer");
}

}  // namespace

TEST_F(HostileInputTest, MalformedAndMistypedBodiesAreRefusedWithoutAWrite) {
    const auto malformed = malformed_bodies();
    for (const Route& route : kRoutes) {
        if (!route.sample) {
            continue;
        }
        const std::string path = fill(route);
        SCOPED_TRACE(std::string(route.method) + " " + path);
        const std::string before = digest();

        for (const auto& [what, body] : malformed) {
            const auto res = send(route.method, path, body);
            ASSERT_TRUE(res) << what;
            EXPECT_EQ(res->status, 422) << what << ": " << detail_text(res);
        }
        const json good = sample(route);
        std::vector<json::json_pointer> places;
        collect_values(good, json::json_pointer(), places);
        for (const auto& place : places) {
            for (const json& wrong : wrong_values(good.at(place))) {
                json body = good;
                body[place] = wrong;
                const auto res = send(route.method, path, body.dump());
                ASSERT_TRUE(res) << place.to_string();
                EXPECT_EQ(res->status, 422)
                    << place.to_string() << " = " << wrong.dump() << ": " << detail_text(res);
                if (res->status == 422) {
                    EXPECT_TRUE(json::parse(res->body)["detail"].is_array()) << res->body;
                }
            }
        }
        EXPECT_EQ(digest(), before);
        expect_healthy(path);
    }

    // Reading routes take no body: whatever comes with the request is ignored, never fatal.
    // Each goes on a connection of its own, and only the small ones: the HTTP library does not
    // consume the body of a GET, so on a kept-alive connection its bytes would be read as the
    // next request, and a large one is cut off when the server closes after answering.
    httplib::Client once("127.0.0.1", server().port());
    once.set_keep_alive(false);
    once.set_tcp_nodelay(true);
    once.set_read_timeout(30, 0);
    const std::string before = digest();
    for (const Route& route : kRoutes) {
        if (std::string(route.method) != "GET") {
            continue;
        }
        const std::string path = fill(route);
        for (const auto& [what, body] : malformed) {
            if (body.size() > 1024) {
                continue;
            }
            httplib::Request req;
            req.method = "GET";
            req.path = path;
            req.body = body;
            req.set_header("Content-Type", "application/json");
            const auto res = once.send(req);
            ASSERT_TRUE(res) << path << " " << what;
            EXPECT_LT(res->status, 500) << path << " " << what << ": " << detail_text(res);
        }
    }
    EXPECT_EQ(digest(), before);
    expect_healthy("reading routes with bodies");
}

TEST_F(HostileInputTest, PathIdsThatAreNotWholeNumbersAreRefusedWithoutAWrite) {
    // Text a client might put where a number belongs, as it appears in the request line.
    const std::vector<std::string> not_numbers = {
        "abc", "1.5", "1e3", "0x1F", "99999999999999999999", "%FF", "%D0%B9", "%20", "", "١"};
    // Whole numbers that name no row.
    const std::vector<std::string> no_rows = {"0", "-1", "-0", "9223372036854775807"};
    for (const Route& route : kRoutes) {
        if (!has_id(route)) {
            continue;
        }
        const std::string body = route.sample ? sample(route).dump() : "";
        SCOPED_TRACE(std::string(route.method) + " " + route.path);
        const std::string before = digest();
        for (const auto& id : not_numbers) {
            const auto res = send(route.method, fill(route, id), body);
            ASSERT_TRUE(res) << id;
            EXPECT_EQ(res->status, 422) << "id " << id << ": " << detail_text(res);
        }
        // An escaped percent sign is decoded once, to "%3x", which is not a number either: the
        // path must not be decoded a second time into the id of an existing row.
        const std::string existing = std::to_string(m_ids.at(param(route)));
        const std::string escaped = "%253" + existing.substr(0, 1) + existing.substr(1);
        const auto twice = send(route.method, fill(route, escaped), body);
        ASSERT_TRUE(twice);
        EXPECT_EQ(twice->status, 422) << "id " << escaped << ": " << detail_text(twice);

        for (const auto& id : no_rows) {
            const auto res = send(route.method, fill(route, id), body);
            ASSERT_TRUE(res) << id;
            EXPECT_LT(res->status, 500) << "id " << id << ": " << detail_text(res);
            EXPECT_NE(res->status, 422) << "id " << id << " is a whole number";
        }
        EXPECT_EQ(digest(), before);
        expect_healthy(route.path);
    }
}

TEST_F(HostileInputTest, ExtremeButWellFormedValuesNeverBreakTheServer) {
    int requests = 0;
    for (const Route& route : kRoutes) {
        if (!route.sample) {
            continue;
        }
        const std::string path = fill(route);
        SCOPED_TRACE(std::string(route.method) + " " + path);
        const json good = sample(route);
        std::vector<json> bodies;
        json unknown = good;
        unknown["unknown_field"] = {{"nested", json::array({1, "x", nullptr})}};
        unknown["__proto__"] = {{"polluted", true}};
        bodies.push_back(unknown);
        std::vector<json::json_pointer> places;
        collect_values(good, json::json_pointer(), places);
        bool long_string = true;
        for (const auto& place : places) {
            const json& value = good.at(place);
            for (const json& edge : edge_values(value, long_string && value.is_string())) {
                json body = good;
                body[place] = edge;
                bodies.push_back(std::move(body));
            }
            long_string = long_string && !value.is_string();
        }
        for (const json& body : bodies) {
            const std::string text = body.dump();
            const std::int64_t version = data_version();
            const auto res = send(route.method, path, text);
            ++requests;
            ASSERT_TRUE(res) << shorten(text);
            EXPECT_LT(res->status, 500) << shorten(text) << ": " << detail_text(res);
            if (res->status >= 400) {
                // A refused request has written nothing.
                EXPECT_EQ(data_version(), version)
                    << res->status << " " << detail_text(res) << " for " << shorten(text);
            }
        }
        expect_healthy(path);
    }
    EXPECT_GT(requests, 0);

    // Whatever was accepted, every reading route still answers.
    for (const Route& route : kRoutes) {
        if (std::string(route.method) != "GET") {
            continue;
        }
        std::string path = fill(route);
        if (path == "/api/expenses/salary/payments") {
            path += "?employee_id=" + std::to_string(m_ids.at("{employee}"));
        }
        const auto res = http().Get(path);
        ASSERT_TRUE(res) << path;
        if (has_id(route)) {
            EXPECT_TRUE(res->status == 200 || res->status == 404) << path << ": " << res->status;
        } else {
            EXPECT_EQ(res->status, 200) << path << ": " << detail_text(res);
        }
    }
    for (const char* report :
         {"company", "finance_articles", "finance_order_profit", "finance_sales_profit",
          "finance_payments", "finance_returns", "goods", "services", "staff", "orders", "clients",
          "warehouse", "kiz"}) {
        const auto res = http().Get(std::string("/api/reports/") + report);
        ASSERT_TRUE(res) << report;
        EXPECT_EQ(res->status, 200) << report << ": " << detail_text(res);
    }
    for (const char* period : {"day", "week", "month", "year", "interval"}) {
        const auto res = http().Get(std::string("/api/stats/dashboard?period=") + period);
        ASSERT_TRUE(res) << period;
        EXPECT_EQ(res->status, 200) << period << ": " << detail_text(res);
    }
}

TEST_F(HostileInputTest, QueryParametersAreCheckedBeforeAnythingRuns) {
    const std::string category = std::to_string(m_ids.at("{category}"));
    struct Case {
        std::string method;
        std::string path;
        std::set<int> statuses;
    };
    const std::vector<Case> cases = {
        {"GET", "/api/products?stock_mode=zzz", {400}},
        {"GET", "/api/products?category_id=abc", {422}},
        {"GET", "/api/products?services_only=maybe", {422}},
        {"GET", "/api/products?q=%FF%FE%C0", {200}},
        {"GET", "/api/products?q=%25_%25", {200}},
        {"GET", "/api/clients?q=%ED%A0%80", {200}},
        {"GET", "/api/suppliers?q=%FF", {200}},
        {"GET", "/api/operations?limit=abc", {422}},
        {"GET", "/api/operations?limit=1e309", {422}},
        {"GET", "/api/operations?limit=-5", {200}},
        {"GET", "/api/operations?q=%FF", {200}},
        {"GET", "/api/sales?limit=99999999999999999999", {422}},
        {"GET", "/api/sales?limit=1.5", {422}},
        {"GET", "/api/sales?limit=-1", {200}},
        {"GET", "/api/shifts?limit=0", {422}},
        {"GET", "/api/shifts?limit=501", {422}},
        {"GET", "/api/shifts?limit=NaN", {422}},
        {"GET", "/api/stats/dashboard?period=zzz", {400}},
        {"GET", "/api/stats/dashboard?period=interval&date_from=%FF&date_to=abc", {200, 400}},
        {"GET", "/api/expenses/salary/payments", {422}},
        {"GET", "/api/expenses/salary/payments?employee_id=abc", {422}},
        {"GET", "/api/expenses/salary/payments?employee_id=-1", {400}},
        {"GET", "/api/tasks?active=maybe", {422}},
        {"GET", "/api/supplies?status=%FF", {200, 400}},
        {"GET", "/api/orders?status=%FF", {200, 400}},
        {"GET", "/api/expenses?category=%FF", {200}},
        {"GET", "/api/reports/%FF", {400}},
        {"GET", "/api/reports/" + std::string(1000, 'a'), {400}},
        {"GET", "/api/reports/goods?date_from=abc&date_to=%FF", {200, 400}},
        {"GET", "/api/products/1?x=" + std::string(9000, 'a'), {414}},
        {"PUT", "/api/settings/x", {422}},
        {"PUT", "/api/data-dir", {422}},
        {"POST", "/api/data/export", {422}},
        {"POST", "/api/data/import", {422}},
        {"POST", "/api/data/import?path=%2Fno%2Fsuch%2Ffile.sqlite3", {400}},
        {"POST", "/api/data/import?path=", {400}},
        {"POST", "/api/categories/" + category + "/reorder?direction=sideways", {400}},
    };
    const std::string before = digest();
    for (const auto& c : cases) {
        const auto res = send(c.method, c.path, "");
        ASSERT_TRUE(res) << shorten(c.path);
        EXPECT_TRUE(c.statuses.contains(res->status)) << c.method << " " << shorten(c.path) << " → "
                                                      << res->status << " " << detail_text(res);
    }
    EXPECT_EQ(digest(), before);
    expect_healthy("query cases");
}

namespace {

// Every file below `root`, as paths relative to it.
std::set<std::string> listing(const fs::path& root) {
    std::set<std::string> out;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        out.insert(fs::relative(entry.path(), root).string());
    }
    return out;
}

// A query value with everything but letters, digits and "/-._~" percent-escaped.
std::string query_escape(const std::string& text) {
    static const char* const hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || std::strchr("/-._~", c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

json client_sqlite(json statements) {
    return {{"format", "client_sqlite"},
            {"payload", {{"schema", "vendello"}, {"statements", std::move(statements)}}}};
}

// An export that would make a complete, importable database on its own.
json importable_statements() {
    return json::array({
        {{"sql",
          "CREATE TABLE settings (key TEXT PRIMARY KEY, value TEXT NOT NULL);\n"
          "CREATE TABLE categories (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL);\n"
          "CREATE TABLE accounts (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL, "
          "kind TEXT NOT NULL, balance REAL NOT NULL DEFAULT 0);\n"
          "CREATE TABLE sales (id INTEGER PRIMARY KEY AUTOINCREMENT, total REAL);\n"
          "CREATE TABLE products (id INTEGER PRIMARY KEY AUTOINCREMENT, sku TEXT NOT NULL, "
          "name TEXT NOT NULL, sale_price REAL NOT NULL DEFAULT 0);"}},
        {{"sql", "INSERT INTO settings (key, value) VALUES ('marker', 'import')"}},
        // Written by this program's version: nothing to bring up to date after the import.
        {{"sql", "PRAGMA user_version = " + std::to_string(backend::kSchemaVersion)}},
    });
}

class HostileImportTest : public HostileInputTest {
protected:
    HostileImportTest() {
        fs::create_directories(tmp_dir());
        fs::create_directories(elsewhere());
        if (const char* previous = std::getenv("TMPDIR")) {
            m_previous_tmpdir = previous;
        }
        setenv("TMPDIR", tmp_dir().c_str(), 1);
    }
    ~HostileImportTest() override {
        if (m_previous_tmpdir) {
            setenv("TMPDIR", m_previous_tmpdir->c_str(), 1);
        } else {
            unsetenv("TMPDIR");
        }
    }
    fs::path tmp_dir() const { return dir() / "tmp"; }
    // Where the statements try to put files.
    fs::path elsewhere() const { return dir() / "elsewhere"; }

private:
    std::optional<std::string> m_previous_tmpdir;
};

}  // namespace

TEST_F(HostileImportTest, ExportStatementsCannotReachOutsideTheirTemporaryDatabase) {
    const std::string target = (elsewhere() / "stolen.sqlite3").string();
    // SQLite itself refuses functions in views of an untrusted schema before the authorizer
    // is asked; either refusal will do.
    const std::string unsafe = "unsafe use of load_extension()";
    struct Case {
        std::string name;
        json statement;
        std::string refusal = "Некорректный JSON-экспорт: недопустимая инструкция";
    };
    const std::vector<Case> cases = {
        {"attach in mixed case with a URI name",
         {{"sql", "aTtAcH DATABASE 'file:" + target + "?mode=rwc' AS other"}}},
        {"vacuum of the main schema into a file", {{"sql", "VACUUM main INTO '" + target + "'"}}},
        {"load_extension from a view",
         {{"sql",
           "CREATE VIEW v AS SELECT load_extension('" + target + "') AS x; SELECT * FROM v;"}},
         unsafe},
        {"load_extension in a check constraint",
         {{"sql", "CREATE TABLE t (x CHECK (load_extension(x) IS NULL)); INSERT INTO t VALUES ('" +
                      target + "');"}}},
        {"temp_store_directory in mixed case",
         {{"sql", "PRAGMA Temp_Store_Directory = '" + elsewhere().string() + "'"}}},
        {"data_store_directory",
         {{"sql", "PRAGMA data_store_directory = '" + elsewhere().string() + "'"}}},
        {"schema-qualified journal_mode", {{"sql", "PRAGMA main.journal_mode = PERSIST"}}},
        {"pragma in a script",
         {{"sql", "CREATE TABLE q (x); PRAGMA temp_store_directory = '" + elsewhere().string() +
                      "'; CREATE TABLE r (x);"}}},
    };
    const fs::path working_dir = db_file().parent_path();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        json statements = importable_statements();
        statements.push_back(c.statement);
        const fs::path file = dir() / "hostile.json";
        std::ofstream(file, std::ios::binary) << client_sqlite(statements).dump(2);

        const std::string before = digest();
        const auto files_before = listing(working_dir);
        const auto res = send("POST", "/api/data/import?path=" + query_escape(file.string()), "");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 400) << detail_text(res);
        const json body = json::parse(res->body, nullptr, false);
        ASSERT_TRUE(body.is_object() && body["detail"].is_string()) << res->body;
        EXPECT_TRUE(body["detail"].get<std::string>().starts_with(c.refusal)) << res->body;

        EXPECT_EQ(digest(), before);
        EXPECT_EQ(listing(working_dir), files_before);
        EXPECT_TRUE(listing(elsewhere()).empty());
        EXPECT_TRUE(listing(tmp_dir()).empty());
        expect_healthy(c.name);
    }

    // The same export without the hostile statement is accepted, so the refusals above were
    // the statements' doing.
    const fs::path file = dir() / "plain.json";
    std::ofstream(file, std::ios::binary) << client_sqlite(importable_statements()).dump(2);
    const auto res = send("POST", "/api/data/import?path=" + query_escape(file.string()), "");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200) << detail_text(res);
    EXPECT_EQ(open_db().scalar_text("SELECT value FROM settings WHERE key = 'marker'"), "import");
}
