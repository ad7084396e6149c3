// Suppliers and supply orders: payment when ordered, acceptance into stock, refund on deletion.
// GCC 12 warns about fields left out of designated initializers; leaving them at their
// defaults is the point here.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include <gtest/gtest.h>

#include "backend/catalog/supply_service.h"
#include "backend/test_support.h"
#include "backend/wire/errors.h"

using namespace vendello;
using namespace vendello::backend;

namespace {

class SupplyServiceTest : public test::ServiceTest {
protected:
    SupplyService& supplies() { return service().supplies(); }
    Database& db() { return service().core().db(); }

    std::int64_t add_account(const std::string& name, double balance, bool active = true) {
        db().run("INSERT INTO accounts (name, kind, balance, is_active) VALUES (?, 'cash', ?, ?)",
                 name, balance, active ? 1 : 0);
        return db().last_insert_id();
    }
    std::int64_t add_category(const std::string& name) {
        db().run("INSERT INTO categories (name) VALUES (?)", name);
        return db().last_insert_id();
    }
    std::int64_t add_product(const std::string& sku, const std::string& name,
                             std::optional<std::int64_t> category_id, double stock,
                             double sale_price, bool is_service = false, bool active = true) {
        db().run(
            "INSERT INTO products (sku, name, category_id, purchase_price, sale_price, stock, "
            "is_service, is_active) VALUES (?, ?, ?, 10, ?, ?, ?, ?)",
            sku, name, category_id, sale_price, stock, is_service ? 1 : 0, active ? 1 : 0);
        return db().last_insert_id();
    }
    std::int64_t add_supplier(const std::string& name) {
        return supplies().create_supplier(SupplierCreate{.name = name}).id;
    }
    double balance(std::int64_t account_id) {
        return db().scalar_real("SELECT balance FROM accounts WHERE id = ?", account_id).value();
    }
    std::int64_t count(const std::string& table) {
        return db().scalar_int("SELECT COUNT(*) FROM " + table).value();
    }
    SupplyCreate order(const std::string& name, double qty, double price,
                       std::optional<std::int64_t> category_id,
                       std::optional<std::int64_t> account_id) {
        SupplyCreate in;
        in.product_name = name;
        in.qty = qty;
        in.purchase_price = price;
        in.category_id = category_id;
        in.account_id = account_id;
        return in;
    }
};

struct JournalRow {
    std::string kind, title, detail, created_at;
    double amount = 0;
};

JournalRow last_journal_row(Database& db) {
    auto row = db.query(
        "SELECT kind, title, detail, amount, created_at FROM operations ORDER BY id DESC LIMIT 1");
    EXPECT_TRUE(row.step());
    return {row.text(0), row.text(1), row.text(2), row.text(4), row.real(3)};
}

}  // namespace

TEST_F(SupplyServiceTest, PlacingAnOrderPaysFromTheAccountAndJournalsIt) {
    const auto cash = add_account("Касса", 1000);
    const auto drinks = add_category("Напитки");
    const auto supplier = add_supplier("ООО Вода");
    auto in = order("  Вода 0,5 л ", 12, 25, drinks, cash);
    in.supplier_id = supplier;
    in.sale_price = 0;  // falls back to the purchase price

    const SupplyOut out = supplies().create_supply(in);

    EXPECT_EQ(out.product_name, "Вода 0,5 л");
    EXPECT_EQ(out.status, "pending");
    EXPECT_EQ(out.supplier, "ООО Вода");
    EXPECT_EQ(out.supplier_id, supplier);
    EXPECT_EQ(out.category, "Напитки");
    EXPECT_EQ(out.sale_price, 25);
    EXPECT_EQ(out.total, 300);
    EXPECT_EQ(out.account_id, cash);
    EXPECT_EQ(out.created_at, "2026-03-15 12:00:00");
    EXPECT_FALSE(out.product_id.has_value());
    EXPECT_FALSE(out.accepted_at.has_value());

    EXPECT_DOUBLE_EQ(balance(cash), 700);
    const JournalRow journal = last_journal_row(db());
    EXPECT_EQ(journal.kind, "expense");
    EXPECT_EQ(journal.title, "Заказ поставки");
    EXPECT_EQ(journal.detail, "Вода 0,5 л × 12 · поставка #" + std::to_string(out.id));
    EXPECT_DOUBLE_EQ(journal.amount, 300);
    EXPECT_EQ(journal.created_at, "2026-03-15 12:00:00");
    EXPECT_EQ(supplies().get_supplier(supplier)->supplies_count, 1);
}

