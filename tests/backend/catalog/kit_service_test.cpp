// Kits (assembly, composition changes, retiring) and inventory counts through the service.
#include <gtest/gtest.h>

#include "backend/catalog/catalog_service.h"
#include "backend/catalog/kit_service.h"
#include "backend/test_support.h"

using namespace vendello;
using namespace vendello::backend;

namespace {

class KitServiceTest : public test::ServiceTest {
protected:
    KitService& kits() { return service().kits(); }
    CatalogService& catalog() { return service().catalog(); }
    Database& db() { return service().core().db(); }

    // Goods inserted directly, so that any stock and price can be set without paying for it.
    std::int64_t add_goods(const std::string& name, double stock, double purchase_price = 0,
                           bool is_service = false) {
        db().run(
            "INSERT INTO products (sku, name, purchase_price, sale_price, stock, is_service) "
            "VALUES (?, ?, ?, 0, ?, ?)",
            "SKU-" + name, name, purchase_price, stock, is_service ? 1 : 0);
        return db().last_insert_id();
    }
    std::int64_t add_account(const std::string& name, double balance) {
        db().run("INSERT INTO accounts (name, kind, balance) VALUES (?, 'cash', ?)", name, balance);
        return db().last_insert_id();
    }
    double stock(std::int64_t id) {
        return *db().scalar_real("SELECT stock FROM products WHERE id = ?", id);
    }
    std::int64_t count(const std::string& table) {
        return *db().scalar_int("SELECT COUNT(*) FROM " + table);
    }
    KitCreate kit_of(std::vector<KitItemIn> items, double qty = 1, const std::string& sku = "KIT") {
        KitCreate in;
        in.name = "Набор";
        in.sku = sku;
        in.sale_price = 500;
        in.qty = qty;
        in.items = std::move(items);
        return in;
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

TEST_F(KitServiceTest, AssemblyMergesItemsAndNeedsStockWithinTolerance) {
    const auto a = add_goods("A", 8.99, 10.5);
    const auto b = add_goods("B", 3, 1);
    const KitCreate in = kit_of({{a, 2}, {b, 1}, {a, 1}}, 3);
    EXPECT_EQ(rule_message([&] { kits().create_kit(in); }),
              "Недостаточно «A»: нужно 9, на складе 8.99");
    EXPECT_EQ(count("products"), 2);

    db().run("UPDATE products SET stock = 8.995 WHERE id = ?", a);
    const KitOut kit = kits().create_kit(in);
    EXPECT_TRUE(kit.is_kit);
    EXPECT_FALSE(kit.is_service);
    EXPECT_DOUBLE_EQ(kit.stock, 3);
    EXPECT_EQ(kit.unit, "компл");
    // Per kit: 10.5 × 3 + 1 × 1.
    EXPECT_DOUBLE_EQ(kit.purchase_price, 32.5);
    ASSERT_EQ(kit.items.size(), 2u);
    EXPECT_EQ(kit.items[0].product_name, "A");
    EXPECT_DOUBLE_EQ(kit.items[0].quantity, 3);
    EXPECT_EQ(kit.items[1].product_name, "B");
    EXPECT_NEAR(stock(a), -0.005, 1e-9);
    EXPECT_DOUBLE_EQ(stock(b), 0);
    // Assembly moves no money.
    EXPECT_EQ(count("operations"), 0);
}

TEST_F(KitServiceTest, CreationRefusalsWriteNothing) {
    const auto a = add_goods("A", 10);
    const auto service_row = add_goods("Услуга", 0, 0, true);
    const auto inner = kits().create_kit(kit_of({{a, 1}}, 1, "INNER")).id;
    const auto gone = add_goods("Старый", 5);
    db().run("UPDATE products SET is_active = 0 WHERE id = ?", gone);
    const auto products_before = count("products");
    const auto stock_before = stock(a);

    struct Case {
        std::function<void(KitCreate&)> change;
        std::string message;
    };
    const std::vector<Case> cases = {
        {[](KitCreate& k) { k.name = " "; }, "Укажите название комплекта"},
        {[](KitCreate& k) { k.sku = ""; }, "Укажите артикул"},
        {[](KitCreate& k) { k.sale_price = -1; }, "Цена продажи не может быть отрицательной"},
        {[](KitCreate& k) { k.qty = 0; }, "Количество комплектов должно быть больше нуля"},
        {[](KitCreate& k) { k.category_id = 99; }, "Категория не найдена"},
        {[](KitCreate& k) { k.sku = "sku-a"; }, "Артикул «sku-a» уже используется"},
        {[](KitCreate& k) { k.items.clear(); }, "Добавьте хотя бы один товар в комплект"},
        {[](KitCreate& k) {
             k.items = {{0, 1}};
         },
         "Некорректный товар в комплекте"},
        {[&](KitCreate& k) {
             k.items = {{a, 0}};
         },
         "Количество в комплекте должно быть больше нуля"},
        {[](KitCreate& k) {
             k.items = {{999, 1}};
         },
         "Товар #999 не найден"},
        {[&](KitCreate& k) {
             k.items = {{gone, 1}};
         },
         "Товар #" + std::to_string(gone) + " не найден"},
        {[&](KitCreate& k) {
             k.items = {{service_row, 1}};
         },
         "«Услуга» — услуга, её нельзя добавить в комплект"},
        {[&](KitCreate& k) {
             k.items = {{inner, 1}};
         },
         "«Набор» — уже комплект, вложенные комплекты запрещены"},
    };
    for (const auto& c : cases) {
        KitCreate in = kit_of({{a, 1}});
        c.change(in);
        EXPECT_EQ(rule_message([&] { kits().create_kit(in); }), c.message);
    }
    EXPECT_EQ(count("products"), products_before);
    EXPECT_DOUBLE_EQ(stock(a), stock_before);
}

TEST_F(KitServiceTest, CompositionChangeMovesStockOfAssembledKits) {
    const auto a = add_goods("A", 5, 10);
    const auto b = add_goods("B", 5, 30);
    const auto kit = kits().create_kit(kit_of({{a, 1}}, 2)).id;
    EXPECT_DOUBLE_EQ(stock(a), 3);

    KitUpdate change;
    change.items = {true, std::vector<KitItemIn>{{b, 1}}};
    const auto out = kits().update_kit(kit, change);
    ASSERT_TRUE(out.has_value());
    EXPECT_DOUBLE_EQ(stock(a), 5);
    EXPECT_DOUBLE_EQ(stock(b), 3);
    EXPECT_DOUBLE_EQ(out->stock, 2);
    EXPECT_DOUBLE_EQ(out->purchase_price, 30);
    ASSERT_EQ(out->items.size(), 1u);
    EXPECT_EQ(out->items[0].product_id, b);

    KitUpdate greedy;
    greedy.items = {true, std::vector<KitItemIn>{{b, 3}}};
    EXPECT_EQ(rule_message([&] { kits().update_kit(kit, greedy); }),
              "Недостаточно «B»: нужно ещё 4, на складе 3");
    EXPECT_DOUBLE_EQ(stock(b), 3);
}

TEST_F(KitServiceTest, CompositionChangeOfKitWithoutStockMovesNothing) {
    const auto a = add_goods("A", 1);
    const auto b = add_goods("B", 0);
    const auto kit = kits().create_kit(kit_of({{a, 1}})).id;
    db().run("UPDATE products SET stock = 0 WHERE id = ?", kit);

    KitUpdate change;
    change.items = {true, std::vector<KitItemIn>{{b, 5}}};
    change.name = {true, " Новый набор "};
    change.unit = {true, std::nullopt};
    ASSERT_TRUE(kits().update_kit(kit, change).has_value());
    EXPECT_DOUBLE_EQ(stock(a), 0);
    EXPECT_DOUBLE_EQ(stock(b), 0);
    const auto stored = *kits().get_kit(kit);
    EXPECT_EQ(stored.name, "Новый набор");
    EXPECT_EQ(stored.unit, "компл");
    ASSERT_EQ(stored.items.size(), 1u);
    EXPECT_DOUBLE_EQ(stored.items[0].quantity, 5);
}

TEST_F(KitServiceTest, UpdateRefusalsAndNotAKit) {
    const auto a = add_goods("A", 10);
    const auto kit = kits().create_kit(kit_of({{a, 1}})).id;
    EXPECT_FALSE(kits().update_kit(a, {}).has_value());
    EXPECT_FALSE(kits().get_kit(a).has_value());
    EXPECT_EQ(kits().update_kit(kit, {})->name, "Набор");

    struct Case {
        std::function<void(KitUpdate&)> change;
        std::string message;
    };
    const std::vector<Case> cases = {
        {[](KitUpdate& k) {
             k.name = {true, std::nullopt};
         },
         "Укажите название комплекта"},
        {[](KitUpdate& k) {
             k.sku = {true, " "};
         },
         "Укажите артикул"},
        {[](KitUpdate& k) {
             k.sku = {true, "sku-A"};
         },
         "Артикул «sku-A» уже используется"},
        {[](KitUpdate& k) {
             k.sale_price = {true, -5.0};
         },
         "Цена продажи не может быть отрицательной"},
        {[](KitUpdate& k) {
             k.sale_price = {true, std::nullopt};
         },
         "Укажите цену продажи"},
        {[](KitUpdate& k) {
             k.category_id = {true, 50};
         },
         "Категория не найдена"},
        // Refused before any component is loaded, so the missing #999 is not what is reported.
        {[&](KitUpdate& k) {
             k.items = {true, std::vector<KitItemIn>{{999, 1}, {kit, 1}}};
         },
         "Комплект не может содержать сам себя"},
    };
    for (const auto& c : cases) {
        KitUpdate in;
        c.change(in);
        EXPECT_EQ(rule_message([&] { kits().update_kit(kit, in); }), c.message);
    }
    EXPECT_EQ(kits().get_kit(kit)->sku, "KIT");
}

TEST_F(KitServiceTest, RetiringAKitGivesItsComponentsBack) {
    const auto a = add_goods("A", 6);
    const auto kit = kits().create_kit(kit_of({{a, 3}}, 2)).id;
    EXPECT_DOUBLE_EQ(stock(a), 0);
    EXPECT_TRUE(catalog().delete_product(kit));
    EXPECT_DOUBLE_EQ(stock(a), 6);
    EXPECT_EQ(count("product_kit_items"), 0);
    const auto retired = kits().get_kit(kit);
    ASSERT_TRUE(retired.has_value());
    EXPECT_FALSE(retired->is_active);
    EXPECT_DOUBLE_EQ(retired->stock, 0);
}

TEST_F(KitServiceTest, InventoryBuysSurplusesAndJournalsShortages) {
    const auto surplus = add_goods("Болт", 1, 40);
    const auto shortage = add_goods("Гайка", 3.5, 7);
    const auto same = add_goods("Шайба", 2);
    const auto free_surplus = add_goods("Даром", 0, 0);
    const auto service_row = add_goods("Монтаж", 0, 0, true);
    const auto account = add_account("Касса", 1000);

    InventoryApplyIn in;
    in.lines = {
        {surplus, 3.5}, {shortage, 1}, {same, 2.00005}, {free_surplus, 4}, {service_row, 9}};
    in.account_id = account;
    in.note = "  учёт  ";
    const InventoryApplyOut out = kits().apply_inventory(in);
    EXPECT_EQ(out.adjusted, 3);
    EXPECT_EQ(out.unchanged, 1);
    EXPECT_DOUBLE_EQ(out.total_surplus, 6.5);
    EXPECT_DOUBLE_EQ(out.total_shortage, 2.5);
    EXPECT_DOUBLE_EQ(out.cost, 100);
    EXPECT_EQ(out.message, "Обновлено позиций: 3. Излишек: 6.5, недостача: 2.5.");
    EXPECT_DOUBLE_EQ(stock(surplus), 3.5);
    EXPECT_DOUBLE_EQ(stock(shortage), 1);
    EXPECT_DOUBLE_EQ(stock(same), 2);
    EXPECT_DOUBLE_EQ(stock(service_row), 0);
    EXPECT_DOUBLE_EQ(*db().scalar_real("SELECT balance FROM accounts WHERE id = ?", account), 900);

    auto ops = db().query(
        "SELECT account_id, title, detail, amount, created_at FROM operations ORDER BY id");
    ASSERT_TRUE(ops.step());
    EXPECT_EQ(ops.opt_int64(0), account);
    EXPECT_EQ(ops.text(1), "Инвентаризация · излишек");
    EXPECT_EQ(ops.text(2),
              "Инвентаризация · Болт · SKU-Болт · +2.5 шт × 40 ₽ · "
              "учёт");
    EXPECT_DOUBLE_EQ(ops.real(3), 100);
    EXPECT_EQ(ops.text(4), "2026-03-15 12:00:00");
    ASSERT_TRUE(ops.step());
    EXPECT_FALSE(ops.opt_int64(0).has_value());
    EXPECT_EQ(ops.text(1), "Инвентаризация · недостача");
    EXPECT_EQ(ops.text(2), "Инвентаризация · Гайка · SKU-Гайка · \u22122.5 шт · учёт");
    EXPECT_DOUBLE_EQ(ops.real(3), 0);
    // The free surplus changes stock and writes no operation.
    EXPECT_FALSE(ops.step());
}

TEST_F(KitServiceTest, InventoryWithOnlyShortagesNeedsNoAccount) {
    const auto p = add_goods("Гайка", 1, 7);
    InventoryApplyIn in;
    // A count of −0.005 is within tolerance and sets the stock to 0.
    in.lines = {{p, -0.005}};
    const auto out = kits().apply_inventory(in);
    EXPECT_EQ(out.adjusted, 1);
    EXPECT_DOUBLE_EQ(stock(p), 0);
    EXPECT_EQ(*db().scalar_int("SELECT COUNT(*) FROM operations WHERE account_id IS NULL "
                               "AND amount = 0"),
              1);
}

TEST_F(KitServiceTest, InventoryRefusalsWriteNothing) {
    const auto p = add_goods("Болт", 1, 40);
    const auto service_row = add_goods("Монтаж", 0, 0, true);
    const auto poor = add_account("Касса", 50);
    struct Case {
        InventoryApplyIn in;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{{}, poor, {}}, "Нет позиций для применения"},
        {{{{999, 1}}, poor, {}}, "Товар #999 не найден"},
        {{{{p, -0.01}}, poor, {}}, "Факт по «Болт» не может быть отрицательным"},
        {{{{p, 3}}, std::nullopt, {}}, "Есть излишки с себестоимостью — выберите счёт списания"},
        {{{{p, 3}}, 999, {}}, "Счёт не найден"},
        {{{{p, 0}, {p, 3}}, poor, {}},
         "Недостаточно средств на «Касса». Нужно 80 ₽, "
         "доступно "
         "50 "
         "₽"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rule_message([&] { kits().apply_inventory(c.in); }), c.message);
    }
    EXPECT_DOUBLE_EQ(stock(p), 1);
    EXPECT_EQ(count("operations"), 0);

    InventoryApplyIn unchanged;
    unchanged.lines = {{p, 1}, {service_row, 5}};
    const auto out = kits().apply_inventory(unchanged);
    EXPECT_EQ(out.adjusted, 0);
    EXPECT_EQ(out.unchanged, 1);
    EXPECT_EQ(out.message, "Расхождений нет — остатки не менялись");
}

}  // namespace
