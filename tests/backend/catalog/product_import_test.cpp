// A file of products written in one operation: rows checked first, refused all together,
// categories found or made by their paths, known articles updated or skipped, stock booked in
// and paid as the product form and the stock buttons do, and the change list and search
// following what was written.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "backend/test_support.h"

using namespace vendello;
using backend::ExistingProducts;
using backend::ProductImportRow;

namespace {

ProductImportRow row(const std::string& sku, const std::string& name, double purchase = 0,
                     double sale = 0, double stock = 0, std::optional<std::string> path = {}) {
    ProductImportRow out;
    out.sku = sku;
    out.name = name;
    out.purchase_price = purchase;
    out.sale_price = sale;
    out.stock = stock;
    out.category_path = std::move(path);
    return out;
}

class ProductImportTest : public test::ServiceTest {
protected:
    ProductImportTest() {
        auto db = open_db();
        db.run("INSERT INTO accounts (name, kind, balance) VALUES ('Касса', 'cash', 1000)");
        m_account = db.last_insert_id();
    }

    backend::CatalogService& catalog() { return service().catalog(); }
    std::int64_t account() const { return m_account; }

    backend::ProductImportOut import(const std::vector<ProductImportRow>& rows,
                                     ExistingProducts existing = ExistingProducts::update,
                                     std::optional<std::int64_t> account_id = std::nullopt) {
        return catalog().import_products(rows, existing, account_id);
    }
    // The problems of a refused file, or a failure when the file went through.
    std::vector<std::pair<std::int64_t, std::string>> refused(
        const std::vector<ProductImportRow>& rows,
        ExistingProducts existing = ExistingProducts::update) {
        std::vector<std::pair<std::int64_t, std::string>> out;
        try {
            import(rows, existing, account());
            ADD_FAILURE() << "the file was not refused";
        } catch (const backend::RowRuleError& e) {
            for (const auto& problem : e.rows()) {
                out.emplace_back(problem.row, problem.message);
            }
        }
        return out;
    }

    std::int64_t add_product(const std::string& sku, const std::string& name, double stock = 0,
                             bool service_flag = false) {
        backend::ProductCreate data;
        data.sku = sku;
        data.name = name;
        data.stock = stock;
        data.is_service = service_flag;
        return catalog().create_product(data).id;
    }
    std::int64_t add_category(const std::string& name,
                              std::optional<std::int64_t> parent = std::nullopt) {
        backend::CategoryCreate data;
        data.name = name;
        data.parent_id = parent;
        return catalog().create_category(data).id;
    }
    double balance() {
        return open_db()
            .scalar_real("SELECT balance FROM accounts WHERE id = ?", account())
            .value_or(-1);
    }
    std::optional<std::int64_t> category_id(const std::string& name) {
        return open_db().scalar_int("SELECT id FROM categories WHERE name = ?", name);
    }
    backend::ProductOut by_sku(const std::string& sku) {
        const auto id = open_db().scalar_int("SELECT id FROM products WHERE sku = ?", sku);
        EXPECT_TRUE(id) << sku;
        return *catalog().get_product(id.value_or(0));
    }
    // Every row of the tables an import writes, as text, to compare before and after.
    std::string snapshot() {
        auto db = open_db();
        std::string out;
        for (const char* sql :
             {"SELECT * FROM products ORDER BY id", "SELECT * FROM categories ORDER BY id",
              "SELECT * FROM operations ORDER BY id", "SELECT * FROM accounts ORDER BY id",
              "SELECT * FROM account_flows ORDER BY account_id, kind"}) {
            auto rows = db.query(sql);
            while (rows.step()) {
                for (int i = 0; i < rows.column_count(); ++i) {
                    out += rows.is_null(i) ? "∅" : std::string(rows.text_view(i));
                    out += '|';
                }
                out += '\n';
            }
            out += "--\n";
        }
        return out;
    }

private:
    std::int64_t m_account = 0;
};

}  // namespace

TEST_F(ProductImportTest, OneBadRowInTheMiddleWritesNothing) {
    const auto tea = add_category("Чай");
    add_product("OLD-1", "Старый товар", 2);
    const std::string before = snapshot();

    EXPECT_EQ(refused({row("NEW-1", "Новый", 10, 20, 5, "Чай / Зелёный"),
                       row("NEW-2", "Сломанный", -1, 20, 1, "Кофе"),
                       row("old-1", "Переименованный", 10, 30, 7, "Чай")}),
              (std::vector<std::pair<std::int64_t, std::string>>{
                  {2, "Цены не могут быть отрицательными"}}));
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(balance(), 1000);
    EXPECT_FALSE(category_id("Зелёный"));

    // The same file without the bad row goes through whole; checked first, it answers the
    // same counts and writes nothing.
    const std::vector<ProductImportRow> good = {row("NEW-1", "Новый", 10, 20, 5, "Чай / Зелёный"),
                                                row("old-1", "Переименованный", 10, 30, 7, "Чай")};
    const auto planned = catalog().import_products(good, ExistingProducts::update, account(), true);
    EXPECT_EQ(snapshot(), before);
    const auto out = import(good, ExistingProducts::update, account());
    EXPECT_EQ(
        std::tuple(planned.created, planned.updated, planned.skipped, planned.categories_created),
        std::tuple(out.created, out.updated, out.skipped, out.categories_created));
    EXPECT_EQ(out.created, 1);
    EXPECT_EQ(out.updated, 1);
    EXPECT_EQ(out.categories_created, 1);
    EXPECT_EQ(by_sku("OLD-1").category_id, tea);
    EXPECT_EQ(by_sku("NEW-1").category_id, category_id("Зелёный"));
}

