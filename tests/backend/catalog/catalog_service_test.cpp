// The catalog through the service: products and their money side, search, stock changes,
// moving, warehouse totals, the category tree and the settings store.
#include <gtest/gtest.h>

#include "backend/catalog/catalog_service.h"
#include "backend/config/settings_service.h"
#include "backend/db/service_helpers.h"
#include "backend/test_support.h"

using namespace vendello;
using namespace vendello::backend;

namespace {

class CatalogServiceTest : public test::ServiceTest {
protected:
    CatalogService& catalog() { return service().catalog(); }
    Database& db() { return service().core().db(); }

    std::int64_t add_account(const std::string& name, double balance, bool active = true) {
        db().run("INSERT INTO accounts (name, kind, balance, is_active) VALUES (?, 'cash', ?, ?)",
                 name, balance, active ? 1 : 0);
        return db().last_insert_id();
    }
    double balance(std::int64_t account_id) {
        return *db().scalar_real("SELECT balance FROM accounts WHERE id = ?", account_id);
    }
    std::int64_t count(const std::string& table) {
        return *db().scalar_int("SELECT COUNT(*) FROM " + table);
    }
    // A product that costs nothing to bring in, so no account is needed.
    ProductOut add_product(const std::string& sku, const std::string& name, double stock = 0,
                           std::optional<std::int64_t> category_id = std::nullopt,
                           bool is_service = false) {
        ProductCreate in;
        in.sku = sku;
        in.name = name;
        in.stock = stock;
        in.sale_price = 10;
        in.category_id = category_id;
        in.is_service = is_service;
        return catalog().create_product(in);
    }
    std::int64_t add_category(const std::string& name,
                              std::optional<std::int64_t> parent_id = std::nullopt) {
        CategoryCreate in;
        in.name = name;
        in.parent_id = parent_id;
        return catalog().create_category(in).id;
    }
    std::vector<std::string> names(const std::vector<ProductOut>& products) {
        std::vector<std::string> out;
        for (const auto& p : products) {
            out.push_back(p.name);
        }
        return out;
    }
    std::vector<std::string> search(const std::string& q, StockMode mode = StockMode::all) {
        return names(catalog().list_products(q, std::nullopt, std::nullopt, mode));
    }
};

template <class F>
std::string rule_message(F&& f) {
    try {
        f();
    } catch (const RuleError& e) {
        return e.what();
    }
    return "(no RuleError)";
}

TEST(CatalogTextTest, MoneyAndQuantityForms) {
    EXPECT_EQ(money_plain(2.5), "2 ₽");
    EXPECT_EQ(money_plain(3.5), "4 ₽");
    EXPECT_EQ(money_plain(1234567.4), "1 234 567 ₽");
    EXPECT_EQ(money_plain(-500), "500 ₽");
    EXPECT_EQ(number_short(3), "3");
    EXPECT_EQ(number_short(2.5), "2.5");
    EXPECT_EQ(number_short(2.995), "2.995");
}

TEST_F(CatalogServiceTest, InitialStockIsPaidFromAnAccountWithinTolerance) {
    ProductCreate in;
    in.sku = "MLK-1";
    in.name = "Молоко";
    in.purchase_price = 100;
    in.stock = 10;
    EXPECT_EQ(rule_message([&] { catalog().create_product(in); }),
              "Выберите счёт для списания себестоимости");

    const auto poor = add_account("Касса", 999.99);
    in.account_id = poor;
    EXPECT_EQ(rule_message([&] { catalog().create_product(in); }),
              "Недостаточно средств на «Касса». Нужно 1 000 ₽, "
              "доступно "
              "1 "
              "000 "
              "₽");
    EXPECT_EQ(count("products"), 0);
    EXPECT_DOUBLE_EQ(balance(poor), 999.99);

    const auto enough = add_account("Банк", 999.995);
    in.account_id = enough;
    const ProductOut out = catalog().create_product(in);
    EXPECT_DOUBLE_EQ(out.stock, 10);
    EXPECT_NEAR(balance(enough), -0.005, 1e-9);

    auto op =
        db().query("SELECT account_id, kind, title, detail, amount, created_at FROM operations");
    ASSERT_TRUE(op.step());
    EXPECT_EQ(op.int64(0), enough);
    EXPECT_EQ(op.text(1), "expense");
    EXPECT_EQ(op.text(2), "Закупка товара");
    EXPECT_EQ(op.text(3), "Молоко · MLK-1 · 10 шт × 100 ₽");
    EXPECT_DOUBLE_EQ(op.real(4), 1000);
    EXPECT_EQ(op.text(5), "2026-03-15 12:00:00");
    EXPECT_FALSE(op.step());
}

TEST_F(CatalogServiceTest, ServiceStartsWithoutStockAndNeedsNoAccount) {
    ProductCreate in;
    in.sku = "SRV";
    in.name = "  Ремонт  ";
    in.purchase_price = 100;
    in.stock = 5;
    in.is_service = true;
    in.unit = "  ";
    in.barcode = "   ";
    const ProductOut out = catalog().create_product(in);
    EXPECT_EQ(out.name, "Ремонт");
    EXPECT_DOUBLE_EQ(out.stock, 0);
    EXPECT_TRUE(out.is_service);
    EXPECT_FALSE(out.is_kit);
    EXPECT_TRUE(out.is_active);
    EXPECT_EQ(out.unit, "шт");
    EXPECT_FALSE(out.barcode.has_value());
    EXPECT_EQ(count("operations"), 0);
}

TEST_F(CatalogServiceTest, CreateRefusalsWriteNothing) {
    const auto retired_account = add_account("Старый", 1e6, false);
    struct Case {
        std::function<void(ProductCreate&)> change;
        std::string message;
    };
    const std::vector<Case> cases = {
        {[](ProductCreate& p) { p.name = "  "; }, "Укажите название товара"},
        {[](ProductCreate& p) { p.sku = " "; }, "Укажите артикул"},
        {[](ProductCreate& p) { p.purchase_price = -1; }, "Цены не могут быть отрицательными"},
        {[](ProductCreate& p) { p.sale_price = -0.01; }, "Цены не могут быть отрицательными"},
        {[](ProductCreate& p) { p.stock = -1; }, "Остаток не может быть отрицательным"},
        {[](ProductCreate& p) { p.category_id = 42; }, "Категория не найдена"},
        {[&](ProductCreate& p) {
             p.purchase_price = 10;
             p.stock = 1;
             p.account_id = retired_account;
         },
         "Счёт не найден"},
    };
    for (const auto& c : cases) {
        ProductCreate in;
        in.sku = "A-1";
        in.name = "Товар";
        c.change(in);
        EXPECT_EQ(rule_message([&] { catalog().create_product(in); }), c.message);
    }
    EXPECT_EQ(count("products"), 0);
    EXPECT_EQ(count("operations"), 0);
}

TEST_F(CatalogServiceTest, ArticleInOtherLetterCaseIsTakenEvenWhenRetired) {
    const auto latin = add_product("abc-1", "Первый");
    const auto cyrillic = add_product("мол-1", "Второй");
    ASSERT_TRUE(catalog().delete_product(latin.id));

    ProductCreate in;
    in.name = "Третий";
    in.sku = " ABC-1 ";
    EXPECT_EQ(rule_message([&] { catalog().create_product(in); }),
              "Артикул «ABC-1» уже используется");
    in.sku = "МОЛ-1";
    EXPECT_EQ(rule_message([&] { catalog().create_product(in); }),
              "Артикул «МОЛ-1» уже используется");

    // Renaming onto another product's article is refused the same way; its own in other case is
    // not.
    ProductUpdate rename;
    rename.sku = {true, "Abc-1"};
    EXPECT_EQ(rule_message([&] { catalog().update_product(cyrillic.id, rename); }),
              "Артикул «Abc-1» уже используется");
    rename.sku = {true, "МОЛ-1"};
    EXPECT_EQ(catalog().update_product(cyrillic.id, rename)->sku, "МОЛ-1");
}

TEST_F(CatalogServiceTest, SearchFoldsEveryAlphabetAndKeepsPatternWildcards) {
    add_product("P-1", "МОЛОКО Домик", 1);
    add_product("P-2", "Кефир", 1);
    add_product("X_9", "Сыр", 1);
    ProductCreate with_code;
    with_code.sku = "P-4";
    with_code.name = "Хлеб";
    with_code.barcode = "4601234";
    catalog().create_product(with_code);
    const auto retired = add_product("P-5", "Молоко старое");
    catalog().delete_product(retired.id);

    EXPECT_EQ(search("молоко"), std::vector<std::string>{"МОЛОКО Домик"});
    EXPECT_EQ(search("дОмИк"), std::vector<std::string>{"МОЛОКО Домик"});
    EXPECT_EQ(search("x_9"), std::vector<std::string>{"Сыр"});
    EXPECT_EQ(search("4601"), std::vector<std::string>{"Хлеб"});
    // "%" stands for any run and "_" for any one character.
    EXPECT_EQ(search("к%р"), std::vector<std::string>{"Кефир"});
    EXPECT_EQ(search("p_4"), std::vector<std::string>{"Хлеб"});
    EXPECT_TRUE(search("нет такого").empty());
}

TEST_F(CatalogServiceTest, SearchSeesEveryChangeToNamesArticlesAndBarcodesAtOnce) {
    const auto milk = add_product("M-1", "Молоко", 1);
    add_product("K-1", "Кефир", 1);
    EXPECT_EQ(search("молоко"), std::vector<std::string>{"Молоко"});

    ProductUpdate rename;
    rename.name = {true, "Сливки"};
    catalog().update_product(milk.id, rename);
    EXPECT_TRUE(search("молоко").empty());
    EXPECT_EQ(search("сливк"), std::vector<std::string>{"Сливки"});

    ProductUpdate code;
    code.barcode = {true, "4600001"};
    catalog().update_product(milk.id, code);
    EXPECT_EQ(search("600001"), std::vector<std::string>{"Сливки"});

    add_product("Q-7", "Творог", 1);
    EXPECT_EQ(search("q-7"), std::vector<std::string>{"Творог"});

    // Written past the service on its own connection, outside any operation.
    db().run("UPDATE products SET name = 'Ряженка' WHERE sku = 'K-1'");
    EXPECT_EQ(search("ряж"), std::vector<std::string>{"Ряженка"});
    db().run("DELETE FROM products WHERE sku = 'Q-7'");
    EXPECT_TRUE(search("творог").empty());

    // A change of stock alone keeps the texts; the list still shows the new stock.
    ProductUpdate stock;
    stock.stock = {true, 9.0};
    catalog().update_product(milk.id, stock);
    const auto found =
        catalog().list_products("сливки", std::nullopt, std::nullopt, StockMode::all);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].stock, 9.0);
}

