// Catalog, settings and kit routes over a real server: status codes, error patterns, messages.
#include <gtest/gtest.h>

#include "backend/test_support.h"

using namespace vendello;
using json = nlohmann::json;

namespace {

class CatalogRoutesTest : public test::ServerTest {
protected:
    httplib::Result post(const std::string& path, const json& body) {
        return http().Post(path, body.dump(), "application/json");
    }
    httplib::Result patch(const std::string& path, const json& body) {
        return http().Patch(path, body.dump(), "application/json");
    }
    json create_product(const json& body) {
        auto res = post("/api/products", body);
        EXPECT_EQ(res->status, 201) << res->body;
        return body_json(res);
    }
};

TEST_F(CatalogRoutesTest, ProductLifecycle) {
    const json created = create_product({{"sku", "M-1"}, {"name", "МОЛОКО"}, {"sale_price", 80}});
    EXPECT_EQ(created["name"], "МОЛОКО");
    EXPECT_EQ(created["unit"], "шт");
    EXPECT_TRUE(created["category"].is_null());
    EXPECT_EQ(created["is_active"], true);
    const std::string path = "/api/products/" + std::to_string(created["id"].get<int>());

    auto found = http().Get("/api/products", httplib::Params{{"q", "молоко"}}, {});
    ASSERT_EQ(found->status, 200);
    ASSERT_EQ(body_json(found).size(), 1u);

    auto changed = patch(path, {{"sale_price", 90}, {"barcode", nullptr}});
    ASSERT_EQ(changed->status, 200);
    EXPECT_EQ(body_json(changed)["sale_price"], 90);

    auto stock = post(path + "/stock", {{"delta", 2}});
    ASSERT_EQ(stock->status, 200);
    EXPECT_EQ(body_json(stock)["stock"], 2);

    auto removed = http().Delete(path);
    ASSERT_EQ(removed->status, 200);
    EXPECT_EQ(body_json(removed), json({{"ok", true}}));
    // A retired product can still be read but no longer changed.
    EXPECT_EQ(http().Get(path)->status, 200);
    auto gone = patch(path, {{"sale_price", 1}});
    EXPECT_EQ(gone->status, 404);
    EXPECT_EQ(body_json(gone)["detail"], "Товар не найден");
}

// The whole list is written row by row and sent in pieces; an empty one, a longer one after
// changes and a filtered one must each come whole and in name order.
TEST_F(CatalogRoutesTest, WholeListFollowsTheCatalog) {
    auto empty = http().Get("/api/products");
    ASSERT_EQ(empty->status, 200);
    EXPECT_EQ(empty->body, "[]");

    create_product({{"sku", "B-1"}, {"name", "Батон"}});
    create_product({{"sku", "A-1"}, {"name", "Апельсин"}, {"barcode", "4600000000017"}});
    const auto names = [](const json& list) {
        std::vector<std::string> out;
        for (const auto& product : list) {
            out.push_back(product["name"]);
        }
        return out;
    };
    auto first = http().Get("/api/products");
    ASSERT_EQ(first->status, 200);
    EXPECT_EQ(names(body_json(first)), (std::vector<std::string>{"Апельсин", "Батон"}));

    create_product({{"sku", "V-1"}, {"name", std::string(180, 'W') + " длинное имя"}});
    create_product({{"sku", "C-1"}, {"name", "Вафли"}});
    auto second = http().Get("/api/products");
    ASSERT_EQ(second->status, 200);
    const json list = body_json(second);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0]["name"], std::string(180, 'W') + " длинное имя");
    EXPECT_EQ(names(list)[1], "Апельсин");
    EXPECT_EQ(list[1]["barcode"], "4600000000017");
    EXPECT_EQ(list[1]["category"], nullptr);

    auto filtered = http().Get("/api/products", httplib::Params{{"q", "ваф"}}, {});
    ASSERT_EQ(filtered->status, 200);
    EXPECT_EQ(names(body_json(filtered)), (std::vector<std::string>{"Вафли"}));
}