// Every refused row is listed with its number counted from 1, each with the first rule it
// breaks, in the texts of the product form and the stock buttons.
TEST_F(ProductImportTest, EveryRefusedRowIsListed) {
    add_product("RETIRED-1", "Снятый");
    catalog().delete_product(
        *open_db().scalar_int("SELECT id FROM products WHERE sku = ?", std::string("RETIRED-1")));
    add_product("SRV-1", "Доставка", 0, true);
    const auto kit = add_product("KIT-1", "Набор", 3);
    open_db().run("UPDATE products SET is_kit = 1 WHERE id = ?", kit);
    const auto drinks = add_category("Напитки");
    add_category("Соки", drinks);

    std::vector<ProductImportRow> rows = {
        row("A-1", "Годный"),
        row("A-2", "  "),
        row(" ", "Без артикула"),
        row("A-4", "Дорогой", 10, -5),
        row("A-5", "Минус", 0, 0, -1),
        row("a-1", "Повтор"),
        row("retired-1", "Снова"),
        row("SRV-1", "Доставка", 0, 100, 4),
        row("KIT-1", "Набор", 0, 100, 5),
        row("A-10", "Сок", 0, 0, 0, "Фрукты / Соки"),
        row("Ё-11", "Годный тоже", 0, 0, 0, "Напитки / Соки"),
    };
    EXPECT_EQ(refused(rows), (std::vector<std::pair<std::int64_t, std::string>>{
                                 {2, "Укажите название товара"},
                                 {3, "Укажите артикул"},
                                 {4, "Цены не могут быть отрицательными"},
                                 {5, "Остаток не может быть отрицательным"},
                                 {6, "Артикул «a-1» уже есть в строке 1"},
                                 {7, "Артикул «retired-1» уже используется"},
                                 {8, "У услуги нет складского остатка"},
                                 {9, "Остаток комплекта меняется через редактирование состава"},
                                 {10, "Категория «Соки» уже есть в другой ветке"},
                             }));

    // Skipping leaves the known articles alone, so their stock and state no longer matter;
    // the other rules still hold.
    EXPECT_EQ(refused({row("retired-1", "Снова"), row("SRV-1", "Доставка", 0, 0, 4),
                       row("KIT-1", "Набор", 0, 0, 5), row("A-4", "", 1, 1)},
                      ExistingProducts::skip),
              (std::vector<std::pair<std::int64_t, std::string>>{{4, "Укажите название товара"}}));
}

TEST_F(ProductImportTest, CategoryPathsReuseExistingBranches) {
    const auto drinks = add_category("Напитки");
    const auto tea = add_category("Чай", drinks);
    const auto out = import({
        row("T-1", "Сенча", 0, 0, 0, "Напитки / Чай / Зелёный"),
        row("T-2", "Гёкуро", 0, 0, 0, " напитки/ЧАЙ /  зелёный "),
        row("J-1", "Яблочный", 0, 0, 0, "Напитки / Соки"),
        row("B-1", "Рис", 0, 0, 0, "/ Бакалея //"),
        row("N-1", "Без категории", 0, 0, 0, " / "),
    });
    EXPECT_EQ(out.created, 5);
    EXPECT_EQ(out.categories_created, 3);

    auto db = open_db();
    struct Expected {
        std::string name;
        std::optional<std::int64_t> parent;
        std::int64_t sort_order;
    };
    // New siblings follow the last of theirs, as a category made by hand does.
    for (const Expected& c : {Expected{"Зелёный", tea, 0}, Expected{"Соки", drinks, 1},
                              Expected{"Бакалея", std::nullopt, 1}}) {
        auto stored =
            db.query("SELECT parent_id, sort_order FROM categories WHERE name = ?", c.name);
        ASSERT_TRUE(stored.step()) << c.name;
        EXPECT_EQ(stored.opt_int64(0), c.parent) << c.name;
        EXPECT_EQ(stored.int64(1), c.sort_order) << c.name;
    }
    EXPECT_EQ(by_sku("T-1").category_id, category_id("Зелёный"));
    EXPECT_EQ(by_sku("T-2").category_id, category_id("Зелёный"));
    EXPECT_EQ(by_sku("J-1").category_id, category_id("Соки"));
    EXPECT_EQ(by_sku("B-1").category_id, category_id("Бакалея"));
    EXPECT_EQ(by_sku("N-1").category_id, std::nullopt);
    EXPECT_EQ(db.scalar_int("SELECT COUNT(*) FROM categories"), 5);
}