TEST_F(CatalogServiceTest, SearchIndexKeepsItsTextsUntilTheVersionMovesOn) {
    add_product("A-1", "Альфа", 1);
    add_product("B-2", "Бета", 1);
    ProductSearchIndex index;
    const auto ids_of = [&](std::uint64_t version, std::string_view needle) {
        return index.find(db(), version, needle);
    };
    const auto alpha = ids_of(1, "АЛЬ");
    ASSERT_EQ(alpha.size(), 1u);
    db().run("UPDATE products SET name = 'Гамма' WHERE sku = 'A-1'");
    // Same version: the texts in memory stand; a newer version reads them again.
    EXPECT_EQ(ids_of(1, "аль"), alpha);
    EXPECT_TRUE(ids_of(2, "аль").empty());
    EXPECT_EQ(ids_of(2, "гам"), alpha);
    // An older version than the texts held does not send them back in time.
    EXPECT_EQ(ids_of(1, "гам"), alpha);

    EXPECT_EQ(ids_of(2, "").size(), 2u);
    EXPECT_TRUE(ids_of(2, std::string_view("x\0y", 3)).empty());
    // A match never runs across the end of one text into the next.
    EXPECT_TRUE(ids_of(2, "a-1гам").empty());
    EXPECT_EQ(ids_of(2, "-").size(), 2u);
}