TEST_F(CatalogRoutesTest, ErrorsAndNotFound) {
    const auto expect_not_found = [](const httplib::Result& res) {
        EXPECT_EQ(res->status, 404);
        EXPECT_EQ(body_json(res)["detail"], "Товар не найден");
    };
    expect_not_found(http().Get("/api/products/999"));
    expect_not_found(http().Delete("/api/products/999"));
    expect_not_found(post("/api/products/999/stock", {{"delta", 1}}));
    EXPECT_EQ(http().Get("/api/products/abc")->status, 422);
    // A required field is checked by the request layer.
    EXPECT_EQ(post("/api/products", {{"name", "Без артикула"}})->status, 422);

    auto no_account =
        post("/api/products",
             {{"sku", "X"}, {"name", "Дорогое"}, {"purchase_price", 100}, {"stock", 10}});
    EXPECT_EQ(no_account->status, 400);
    EXPECT_EQ(body_json(no_account)["detail"], "Выберите счёт для списания себестоимости");

    const json p = create_product({{"sku", "N"}, {"name", "Гвоздь"}});
    const std::string path = "/api/products/" + std::to_string(p["id"].get<int>());
    // A cleared price is refused as a rule (400), not a database failure (500).
    auto null_price = patch(path, {{"sale_price", nullptr}});
    EXPECT_EQ(null_price->status, 400);
    EXPECT_EQ(body_json(null_price)["detail"], "Укажите цену продажи");
    auto too_much = post(path + "/stock", {{"delta", -1}});
    EXPECT_EQ(too_much->status, 400);
    EXPECT_EQ(body_json(too_much)["detail"], "Нельзя списать больше остатка (0 шт)");

    auto move = post("/api/products/move-category", {{"product_ids", {0, -1}}});
    EXPECT_EQ(move->status, 400);
    EXPECT_EQ(body_json(move)["detail"], "Выберите товары для переноса");
    auto moved =
        post("/api/products/move-category", {{"product_ids", {p["id"]}}, {"category_id", nullptr}});
    ASSERT_EQ(moved->status, 200);
    EXPECT_EQ(body_json(moved), json({{"moved", 1}}));
}

TEST_F(CatalogRoutesTest, StockModeIsCheckedBeforeTheService) {
    open_db().run(
        "INSERT INTO products (sku, name, stock) VALUES ('L', 'Мало', 4.5), ('E', 'Пять', 5), "
        "('S', 'Шесть', 6), ('Z', 'Ноль', 0)");
    auto low = http().Get("/api/products", httplib::Params{{"stock_mode", "low"}}, {});
    ASSERT_EQ(low->status, 200);
    const json listed = body_json(low);
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0]["name"], "Мало");
    EXPECT_EQ(listed[0]["stock"], 4.5);
    EXPECT_EQ(listed[1]["name"], "Пять");
    auto bad = http().Get("/api/products", httplib::Params{{"stock_mode", "few"}}, {});
    EXPECT_EQ(bad->status, 400);
    EXPECT_EQ(body_json(bad)["detail"], "Некорректный stock_mode");
    auto stats = http().Get("/api/warehouse/stats");
    ASSERT_EQ(stats->status, 200);
    EXPECT_EQ(body_json(stats)["products_count"], 4);
    // The same two that the list's filter gives: five units left is running low.
    EXPECT_EQ(body_json(stats)["low_stock"], 2);
}

TEST_F(CatalogRoutesTest, Categories) {
    auto created = post("/api/categories", {{"name", "Напитки"}});
    ASSERT_EQ(created->status, 201);
    const json category = body_json(created);
    EXPECT_EQ(category["product_count"], 0);
    const std::string path = "/api/categories/" + std::to_string(category["id"].get<int>());

    auto duplicate = post("/api/categories", {{"name", "Напитки"}});
    EXPECT_EQ(duplicate->status, 400);
    EXPECT_EQ(body_json(duplicate)["detail"], "UNIQUE constraint failed: categories.name");

    auto renamed = patch(path, {{"name", "Соки"}, {"parent_id", nullptr}});
    ASSERT_EQ(renamed->status, 200);
    EXPECT_EQ(body_json(renamed)["name"], "Соки");

    auto first_up = http().Post(path + "/reorder?direction=up");
    ASSERT_EQ(first_up->status, 200);
    EXPECT_EQ(body_json(first_up), json({{"ok", true}}));
    auto sideways = http().Post(path + "/reorder?direction=sideways");
    EXPECT_EQ(sideways->status, 400);
    EXPECT_EQ(body_json(sideways)["detail"], "direction must be up or down");
    auto missing = http().Post("/api/categories/999/reorder");
    EXPECT_EQ(missing->status, 400);
    EXPECT_EQ(body_json(missing)["detail"], "Категория не найдена");

    ASSERT_EQ(http().Delete(path)->status, 200);
    EXPECT_EQ(body_json(http().Get("/api/categories")), json::array());
}