TEST_F(ProductImportTest, KnownArticleIsUpdatedOrSkipped) {
    const auto shelf = add_category("Полка");
    struct Case {
        ExistingProducts existing;
        bool updated;
    };
    for (const Case& c :
         {Case{ExistingProducts::update, true}, Case{ExistingProducts::skip, false}}) {
        SCOPED_TRACE(c.updated ? "update" : "skip");
        backend::ProductCreate data;
        data.sku = c.updated ? "ЧАЙ-Up" : "ЧАЙ-Skip";
        data.name = "Чай";
        data.purchase_price = 40;
        data.sale_price = 60;
        data.stock = 0;
        data.barcode = "111";
        data.unit = "уп";
        const auto original = catalog().create_product(data);

        ProductImportRow changed =
            row(c.updated ? "чай-up" : "чай-skip", "Чай чёрный", 0, 80, 0, "Полка");
        changed.barcode = {true, std::string(" 222 ")};
        changed.unit = " ";
        const auto out = import({changed}, c.existing);
        EXPECT_EQ(out.updated, c.updated ? 1 : 0);
        EXPECT_EQ(out.skipped, c.updated ? 0 : 1);
        EXPECT_EQ(out.created, 0);

        const auto after = *catalog().get_product(original.id);
        EXPECT_EQ(after.sku, original.sku);  // the stored spelling stays
        if (c.updated) {
            EXPECT_EQ(after.name, "Чай чёрный");
            EXPECT_EQ(after.purchase_price, 0);
            EXPECT_EQ(after.sale_price, 80);
            EXPECT_EQ(after.barcode, "222");
            EXPECT_EQ(after.unit, "шт");
            EXPECT_EQ(after.category_id, shelf);
        } else {
            EXPECT_EQ(after.name, original.name);
            EXPECT_EQ(after.sale_price, original.sale_price);
            EXPECT_EQ(after.barcode, original.barcode);
            EXPECT_EQ(after.unit, original.unit);
            EXPECT_EQ(after.category_id, original.category_id);
        }
    }
}

// A row without a barcode, category path, prices, stock or unit keeps what the product has (a
// price list without a stock column leaves the shelves alone); a null barcode clears it.
TEST_F(ProductImportTest, AbsentFieldsKeepWhatTheProductHas) {
    const auto shelf = add_category("Полка");
    backend::ProductCreate data;
    data.sku = "K-1";
    data.name = "Кофе";
    data.category_id = shelf;
    data.barcode = "555";
    data.purchase_price = 40;
    data.sale_price = 60;
    data.stock = 7;
    data.unit = "уп";
    data.account_id = account();
    const auto id = catalog().create_product(data).id;

    ProductImportRow bare;
    bare.sku = "k-1";
    bare.name = "Кофе в зёрнах";
    bare.sale_price = 65;
    const auto before = open_db().scalar_int("SELECT COUNT(*) FROM operations");
    EXPECT_EQ(import({bare}, ExistingProducts::update).updated, 1);
    const auto kept = *catalog().get_product(id);
    EXPECT_EQ(kept.name, "Кофе в зёрнах");
    EXPECT_EQ(kept.purchase_price, 40);
    EXPECT_EQ(kept.sale_price, 65);
    EXPECT_EQ(kept.stock, 7);
    EXPECT_EQ(kept.unit, "уп");
    EXPECT_EQ(open_db().scalar_int("SELECT COUNT(*) FROM operations"), before);

    // A new product's defaults fill what a row leaves out.
    ProductImportRow fresh;
    fresh.sku = "K-2";
    fresh.name = "Какао";
    EXPECT_EQ(import({fresh}).created, 1);
    const auto made = by_sku("K-2");
    EXPECT_EQ(made.stock, 0);
    EXPECT_EQ(made.sale_price, 0);
    EXPECT_EQ(made.unit, "шт");

    import({row("K-1", "Кофе молотый", 0, 0, 0, "")});
    EXPECT_EQ(catalog().get_product(id)->barcode, "555");
    EXPECT_EQ(catalog().get_product(id)->category_id, shelf);

    ProductImportRow cleared = row("K-1", "Кофе молотый");
    cleared.barcode = {true, std::nullopt};
    import({cleared});
    EXPECT_EQ(catalog().get_product(id)->barcode, std::nullopt);
}