TEST_F(CatalogServiceTest, ListIsInRussianOrder) {
    add_product("1", "apple");
    add_product("2", "арбуз");
    add_product("3", "Яблоко");
    add_product("4", "Banana");
    add_product("5", "Ёлка");
    add_product("6", "Ель");
    // Letter case folded in both alphabets, Latin before Cyrillic, "Ё" beside "Е".
    EXPECT_EQ(search(""),
              (std::vector<std::string>{"apple", "Banana", "арбуз", "Ёлка", "Ель", "Яблоко"}));

    // Equal names by id, a prefix before its longer names, and characters beyond U+FFFF after
    // those just below it: the order SQLite gives the same rows by the same collation.
    const std::vector<std::string> more = {"apple", "app",    "\uFFFD", "\U0001F34E",
                                           "apple", "Яблоко", "ап"};
    for (std::size_t i = 0; i < more.size(); ++i) {
        add_product("m" + std::to_string(i), more[i]);
    }
    std::vector<std::int64_t> expected;
    auto rows =
        db().query("SELECT id FROM products WHERE is_active = 1 ORDER BY name COLLATE russian, id");
    while (rows.step()) {
        expected.push_back(rows.int64(0));
    }
    std::vector<std::int64_t> listed;
    for (const ProductOut& product :
         catalog().list_products("", std::nullopt, std::nullopt, StockMode::all)) {
        listed.push_back(product.id);
    }
    EXPECT_EQ(listed, expected);
}