TEST_F(SupplyServiceTest, KopeckFractionsAreChargedRoundedAndRefundedInFull) {
    const auto cash = add_account("Касса", 10);
    const auto cat = add_category("Мелочи");

    const SupplyOut out = supplies().create_supply(order("Скрепка", 3, 0.333, cat, cash));
    EXPECT_DOUBLE_EQ(out.total, 0.999);
    EXPECT_DOUBLE_EQ(balance(cash), 9);
    EXPECT_DOUBLE_EQ(last_journal_row(db()).amount, 1.0);

    clock().set_fixed_local("2026-03-16 09:30:00");
    ASSERT_TRUE(supplies().delete_supply(out.id));
    // What was taken comes back to the kopeck.
    EXPECT_DOUBLE_EQ(balance(cash), 10);
    const JournalRow refund = last_journal_row(db());
    EXPECT_EQ(refund.kind, "income");
    EXPECT_EQ(refund.title, "Отмена поставки");
    EXPECT_EQ(refund.detail, "Возврат · поставка #" + std::to_string(out.id));
    EXPECT_DOUBLE_EQ(refund.amount, 1.0);
    EXPECT_EQ(refund.created_at, "2026-03-16 09:30:00");
    EXPECT_EQ(count("supply_orders"), 0);
}

TEST_F(SupplyServiceTest, RefusedOrdersWriteNothing) {
    const auto cash = add_account("Касса", 1000);
    const auto retired = add_account("Старая касса", 5000, false);
    const auto cat = add_category("Товары");

    struct Case {
        const char* label;
        SupplyCreate in;
        const char* message;
    };
    auto with_supplier = order("Мыло", 1, 10, cat, cash);
    with_supplier.supplier_id = 999;
    auto null_qty = order("Мыло", 1, 10, cat, cash);
    null_qty.qty.reset();
    const std::vector<Case> cases = {
        {"blank name", order("   ", 1, 10, cat, cash), "Укажите название товара"},
        {"zero qty", order("Мыло", 0, 10, cat, cash), "Количество должно быть больше нуля"},
        {"null qty", null_qty, "Количество должно быть больше нуля"},
        {"negative price", order("Мыло", 1, -1, cat, cash),
         "Цена закупки не может быть отрицательной"},
        {"no category", order("Мыло", 1, 10, std::nullopt, cash), "Выберите категорию для склада"},
        {"unknown category", order("Мыло", 1, 10, 999, cash), "Категория не найдена"},
        {"unknown supplier", with_supplier, "Поставщик не найден"},
        {"no account", order("Мыло", 1, 10, cat, std::nullopt),
         "Выберите счёт для списания суммы заказа"},
        {"unknown account", order("Мыло", 1, 10, cat, 999), "Счёт не найден"},
        {"retired account", order("Мыло", 1, 10, cat, retired), "Счёт не найден"},
        {"free order, unknown account", order("Мыло", 1, 0, cat, 999), "Счёт не найден"},
        {"short of money", order("Мыло", 3, 500, cat, cash),
         "Недостаточно средств на «Касса». Нужно 1 500 ₽, "
         "доступно "
         "1 "
         "000 "
         "₽"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        try {
            supplies().create_supply(c.in);
            ADD_FAILURE() << "no error";
        } catch (const RuleError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    EXPECT_EQ(count("supply_orders"), 0);
    EXPECT_EQ(count("operations"), 0);
    EXPECT_DOUBLE_EQ(balance(cash), 1000);
    EXPECT_DOUBLE_EQ(balance(retired), 5000);
}

TEST_F(SupplyServiceTest, TheBalanceToleranceLetsAnAlmostFullAccountPay) {
    const auto cash = add_account("Касса", 99.995);
    const auto cat = add_category("Товары");
    supplies().create_supply(order("Мыло", 1, 100, cat, cash));
    EXPECT_NEAR(balance(cash), -0.005, 1e-9);
}

TEST_F(SupplyServiceTest, AcceptingCreatesTheProductWithTheNextGeneratedSku) {
    const auto cat = add_category("Бытовое");
    add_product("ART-10041", "Старое", cat, 0, 1);
    add_product("art-00007", "Мелкое", cat, 0, 1);
    add_product("ART-12X", "Чужое", cat, 0, 1);
    add_product("ART-99999", "Удалённое", cat, 0, 1, false, false);
    auto in = order("Губка", 4, 15, cat, std::nullopt);
    in.purchase_price = 0;  // free: no account needed
    in.sale_price = 30;
    const auto placed = supplies().create_supply(in);

    clock().set_fixed_local("2026-03-20 08:00:00");
    const auto accepted = supplies().accept_supply(placed.id);
    ASSERT_TRUE(accepted);
    EXPECT_EQ(accepted->status, "accepted");
    EXPECT_EQ(accepted->accepted_at, "2026-03-20 08:00:00");  // local time
    ASSERT_TRUE(accepted->product_id);

    auto p = db().query(
        "SELECT sku, name, category_id, purchase_price, sale_price, stock, unit, is_service "
        "FROM products WHERE id = ?",
        *accepted->product_id);
    ASSERT_TRUE(p.step());
    // Retired products count too: the next number follows ART-99999.
    EXPECT_EQ(p.text("sku"), "ART-100000");
    EXPECT_EQ(p.text("name"), "Губка");
    EXPECT_EQ(p.int64("category_id"), cat);
    EXPECT_DOUBLE_EQ(p.real("purchase_price"), 0);
    EXPECT_DOUBLE_EQ(p.real("sale_price"), 30);
    EXPECT_DOUBLE_EQ(p.real("stock"), 4);
    EXPECT_EQ(p.text("unit"), "шт");
    EXPECT_EQ(p.int64("is_service"), 0);
    EXPECT_EQ(count("operations"), 0);  // accepting moves no money

    // A second acceptance, and an unknown order, find nothing.
    EXPECT_FALSE(supplies().accept_supply(placed.id));
    EXPECT_FALSE(supplies().accept_supply(999));
}

TEST_F(SupplyServiceTest, NextSkuStartsAtTenThousandAndFollowsTheLargest) {
    Operation op(service().core());
    EXPECT_EQ(SupplyService::next_product_sku(op), "ART-10000");
    op.db().run("INSERT INTO products (sku, name) VALUES ('ART-10041', 'a'), ('art-5', 'b')");
    EXPECT_EQ(SupplyService::next_product_sku(op), "ART-10042");
}

TEST_F(SupplyServiceTest, AcceptingIntoAnExistingProductRefreshesItsPricesAndCategory) {
    const auto cash = add_account("Касса", 1000);
    const auto old_cat = add_category("Разное");
    const auto new_cat = add_category("Молочное");
    const auto service_id = add_product("SRV-1", "молоко", old_cat, 0, 5, true);
    const auto retired_id = add_product("OLD-1", "МОЛОКО", old_cat, 0, 5, false, false);
    const auto milk = add_product("MLK-1", "Молоко", old_cat, 2, 80);
    add_product("MLK-2", "молоко", old_cat, 0, 70);  // a later twin: the smallest id wins

    // Names match regardless of case, Cyrillic letters included.
    auto in = order("  молоко ", 10, 50, new_cat, cash);
    in.sale_price = 90;
    const auto accepted = supplies().accept_supply(supplies().create_supply(in).id);
    ASSERT_TRUE(accepted);
    EXPECT_EQ(accepted->product_id, milk);
    EXPECT_EQ(accepted->category_id, new_cat);

    auto p = db().query(
        "SELECT category_id, purchase_price, sale_price, stock FROM products WHERE id = ?", milk);
    ASSERT_TRUE(p.step());
    EXPECT_EQ(p.int64(0), new_cat);
    EXPECT_DOUBLE_EQ(p.real(1), 50);
    EXPECT_DOUBLE_EQ(p.real(2), 90);
    EXPECT_DOUBLE_EQ(p.real(3), 12);
    for (const auto untouched : {service_id, retired_id}) {
        EXPECT_DOUBLE_EQ(
            db().scalar_real("SELECT stock FROM products WHERE id = ?", untouched).value(), 0);
    }
}

TEST_F(SupplyServiceTest, AFreeOrderKeepsTheProductsSalePrice) {
    const auto cat = add_category("Разное");
    const auto pen = add_product("PEN-1", "Ручка", cat, 1, 45);
    const auto accepted =
        supplies().accept_supply(supplies().create_supply(order("Ручка", 5, 0, cat, {})).id);
    ASSERT_TRUE(accepted);
    auto p = db().query("SELECT purchase_price, sale_price, stock FROM products WHERE id = ?", pen);
    ASSERT_TRUE(p.step());
    EXPECT_DOUBLE_EQ(p.real(0), 0);
    EXPECT_DOUBLE_EQ(p.real(1), 45);
    EXPECT_DOUBLE_EQ(p.real(2), 6);
}

TEST_F(SupplyServiceTest, AnOrderThatLostItsCategoryIsNotAccepted) {
    const auto cat = add_category("Временная");
    const auto placed = supplies().create_supply(order("Лампа", 1, 0, cat, {}));
    db().run("DELETE FROM categories WHERE id = ?", cat);
    try {
        supplies().accept_supply(placed.id);
        ADD_FAILURE() << "no error";
    } catch (const RuleError& e) {
        EXPECT_STREQ(e.what(),
                     "У поставки не указана категория. Создайте заказ заново с категорией.");
    }
    EXPECT_EQ(count("products"), 0);
    EXPECT_EQ(supplies().list_supplies("pending").size(), 1u);
}

TEST_F(SupplyServiceTest, DeletingAnAcceptedOrderRefundsNothingAndKeepsTheGoods) {
    const auto cash = add_account("Касса", 1000);
    const auto cat = add_category("Товары");
    const auto placed = supplies().create_supply(order("Мыло", 2, 100, cat, cash));
    const auto accepted = supplies().accept_supply(placed.id);
    ASSERT_TRUE(accepted);

    ASSERT_TRUE(supplies().delete_supply(placed.id));
    EXPECT_DOUBLE_EQ(balance(cash), 800);
    EXPECT_EQ(count("operations"), 1);
    EXPECT_DOUBLE_EQ(
        db().scalar_real("SELECT stock FROM products WHERE id = ?", *accepted->product_id).value(),
        2);
    EXPECT_FALSE(supplies().delete_supply(placed.id));
}

TEST_F(SupplyServiceTest, SuppliesAreListedNewestFirstAndByStatus) {
    const auto cat = add_category("Товары");
    const auto first = supplies().create_supply(order("Первый", 1, 0, cat, {}));
    clock().set_fixed_local("2026-03-16 12:00:00");
    const auto second = supplies().create_supply(order("Второй", 1, 0, cat, {}));
    supplies().accept_supply(first.id);

    const auto all = supplies().list_supplies(std::nullopt);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].id, second.id);
    EXPECT_EQ(all[1].id, first.id);
    const auto accepted = supplies().list_supplies("accepted");
    ASSERT_EQ(accepted.size(), 1u);
    EXPECT_EQ(accepted[0].id, first.id);
    EXPECT_EQ(supplies().list_supplies("").size(), 2u);
}

TEST_F(SupplyServiceTest, SupplierNamesAreTrimmedUniqueAndOptionalTextsNulled) {
    SupplierCreate in;
    in.name = "  Молочный двор ";
    in.phone = " +7 900 ";
    in.email = "   ";
    const SupplierOut out = supplies().create_supplier(in);
    EXPECT_EQ(out.name, "Молочный двор");
    EXPECT_EQ(out.phone, "+7 900");
    EXPECT_FALSE(out.email.has_value());
    EXPECT_FALSE(out.contact_name.has_value());
    EXPECT_EQ(out.supplies_count, 0);
    EXPECT_EQ(out.created_at, "2026-03-15 12:00:00");  // local time

    for (const auto& [name, message] : std::vector<std::pair<std::string, std::string>>{
             {"  ", "Укажите название поставщика"},
             {"МОЛОЧНЫЙ ДВОР", "Поставщик с таким названием уже есть"}}) {
        try {
            supplies().create_supplier(SupplierCreate{.name = name});
            ADD_FAILURE() << name;
        } catch (const RuleError& e) {
            EXPECT_EQ(e.what(), message);
        }
    }
    EXPECT_EQ(count("suppliers"), 1);
}

TEST_F(SupplyServiceTest, SupplierSearchLooksAtNameContactPhoneAndEmail) {
    SupplierCreate a{.name = "бета", .contact_name = "Иван Петров"};
    SupplierCreate b{.name = "Альфа", .phone = "+7 912 555"};
    SupplierCreate c{.name = "alpha", .email = "sales@milk.ru"};
    for (const auto& in : {a, b, c}) {
        supplies().create_supplier(in);
    }
    auto names = [&](const std::string& q) {
        std::vector<std::string> out;
        for (const auto& s : supplies().list_suppliers(q)) {
            out.push_back(s.name);
        }
        return out;
    };
    EXPECT_EQ(names("  "), (std::vector<std::string>{"alpha", "Альфа", "бета"}));
    EXPECT_EQ(names("иван"), (std::vector<std::string>{"бета"}));
    EXPECT_EQ(names("912"), (std::vector<std::string>{"Альфа"}));
    EXPECT_EQ(names("MILK"), (std::vector<std::string>{"alpha"}));
    EXPECT_TRUE(names("нет такого").empty());
}

TEST_F(SupplyServiceTest, UpdatingASupplierChangesOnlyTheFieldsSent) {
    SupplierCreate in{.name = "Вектор", .contact_name = "Анна", .phone = "111", .note = "опт"};
    const auto id = supplies().create_supplier(in).id;
    const auto other = add_supplier("Прайм");

    SupplierUpdate patch;
    patch.name = {true, std::nullopt};        // null name: kept
    patch.phone = {true, std::string("  ")};  // empty: cleared
    patch.note = {true, std::nullopt};        // null: cleared
    patch.email = {true, std::string(" a@b.c ")};
    const SupplierOut out = supplies().update_supplier(id, patch);
    EXPECT_EQ(out.name, "Вектор");
    EXPECT_EQ(out.contact_name, "Анна");  // absent: kept
    EXPECT_FALSE(out.phone.has_value());
    EXPECT_FALSE(out.note.has_value());
    EXPECT_EQ(out.email, "a@b.c");

    // Keeping its own name in another case is allowed; taking another's is not.
    SupplierUpdate rename;
    rename.name = {true, std::string("ВЕКТОР")};
    EXPECT_EQ(supplies().update_supplier(id, rename).name, "ВЕКТОР");
    rename.name = {true, std::string("прайм")};
    EXPECT_THROW(
        {
            try {
                supplies().update_supplier(id, rename);
            } catch (const RuleError& e) {
                EXPECT_STREQ(e.what(), "Поставщик с таким названием уже есть");
                throw;
            }
        },
        RuleError);
    EXPECT_EQ(supplies().get_supplier(other)->name, "Прайм");
    try {
        supplies().update_supplier(999, rename);
        ADD_FAILURE() << "no error";
    } catch (const RuleError& e) {
        EXPECT_STREQ(e.what(), "Поставщик не найден");
    }
}

TEST_F(SupplyServiceTest, DeletingASupplierKeepsItsOrdersWithoutSupplier) {
    const auto cat = add_category("Товары");
    const auto supplier = add_supplier("Уходящий");
    auto in = order("Мыло", 1, 0, cat, {});
    in.supplier_id = supplier;
    const auto placed = supplies().create_supply(in);

    ASSERT_TRUE(supplies().delete_supplier(supplier));
    EXPECT_FALSE(supplies().get_supplier(supplier));
    const auto orders = supplies().list_supplies(std::nullopt);
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0].id, placed.id);
    EXPECT_FALSE(orders[0].supplier.has_value());
    EXPECT_FALSE(orders[0].supplier_id.has_value());
    EXPECT_FALSE(supplies().delete_supplier(supplier));
}