TEST_F(CatalogRoutesTest, SettingsNeedAValue) {
    auto missing = http().Put("/api/settings/dark_theme");
    EXPECT_EQ(missing->status, 422);
    auto stored = http().Put("/api/settings/dark_theme?value=1");
    ASSERT_EQ(stored->status, 200);
    EXPECT_EQ(body_json(stored), json({{"key", "dark_theme"}, {"value", "1"}}));
    auto list = body_json(http().Get("/api/settings"));
    bool seen = false;
    for (const auto& row : list) {
        seen = seen || (row["key"] == "dark_theme" && row["value"] == "1");
    }
    EXPECT_TRUE(seen);
}

TEST_F(CatalogRoutesTest, KitsAndInventory) {
    const json a = create_product({{"sku", "A"}, {"name", "Деталь"}});
    ASSERT_EQ(post("/api/products/" + std::to_string(a["id"].get<int>()) + "/stock", {{"delta", 4}})
                  ->status,
              200);

    const json body = {{"name", "Набор"},
                       {"sku", "KIT-1"},
                       {"qty", 2},
                       {"items", {{{"product_id", a["id"]}, {"quantity", 2}}}}};
    auto created = post("/api/kits", body);
    ASSERT_EQ(created->status, 201) << created->body;
    const json kit = body_json(created);
    EXPECT_EQ(kit["is_kit"], true);
    EXPECT_EQ(kit["items"][0]["product_name"], "Деталь");
    const std::string path = "/api/kits/" + std::to_string(kit["id"].get<int>());
    EXPECT_EQ(http().Get(path)->status, 200);

    json zero = body;
    zero["qty"] = 0;
    EXPECT_EQ(post("/api/kits", zero)->status, 422);
    json zero_item = body;
    zero_item["items"][0]["quantity"] = 0;
    EXPECT_EQ(post("/api/kits", zero_item)->status, 422);
    auto again = post("/api/kits", body);
    EXPECT_EQ(again->status, 400);
    EXPECT_EQ(body_json(again)["detail"], "Артикул «KIT-1» уже используется");

    auto not_kit = http().Get("/api/kits/" + std::to_string(a["id"].get<int>()));
    EXPECT_EQ(not_kit->status, 404);
    EXPECT_EQ(body_json(not_kit)["detail"], "Комплект не найден");
    EXPECT_EQ(patch("/api/kits/999", {{"name", "X"}})->status, 404);

    auto renamed = patch(path, {{"name", "Большой набор"}});
    ASSERT_EQ(renamed->status, 200);
    EXPECT_EQ(body_json(renamed)["name"], "Большой набор");

    auto empty = post("/api/inventory/apply", {{"lines", json::array()}});
    EXPECT_EQ(empty->status, 400);
    EXPECT_EQ(body_json(empty)["detail"], "Нет позиций для применения");
    auto counted = post("/api/inventory/apply",
                        {{"lines", {{{"product_id", kit["id"]}, {"counted_qty", 1}}}}});
    ASSERT_EQ(counted->status, 200);
    EXPECT_EQ(body_json(counted)["adjusted"], 1);
}