TEST_F(CatalogServiceTest, StockModesServicesAndCategoryFilters) {
    const auto top = add_category("Напитки");
    const auto sub = add_category("Соки", top);
    add_product("L", "Мало", 4.5, top);
    add_product("F", "Пять", 5, sub);
    add_product("Z", "Ноль", 0, top);
    add_product("S", "Услуга", 0, std::nullopt, true);

    struct Case {
        StockMode mode;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {StockMode::all, {"Мало", "Ноль", "Пять", "Услуга"}},
        {StockMode::in_stock, {"Мало", "Пять"}},
        {StockMode::low, {"Мало", "Пять"}},
        {StockMode::out, {"Ноль", "Услуга"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(search("", c.mode), c.expected);
    }
    EXPECT_EQ(names(catalog().list_products("", std::nullopt, true, StockMode::all)),
              std::vector<std::string>{"Услуга"});
    EXPECT_EQ(names(catalog().list_products("", std::nullopt, false, StockMode::out)),
              std::vector<std::string>{"Ноль"});
    // Only products directly in the category; the subcategory's are not included.
    const auto in_top = catalog().list_products("", top, std::nullopt, StockMode::all);
    EXPECT_EQ(names(in_top), (std::vector<std::string>{"Мало", "Ноль"}));
    EXPECT_EQ(in_top[0].category, "Напитки");

    EXPECT_EQ(parse_stock_mode("low"), StockMode::low);
    EXPECT_FALSE(parse_stock_mode("LOW").has_value());
}

TEST_F(CatalogServiceTest, WriteOffWithinToleranceStoresZero) {
    const auto p = add_product("W", "Гвозди", 2.995);
    StockAdjust too_much{-3.1, std::nullopt};
    EXPECT_EQ(rule_message([&] { catalog().adjust_stock(p.id, too_much); }),
              "Нельзя списать больше остатка (2.995 шт)");

    StockAdjust tiny{0.00005, std::nullopt};
    EXPECT_EQ(rule_message([&] { catalog().adjust_stock(p.id, tiny); }), "Укажите количество");
    StockAdjust none{std::nullopt, std::nullopt};
    EXPECT_EQ(rule_message([&] { catalog().adjust_stock(p.id, none); }), "Укажите количество");

    StockAdjust within{-3, std::nullopt};
    const auto out = catalog().adjust_stock(p.id, within);
    ASSERT_TRUE(out.has_value());
    EXPECT_DOUBLE_EQ(out->stock, 0);
    EXPECT_EQ(count("operations"), 0);
}

TEST_F(CatalogServiceTest, TopUpIsPaidAndJournalled) {
    ProductCreate in;
    in.sku = "NAIL";
    in.name = "Гвозди";
    in.purchase_price = 40;
    in.unit = "кг";
    const auto p = catalog().create_product(in);
    const auto account = add_account("Касса", 150);

    StockAdjust no_account{2.5, std::nullopt};
    EXPECT_EQ(rule_message([&] { catalog().adjust_stock(p.id, no_account); }),
              "Выберите счёт для списания себестоимости");
    StockAdjust too_much{4, account};
    EXPECT_EQ(rule_message([&] { catalog().adjust_stock(p.id, too_much); }),
              "Недостаточно средств на «Касса». Нужно 160 ₽, "
              "доступно "
              "150 "
              "₽");

    StockAdjust top_up{2.5, account};
    const auto out = catalog().adjust_stock(p.id, top_up);
    ASSERT_TRUE(out.has_value());
    EXPECT_DOUBLE_EQ(out->stock, 2.5);
    EXPECT_DOUBLE_EQ(balance(account), 50);
    auto op = db().query("SELECT title, detail, amount, created_at FROM operations");
    ASSERT_TRUE(op.step());
    EXPECT_EQ(op.text(0), "Пополнение склада");
    EXPECT_EQ(op.text(1), "Гвозди · NAIL · +2.5 кг × 40 ₽");
    EXPECT_DOUBLE_EQ(op.real(2), 100);
    EXPECT_EQ(op.text(3), "2026-03-15 12:00:00");
}

TEST_F(CatalogServiceTest, StockChangeRefusesServicesKitsAndRetiredProducts) {
    const auto service_row = add_product("S", "Услуга", 0, std::nullopt, true);
    EXPECT_EQ(rule_message([&] {
                  catalog().adjust_stock(service_row.id, {1, std::nullopt});
              }),
              "У услуги нет складского остатка");
    const auto kit = add_product("K", "Набор", 1);
    db().run("UPDATE products SET is_kit = 1 WHERE id = ?", kit.id);
    EXPECT_EQ(rule_message([&] {
                  catalog().adjust_stock(kit.id, {1, std::nullopt});
              }),
              "Остаток комплекта меняется через редактирование состава");
    const auto retired = add_product("R", "Старое", 1);
    catalog().delete_product(retired.id);
    EXPECT_FALSE(catalog().adjust_stock(retired.id, {1, std::nullopt}).has_value());
    EXPECT_FALSE(catalog().adjust_stock(999, {1, std::nullopt}).has_value());
}

TEST_F(CatalogServiceTest, UpdateAppliesOnlyPresentFields) {
    const auto cat = add_category("Молочное");
    const auto p = add_product("U-1", "Сметана", 3, cat);
    const auto before = db().scalar_text("SELECT updated_at FROM products WHERE id = ?", p.id);

    EXPECT_EQ(catalog().update_product(p.id, {})->name, "Сметана");
    EXPECT_EQ(db().scalar_text("SELECT updated_at FROM products WHERE id = ?", p.id), before);

    ProductUpdate in;
    in.sale_price = {true, 99.5};
    in.stock = {true, 7};
    in.barcode = {true, "  "};
    in.unit = {true, std::nullopt};
    in.category_id = {true, std::nullopt};
    const auto out = catalog().update_product(p.id, in);
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(out->name, "Сметана");
    EXPECT_DOUBLE_EQ(out->sale_price, 99.5);
    EXPECT_DOUBLE_EQ(out->stock, 7);
    EXPECT_FALSE(out->barcode.has_value());
    EXPECT_EQ(out->unit, "шт");
    EXPECT_FALSE(out->category_id.has_value());
    EXPECT_FALSE(out->category.has_value());
    EXPECT_EQ(db().scalar_text("SELECT updated_at FROM products WHERE id = ?", p.id),
              "2026-03-15 12:00:00");  // local time, as every stamp
    // Setting the stock directly moves no money.
    EXPECT_EQ(count("operations"), 0);

    ProductUpdate retire;
    retire.is_active = {true, false};
    const auto retired = catalog().update_product(p.id, retire);
    ASSERT_TRUE(retired.has_value());
    EXPECT_FALSE(retired->is_active);
    EXPECT_FALSE(catalog().update_product(p.id, in).has_value());
    EXPECT_FALSE(catalog().update_product(999, in).has_value());
}

TEST_F(CatalogServiceTest, UpdateRefusalsLeaveTheProductAsItWas) {
    const auto p = add_product("U-2", "Творог", 3);
    struct Case {
        std::function<void(ProductUpdate&)> change;
        std::string message;
    };
    const std::vector<Case> cases = {
        {[](ProductUpdate& u) {
             u.name = {true, " "};
         },
         "Укажите название товара"},
        {[](ProductUpdate& u) {
             u.name = {true, std::nullopt};
         },
         "Укажите название товара"},
        {[](ProductUpdate& u) {
             u.sku = {true, ""};
         },
         "Укажите артикул"},
        {[](ProductUpdate& u) {
             u.purchase_price = {true, -1.0};
         },
         "Цены не могут быть отрицательными"},
        {[](ProductUpdate& u) {
             u.stock = {true, -0.5};
         },
         "Остаток не может быть отрицательным"},
        {[](ProductUpdate& u) {
             u.category_id = {true, 77};
         },
         "Категория не найдена"},
        // Columns that cannot be empty: a null is refused as a rule, not a database failure.
        {[](ProductUpdate& u) {
             u.purchase_price = {true, std::nullopt};
         },
         "Укажите цену закупки"},
        {[](ProductUpdate& u) {
             u.sale_price = {true, std::nullopt};
         },
         "Укажите цену продажи"},
        {[](ProductUpdate& u) {
             u.stock = {true, std::nullopt};
         },
         "Укажите остаток"},
        {[](ProductUpdate& u) {
             u.is_service = {true, std::nullopt};
         },
         "Укажите, товар это или услуга"},
        {[](ProductUpdate& u) {
             u.is_active = {true, std::nullopt};
         },
         "Укажите, активен ли товар"},
    };
    for (const auto& c : cases) {
        ProductUpdate in;
        in.sale_price = {true, 1.0};
        c.change(in);
        EXPECT_EQ(rule_message([&] { catalog().update_product(p.id, in); }), c.message);
    }
    const auto stored = *catalog().get_product(p.id);
    EXPECT_EQ(stored.name, "Творог");
    EXPECT_DOUBLE_EQ(stored.sale_price, 10);
    EXPECT_DOUBLE_EQ(stored.stock, 3);
}

TEST_F(CatalogServiceTest, RetireOnlyActiveProducts) {
    const auto p = add_product("D", "Стакан", 4);
    EXPECT_FALSE(catalog().delete_product(999));
    EXPECT_TRUE(catalog().delete_product(p.id));
    EXPECT_FALSE(catalog().delete_product(p.id));
    const auto stored = catalog().get_product(p.id);
    ASSERT_TRUE(stored.has_value());
    EXPECT_FALSE(stored->is_active);
    EXPECT_DOUBLE_EQ(stored->stock, 0);
    EXPECT_TRUE(search("").empty());
}

TEST_F(CatalogServiceTest, MoveProductsCountsActiveOnes) {
    const auto cat = add_category("Посуда");
    const auto a = add_product("A", "Ложка", 1);
    const auto b = add_product("B", "Вилка", 1);
    const auto gone = add_product("C", "Нож", 1);
    catalog().delete_product(gone.id);

    EXPECT_EQ(rule_message([&] {
                  catalog().move_products({0, -1}, cat);
              }),
              "Выберите товары для переноса");
    EXPECT_EQ(rule_message([&] { catalog().move_products({a.id}, 999); }), "Категория не найдена");
    EXPECT_EQ(catalog().move_products({gone.id}, cat), 0);
    EXPECT_EQ(catalog().move_products({a.id, b.id, a.id, gone.id, 0}, cat), 2);
    EXPECT_EQ(catalog().get_product(a.id)->category, "Посуда");
    EXPECT_EQ(catalog().move_products({b.id}, std::nullopt), 1);
    EXPECT_FALSE(catalog().get_product(b.id)->category_id.has_value());
}

TEST_F(CatalogServiceTest, WarehouseTotalsOverActiveProducts) {
    ProductCreate goods;
    goods.sku = "G";
    goods.name = "Товар";
    goods.purchase_price = 10;
    goods.sale_price = 15;
    goods.stock = 4;
    goods.account_id = add_account("Касса", 1000);
    catalog().create_product(goods);
    add_product("Z", "Пусто", 0);
    add_product("F", "Пять", 5);
    add_product("M", "Шесть", 6);
    add_product("S", "Услуга", 0, std::nullopt, true);
    const auto gone = add_product("R", "Старое", 100);
    catalog().delete_product(gone.id);

    const WarehouseStats stats = catalog().warehouse_stats();
    EXPECT_EQ(stats.products_count, 5);
    EXPECT_DOUBLE_EQ(stats.warehouse_value, 40);
    EXPECT_DOUBLE_EQ(stats.expected_profit, 20 + 10 * 5 + 10 * 6);
    // Five units left is running low, as the statistics count it; six is not.
    EXPECT_EQ(stats.low_stock, 2);
    EXPECT_EQ(stats.out_of_stock, 1);
}

TEST_F(CatalogServiceTest, CategoriesGetSortOrderAmongSiblingsAndCountActiveProducts) {
    const auto food = add_category(" Еда ");
    const auto drinks = add_category("Напитки");
    const auto fruit = add_category("Фрукты", food);
    const auto veg = add_category("Овощи", food);
    add_product("1", "Яблоко", 1, fruit);
    const auto gone = add_product("2", "Груша", 1, fruit);
    catalog().delete_product(gone.id);
    // Only the flag 1 counts as active, whatever else a file may hold.
    const auto odd = add_product("3", "Слива", 1, fruit);
    open_db().run("UPDATE products SET is_active = 2 WHERE id = ?", odd.id);

    const auto list = catalog().list_categories();
    ASSERT_EQ(list.size(), 4u);
    // By sort_order, then name; each new category goes last among its own siblings.
    EXPECT_EQ(list[0].name, "Еда");
    EXPECT_EQ(list[0].sort_order, 0);
    EXPECT_EQ(list[1].name, "Фрукты");
    EXPECT_EQ(list[1].sort_order, 0);
    EXPECT_EQ(list[1].product_count, 1);
    EXPECT_EQ(list[2].id, drinks);
    EXPECT_EQ(list[2].sort_order, 1);
    EXPECT_EQ(list[3].id, veg);
    EXPECT_EQ(list[3].sort_order, 1);
    EXPECT_EQ(list[3].parent_id, food);

    EXPECT_EQ(rule_message([&] {
                  catalog().create_category({" ", std::nullopt, std::nullopt});
              }),
              "Укажите название категории");
    EXPECT_EQ(rule_message([&] {
                  catalog().create_category({"Новая", 999, std::nullopt});
              }),
              "Родительская категория не найдена");
    // Unique across the whole tree: SQLite's own message, not a rule.
    try {
        catalog().create_category({"Фрукты", drinks, std::nullopt});
        ADD_FAILURE() << "duplicate accepted";
    } catch (const SqliteError& e) {
        EXPECT_STREQ(e.what(), "UNIQUE constraint failed: categories.name");
    }
    EXPECT_EQ(count("categories"), 4);
}

TEST_F(CatalogServiceTest, CategoryUpdateRules) {
    const auto root = add_category("Корень");
    const auto child = add_category("Ветка", root);
    const auto leaf = add_category("Лист", child);
    const auto other = add_category("Другое");

    EXPECT_EQ(rule_message([&] { catalog().update_category(999, {}); }), "Категория не найдена");
    EXPECT_EQ(rule_message([&] {
                  catalog().update_category(root, {" ", {}, {}});
              }),
              "Укажите название категории");
    EXPECT_EQ(rule_message([&] {
                  catalog().update_category(root, {{}, root, {}});
              }),
              "Категория не может быть родителем самой себя");
    EXPECT_EQ(rule_message([&] {
                  catalog().update_category(root, {{}, 999, {}});
              }),
              "Родительская категория не найдена");
    EXPECT_EQ(rule_message([&] {
                  catalog().update_category(root, {{}, leaf, {}});
              }),
              "Нельзя вложить категорию в её собственную подкатегорию");

    // A null parent leaves the parent as it is.
    const auto renamed = catalog().update_category(leaf, {" Листик ", std::nullopt, 7});
    EXPECT_EQ(renamed.name, "Листик");
    EXPECT_EQ(renamed.parent_id, child);
    EXPECT_EQ(renamed.sort_order, 7);
    EXPECT_EQ(catalog().update_category(leaf, {{}, other, {}}).parent_id, other);
}

TEST_F(CatalogServiceTest, DeleteCategoryNeedsNoChildrenAndFreesItsProducts) {
    const auto root = add_category("Корень");
    const auto child = add_category("Ветка", root);
    const auto p = add_product("1", "Товар", 1, child);
    const auto gone = add_product("2", "Старый", 1, child);
    catalog().delete_product(gone.id);

    EXPECT_EQ(rule_message([&] { catalog().delete_category(root); }),
              "Сначала удалите или перенесите подкатегории");
    EXPECT_EQ(rule_message([&] { catalog().delete_category(999); }), "Категория не найдена");
    catalog().delete_category(child);
    EXPECT_FALSE(catalog().get_product(p.id)->category_id.has_value());
    EXPECT_FALSE(catalog().get_product(gone.id)->category_id.has_value());
    catalog().delete_category(root);
    EXPECT_EQ(count("categories"), 0);
}

TEST_F(CatalogServiceTest, ReorderSwapsWithTheNearestSiblingOnly) {
    const auto a = add_category("А");
    const auto b = add_category("Б");
    const auto c = add_category("В");
    const auto child = add_category("Дочь", a);
    const auto order = [&](std::int64_t id) {
        return *db().scalar_int("SELECT sort_order FROM categories WHERE id = ?", id);
    };

    catalog().swap_category_order(a, OrderDirection::up);
    EXPECT_EQ(order(a), 0);
    EXPECT_EQ(order(b), 1);
    catalog().swap_category_order(child, OrderDirection::down);
    EXPECT_EQ(order(child), 0);

    catalog().swap_category_order(a, OrderDirection::down);
    EXPECT_EQ(order(a), 1);
    EXPECT_EQ(order(b), 0);
    catalog().swap_category_order(c, OrderDirection::up);
    EXPECT_EQ(order(c), 1);
    EXPECT_EQ(order(a), 2);

    // Siblings that share a sort_order are never each other's neighbour.
    db().run("UPDATE categories SET sort_order = 5 WHERE parent_id IS NULL");
    catalog().swap_category_order(b, OrderDirection::down);
    EXPECT_EQ(order(a), 5);
    EXPECT_EQ(order(b), 5);
    EXPECT_EQ(rule_message([&] { catalog().swap_category_order(999, OrderDirection::up); }),
              "Категория не найдена");
}

TEST_F(CatalogServiceTest, SettingsStoreReplacesAndListsByKey) {
    SettingsService& settings = service().settings();
    EXPECT_EQ(settings.set_setting("theme", "dark").value, "dark");
    settings.set_setting("Zeta", "1");
    settings.set_setting("alpha", "2");
    settings.set_setting("theme", "light");
    const auto list = settings.list_settings();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].key, "Zeta");
    EXPECT_EQ(list[1].key, "alpha");
    EXPECT_EQ(list[2].key, "theme");
    EXPECT_EQ(list[2].value, "light");

    Operation op(service().core(), Operation::Kind::read);
    EXPECT_EQ(SettingsService::get_setting_in(op, "theme"), "light");
    EXPECT_FALSE(SettingsService::get_setting_in(op, "missing").has_value());
}

}  // namespace