TEST_F(ProductImportTest, StockIsBookedInAndPaidAsByHand) {
    const auto up = add_product("UP-1", "Сахар", 2);
    const auto down = add_product("DOWN-1", "Соль", 9);
    const auto same = add_product("SAME-1", "Перец", 4);

    const auto out =
        import({row("NEW-1", "Мука", 100, 150, 5), row("up-1", "Сахар", 50, 70, 5),
                row("DOWN-1", "Соль", 30, 40, 1), row("SAME-1", "Перец", 30, 40, 4.00001),
                row("FREE-1", "Пакет", 0, 5, 100)},
               ExistingProducts::update, account());
    EXPECT_EQ(out.created, 2);
    EXPECT_EQ(out.updated, 3);

    EXPECT_EQ(by_sku("NEW-1").stock, 5);
    EXPECT_EQ(catalog().get_product(up)->stock, 5);
    EXPECT_EQ(catalog().get_product(down)->stock, 1);
    EXPECT_EQ(catalog().get_product(same)->stock, 4);
    EXPECT_EQ(by_sku("FREE-1").stock, 100);
    EXPECT_DOUBLE_EQ(balance(), 1000 - 500 - 150);

    // New stock is bought as the product form buys it, added stock as the stock button adds
    // it; written-off stock and free goods move no money.
    auto journal = open_db().query(
        "SELECT account_id, kind, title, detail, amount, created_at FROM operations ORDER BY id");
    struct Line {
        std::string title;
        std::string detail;
        double amount;
    };
    for (const Line& line :
         {Line{"Закупка товара", "Мука · NEW-1 · 5 шт × 100 ₽", 500},
          Line{"Пополнение склада", "Сахар · UP-1 · +3 шт × 50 ₽", 150}}) {
        ASSERT_TRUE(journal.step()) << line.title;
        EXPECT_EQ(journal.int64(0), account());
        EXPECT_EQ(journal.text(1), "expense");
        EXPECT_EQ(journal.text(2), line.title);
        EXPECT_EQ(journal.text(3), line.detail);
        EXPECT_EQ(journal.real(4), line.amount);
        EXPECT_EQ(journal.text(5), "2026-03-15 12:00:00");
    }
    EXPECT_FALSE(journal.step());
}

TEST_F(ProductImportTest, StockThatCostsNeedsAnAccountThatCanPay) {
    const std::string before = snapshot();
    struct Case {
        std::optional<std::int64_t> account_id;
        double stock;
        std::string message;
    };
    for (const Case& c :
         {Case{std::nullopt, 5, "Выберите счёт для списания себестоимости"},
          Case{account() + 100, 5, "Счёт не найден"},
          Case{account(), 6,
               "Недостаточно средств на «Касса». Нужно 1 200 ₽, "
               "доступно "
               "1 000 ₽"}}) {
        // Each row alone is within the balance; together they are not.
        try {
            import({row("P-1", "Первый", 100, 0, c.stock), row("P-2", "Второй", 100, 0, c.stock)},
                   ExistingProducts::update, c.account_id);
            ADD_FAILURE() << c.message;
        } catch (const backend::RuleError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        EXPECT_EQ(snapshot(), before);
    }
    // Within the tolerance the whole balance can be spent.
    open_db().run("UPDATE accounts SET balance = 999.995");
    import({row("P-1", "Первый", 100, 0, 5), row("P-2", "Второй", 100, 0, 5)},
           ExistingProducts::update, account());
    EXPECT_NEAR(balance(), -0.005, 1e-9);
}

TEST_F(ProductImportTest, ChangeListAndSearchShowTheImportedRows) {
    add_product("KEEP-1", "Нетронутый");
    const auto updated = add_product("UPD-1", "Старое имя");
    const auto before = catalog().visit_product_changes("", [](const backend::ProductOut&) {});
    // Warm the in-memory search with the names before the import.
    EXPECT_EQ(catalog().list_products("имя", {}, {}, backend::StockMode::all).size(), 1u);

    import({row("UPD-1", "Новое имя"), row("NEW-1", "Свежий товар")});

    std::vector<std::int64_t> listed;
    const auto changes = catalog().visit_product_changes(
        before.version, [&listed](const backend::ProductOut& p) { listed.push_back(p.id); });
    EXPECT_FALSE(changes.full);
    std::sort(listed.begin(), listed.end());
    const auto created = by_sku("NEW-1").id;
    EXPECT_EQ(listed, (std::vector<std::int64_t>{updated, created}));

    const auto found = catalog().list_products("свежий", {}, {}, backend::StockMode::all);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].id, created);
    EXPECT_TRUE(catalog().list_products("старое", {}, {}, backend::StockMode::all).empty());
    EXPECT_EQ(catalog().list_products("новое", {}, {}, backend::StockMode::all).size(), 1u);
}