// A refused file answers 400 with every refused row; a good one answers the counts. The path
// is not taken for a product id.
TEST_F(CatalogRoutesTest, ProductImport) {
    const json good = {{"name", "Чай"},        {"sku", "T-1"},
                       {"barcode", " 46001 "}, {"category_path", "Напитки / Чай"},
                       {"purchase_price", 0},  {"sale_price", "120"},
                       {"stock", 3},           {"unit", "уп"}};
    auto refused = post(
        "/api/products/import",
        {{"rows", {good, {{"name", "Без артикула"}, {"sku", ""}}, good}}, {"existing", "update"}});
    ASSERT_EQ(refused->status, 400) << refused->body;
    EXPECT_EQ(body_json(refused),
              json({{"detail",
                     {{{"row", 2}, {"message", "Укажите артикул"}},
                      {{"row", 3}, {"message", "Артикул «T-1» уже есть в строке 1"}}}}}));
    EXPECT_EQ(body_json(http().Get("/api/products")), json::array());

    struct Bad {
        json body;
        int status;
    };
    for (const Bad& bad :
         {Bad{{{"rows", {good}}, {"existing", "replace"}}, 400}, Bad{{{"rows", {good}}}, 422},
          Bad{{{"existing", "skip"}}, 422},
          Bad{{{"rows", {{{"name", "Без артикула"}}}}, {"existing", "skip"}}, 422},
          Bad{{{"rows", {{{"name", "Х"}, {"sku", "Х"}, {"stock", "много"}}}}, {"existing", "skip"}},
              422}}) {
        auto res = post("/api/products/import", bad.body);
        EXPECT_EQ(res->status, bad.status) << bad.body.dump();
    }
    EXPECT_EQ(body_json(post("/api/products/import", {{"rows", {good}}, {"existing", "replace"}})),
              json({{"detail", "Некорректный existing"}}));

    auto checked = post("/api/products/import",
                        {{"rows", {good}}, {"existing", "skip"}, {"check_only", true}});
    EXPECT_EQ(body_json(checked),
              json({{"created", 1}, {"updated", 0}, {"skipped", 0}, {"categories_created", 2}}));
    EXPECT_EQ(body_json(http().Get("/api/products")), json::array());

    auto done = post("/api/products/import", {{"rows", {good}}, {"existing", "skip"}});
    ASSERT_EQ(done->status, 200) << done->body;
    EXPECT_EQ(body_json(done),
              json({{"created", 1}, {"updated", 0}, {"skipped", 0}, {"categories_created", 2}}));
    const json listed = body_json(http().Get("/api/products"));
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0]["category"], "Чай");
    EXPECT_EQ(listed[0]["barcode"], "46001");
    EXPECT_EQ(listed[0]["sale_price"], 120);
    EXPECT_EQ(listed[0]["unit"], "уп");

    auto again = post("/api/products/import", {{"rows", {good}}, {"existing", "skip"}});
    EXPECT_EQ(body_json(again),
              json({{"created", 0}, {"updated", 0}, {"skipped", 1}, {"categories_created", 0}}));
}

}  // namespace

// A name past its limit is refused with a Russian detail on any route, the client route whose
// other failures are internal included; a file booking stock worth more than any sum is refused
// by its worth, not by an overflowed "Нужно 0 ₽".
TEST_F(CatalogRoutesTest, LongNamesAndOverflowingStockValueAreRefused) {
    const std::string long_name(5000, 'x');
    const std::pair<std::string, json> posts[] = {
        {"/api/products", {{"sku", "L-1"}, {"name", long_name}}},
        {"/api/categories", {{"name", long_name}}},
        {"/api/clients", {{"name", long_name}}},
    };
    for (const auto& [path, body] : posts) {
        const auto res = post(path, body);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 400) << path;
        EXPECT_EQ(body_json(res)["detail"], "name: не длиннее 200 символов") << path;
    }
    EXPECT_EQ(body_json(http().Get("/api/products")), json::array());

    const auto rich = post("/api/accounts", {{"name", "Сейф"}, {"balance", 1e12}});
    ASSERT_EQ(rich->status, 201);
    const json row = {{"name", "Золото"},
                      {"sku", "AU-1"},
                      {"purchase_price", 1e12},
                      {"sale_price", 1e12},
                      {"stock", 1e9}};
    const auto res =
        post("/api/products/import",
             {{"rows", {row}}, {"existing", "skip"}, {"account_id", body_json(rich)["id"]}});
    EXPECT_EQ(res->status, 400);
    EXPECT_EQ(body_json(res)["detail"],
              "Стоимость закупки: не больше 1 000 000 000 000 ₽");
    EXPECT_EQ(body_json(http().Get("/api/products")), json::array());
}

// The warehouse and the till list names in the order of the Russian alphabet, "Ё" with "Е".
TEST_F(CatalogRoutesTest, ProductsAndClientsAreListedInRussianOrder) {
    const char* const names[] = {"Ёлочная гирлянда", "Батарейки", "елка", "Ель", "apple"};
    int n = 0;
    for (const char* name : names) {
        create_product({{"sku", "R-" + std::to_string(++n)}, {"name", name}});
        ASSERT_EQ(post("/api/clients", {{"name", name}})->status, 201);
    }
    const std::vector<std::string> expected = {"apple", "Батарейки", "елка", "Ёлочная гирлянда",
                                               "Ель"};
    for (const char* path : {"/api/products", "/api/clients"}) {
        std::vector<std::string> listed;
        for (const auto& row : body_json(http().Get(path))) {
            listed.push_back(row["name"]);
        }
        EXPECT_EQ(listed, expected) << path;
    }
}
