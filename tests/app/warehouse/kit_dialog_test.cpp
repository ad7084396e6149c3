// The kit editor and the product picker against a real server: the composition adds up, the
// price follows it, and saving assembles or changes the kit with its components' stock.
#include <gtest/gtest.h>

#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableView>

#include "app/api/call_runner.h"
#include "app/api/product_cache.h"
#include "app/catalog/category_tree_combo.h"
#include "app/served_app_test.h"
#include "app/warehouse/kit_dialog.h"
#include "app/warehouse/numbered_sku.h"
#include "app/warehouse/product_pick_dialog.h"
#include "backend/catalog/kit_service.h"
#include "backend/service/backend_service.h"

namespace vendello::test {
namespace {

using namespace vendello::app;

// The suggestion is the highest number in the series plus one, never below the floor, padded with
// zeros to at least five digits. Case is ignored when matching, so kit-01500 leads to KIT-01501,
// while another prefix, a bare prefix and a tail such as 12A are skipped. KIT-00007 would give 8,
// so the floor of 1000 wins. ART-99999 grows to six digits, and a number too long for the integer
// type is skipped, which leaves the floor.
TEST(NumberedSkuTest, NextOfTheSeries) {
    const struct {
        std::vector<QString> skus;
        QString prefix;
        long long floor;
        QString expected;
    } cases[] = {
        {{}, "KIT-", 1000, "KIT-01000"},
        {{"kit-01500", "KIT-12A", "ART-99999", "KIT-"}, "KIT-", 1000, "KIT-01501"},
        {{"KIT-00007"}, "KIT-", 1000, "KIT-01000"},
        {{"art-12345", "ART-12A"}, "ART-", 10000, "ART-12346"},
        {{"ART-99999"}, "ART-", 10000, "ART-100000"},
        {{"ART-99999999999999999999999"}, "ART-", 10000, "ART-10000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(suggest_numbered_sku(c.skus, c.prefix, c.floor), c.expected);
    }
}

class KitDialogTest : public ServedAppTest {
protected:
    KitDialogTest() {
        db().run("INSERT INTO categories (name) VALUES ('Комплектующие')");
        m_parts = db().last_insert_id();
        m_cpu = product("CPU-1", "Процессор", 10, 9000, 12000, m_parts);
        m_ram = product("RAM-1", "Память", 20, 2000, 3000.5, std::nullopt);
        m_empty = product("SSD-1", "Накопитель", 0, 3000, 4000, m_parts);
        db().run(
            "INSERT INTO products (sku, name, is_service, sale_price) VALUES ('SRV-1', "
            "'Сборка', 1, 1500)");
        m_service = db().last_insert_id();
        product_cache().reload_now();
    }
    std::int64_t product(const char* sku, const char* name, double stock, double purchase,
                         double sale, std::optional<std::int64_t> category) {
        db().run(
            "INSERT INTO products (sku, name, stock, purchase_price, sale_price, "
            "category_id) VALUES (?, ?, ?, ?, ?, ?)",
            sku, name, stock, purchase, sale, category);
        return db().last_insert_id();
    }
    double stock(std::int64_t id) {
        return db().scalar_real("SELECT stock FROM products WHERE id = ?", id).value_or(-1);
    }

    std::int64_t m_parts = 0, m_cpu = 0, m_ram = 0, m_empty = 0, m_service = 0;
};

TEST_F(KitDialogTest, ComposingAddsUpAndThePriceFollowsTheComposition) {
    KitDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), "Новый комплект");
    EXPECT_EQ(dialog.sku_field()->text(), "KIT-01000");

    // The picker offers goods in stock only; a pick adds its quantity.
    ScriptedDialogs dialogs;
    QStringList offered;
    dialogs.then([&](QDialog& d) {
        auto& picker = dynamic_cast<ProductPickDialog&>(d);
        for (int row = 0; row < picker.model()->rowCount(); ++row) {
            offered << picker.model()->product(row).sku;
        }
        picker.quantity()->setValue(2);
        picker.pick();
        return d.result();
    });
    dialog.add_component();
    EXPECT_EQ(offered, (QStringList{"RAM-1", "CPU-1"}));
    ASSERT_EQ(dialog.lines().size(), 1u);
    EXPECT_EQ(dialog.lines()[0].product_id, m_ram);
    EXPECT_EQ(dialog.lines()[0].quantity, 2);

    dialog.add_product(m_cpu, 1);
    dialog.add_product(m_ram, 1);
    ASSERT_EQ(dialog.lines().size(), 2u) << "a product picked twice adds up on its line";
    EXPECT_EQ(dialog.lines()[0].quantity, 3);
    EXPECT_DOUBLE_EQ(dialog.sale_field()->value(), 3 * 3000.5 + 12000);

    // A price typed by hand stays through a change of the kit count, not of a quantity.
    dialog.sale_field()->setValue(20000);
    dialog.count_field()->setValue(2);
    EXPECT_DOUBLE_EQ(dialog.sale_field()->value(), 20000);
    EXPECT_EQ(dialog.cost_label()->text().toStdString(),
              "Закупка 1 комплекта: 15 000 ₽ · продажа компонентов: 21 001,50 "
              "₽ "
              "· "
              "цена "
              "комплекта: 20 000 ₽ · списание закупки на 2 шт: 30 000 ₽ "
              "· "
              "позиций: "
              "2");
    dialog.set_line_quantity(1, 2);
    EXPECT_DOUBLE_EQ(dialog.sale_field()->value(), 3 * 3000.5 + 24000);
    dialog.remove_line(0);
    EXPECT_DOUBLE_EQ(dialog.sale_field()->value(), 24000);
}

// One dialog goes through the refusals in turn and is then saved, which shows that a refusal loses
// nothing already entered.
TEST_F(KitDialogTest, SavingAssemblesTheKitAndRefusalsSayWhy) {
    ScriptedPrompts prompts;
    KitDialog dialog;
    const struct {
        QString name;
        QString sku;
        bool with_line;
        QString message;
    } refusals[] = {
        {"", "KIT-1", true, "Укажите название."},
        {"ПК", " ", true, "Укажите артикул."},
        {"ПК", "KIT-1", false, "Добавьте товары в комплект."},
    };
    for (const auto& c : refusals) {
        // Each case first brings the composition to the state it needs: the first adds the
        // processor, the second finds it there, the third removes it.
        if (c.with_line && dialog.lines().empty()) {
            dialog.add_product(m_cpu, 1);
        }
        if (!c.with_line && !dialog.lines().empty()) {
            dialog.remove_line(0);
        }
        dialog.name_field()->setText(c.name);
        dialog.sku_field()->setText(c.sku);
        prompts.answer(StandardButton::Ok);
        dialog.save();
        EXPECT_EQ(prompts.messages().back().text, c.message);
        EXPECT_FALSE(dialog.created_kit());
    }
    dialog.add_product(m_cpu, 1);
    dialog.add_product(m_ram, 2);
    dialog.count_field()->setValue(3);
    // The price is zeroed last, since adding a component would recalculate it and the refusal
    // would not occur. The name and SKU are still those of the last case.
    dialog.sale_field()->setValue(0);
    prompts.answer(StandardButton::Ok);
    dialog.save();
    EXPECT_EQ(prompts.messages().back().text, "Укажите цену продажи больше нуля.");

    dialog.sale_field()->setValue(17500);
    dialog.category_picker()->set_category_id(m_parts);
    dialog.save();
    ASSERT_TRUE(dialog.created_kit());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const backend::KitOut& kit = *dialog.created_kit();
    EXPECT_EQ(kit.sku, "KIT-1");
    EXPECT_TRUE(kit.is_kit);
    EXPECT_DOUBLE_EQ(kit.stock, 3);
    EXPECT_DOUBLE_EQ(kit.sale_price, 17500);
    EXPECT_EQ(kit.category_id, m_parts);
    // Three kits with one processor and two memory modules each take 3 and 6 units from stock.
    EXPECT_DOUBLE_EQ(stock(m_cpu), 10 - 3);
    EXPECT_DOUBLE_EQ(stock(m_ram), 20 - 6);

    // The server's refusal is shown as it is and keeps the dialog open.
    KitDialog again;
    again.name_field()->setText("ПК 2");
    // The SKU repeats the kit just saved, so the dialog's own checks pass and the server refuses.
    again.sku_field()->setText("KIT-1");
    again.add_product(m_cpu, 1);
    prompts.answer(StandardButton::Ok);
    again.save();
    EXPECT_FALSE(again.created_kit());
    EXPECT_FALSE(prompts.messages().back().text.isEmpty());
    // The server's reason stands alone, without the general "could not" opening.
    EXPECT_FALSE(prompts.messages().back().text.startsWith("Не удалось"));
}

TEST_F(KitDialogTest, EditingShowsTheComponentsTotalAndKeepsAnEmptiedComponent) {
    backend::KitCreate in;
    in.name = "Набор";
    in.sku = "KIT-02000";
    in.sale_price = 99999;
    in.qty = 1;
    in.items = {{m_cpu, 1}, {m_ram, 1}};
    const auto kit = m_server->service().kits().create_kit(in);
    db().run("UPDATE products SET stock = 0 WHERE id = ?", m_ram);
    product_cache().reload_now();

    KitDialog dialog(nullptr, kit.id);
    EXPECT_EQ(dialog.windowTitle(), "Редактировать комплект");
    EXPECT_EQ(dialog.name_field()->text(), "Набор");
    ASSERT_EQ(dialog.lines().size(), 2u);
    EXPECT_DOUBLE_EQ(dialog.sale_field()->value(), 15000.5);
    EXPECT_EQ(dialog.cost_label()->text().toStdString(),
              "Закупка состава: 11 000 ₽ · продажа компонентов: 15 000,50 ₽ "
              "· "
              "цена "
              "комплекта: "
              "15 000,50 ₽ · позиций: 2");

    // The emptied component stays on the kit but cannot be picked again.
    ScriptedDialogs dialogs;
    QStringList offered;
    dialogs.then([&](QDialog& d) {
        auto& picker = dynamic_cast<ProductPickDialog&>(d);
        for (int row = 0; row < picker.model()->rowCount(); ++row) {
            offered << picker.model()->product(row).sku;
        }
        return int(QDialog::Rejected);
    });
    dialog.add_component();
    EXPECT_EQ(offered, (QStringList{"CPU-1"}));

    dialog.save();
    ASSERT_TRUE(dialog.created_kit());
    EXPECT_DOUBLE_EQ(
        db().scalar_real("SELECT sale_price FROM products WHERE id = ?", kit.id).value(), 15000.5);
}

// Opened directly with the cached products, the picker lists services too, unlike when it is
// opened from the kit editor.
TEST_F(KitDialogTest, PickerFiltersListsServicesAndAsksForARow) {
    ScriptedPrompts prompts;
    ProductPickDialog picker(nullptr, product_cache().products(),
                             product_cache().category_records(), QStringLiteral("Выбор позиции"));
    // The lambda reads the model anew at each call, so it reflects whatever filter is in force at
    // that moment.
    const auto listed = [&picker] {
        QStringList out;
        for (int row = 0; row < picker.model()->rowCount(); ++row) {
            out << picker.model()->product(row).sku;
        }
        return out;
    };
    // Goods without stock are left out; a service is listed whatever its stock.
    EXPECT_EQ(listed(), (QStringList{"RAM-1", "CPU-1", "SRV-1"}));
    picker.category_picker()->set_category_id(m_parts);
    // The picker filters again on this signal, so the test emits it after setting the category
    // from code.
    emit picker.category_picker()->categoryChanged();
    EXPECT_EQ(listed(), (QStringList{"CPU-1"}));
    // An empty category means products without one, here the memory and the service. It is not the
    // same as set_all() below, which lifts the filter.
    picker.category_picker()->set_category_id(std::nullopt);
    emit picker.category_picker()->categoryChanged();
    EXPECT_EQ(listed(), (QStringList{"RAM-1", "SRV-1"}));
    picker.category_picker()->set_all();
    emit picker.category_picker()->categoryChanged();
    // The search ignores the leading space and the case, so " СБОР" finds "Сборка".
    picker.search()->setText(QStringLiteral(" СБОР"));
    EXPECT_EQ(listed(), (QStringList{"SRV-1"}));
    picker.search()->setText(QStringLiteral("нет такого"));
    EXPECT_TRUE(listed().isEmpty());
    // isHidden() reads the table's own flag and works although the dialog was never shown;
    // isVisible() would be false either way.
    EXPECT_TRUE(picker.table()->isHidden());

    prompts.answer(StandardButton::Ok);
    // With nothing listed there is no row to take, so the picker asks for one and keeps no
    // product.
    picker.pick();
    EXPECT_EQ(prompts.messages().back().title, "Выбор позиции");
    EXPECT_EQ(prompts.messages().back().text, "Выберите товар в таблице.");
    EXPECT_FALSE(picker.picked_product_id());

    // The search also looks in the SKU: "cpu" matches CPU-1. The single row left is then picked
    // without being selected first.
    picker.search()->setText(QStringLiteral("cpu"));
    picker.quantity()->setValue(4);
    picker.pick();
    EXPECT_EQ(picker.picked_product_id(), m_cpu);
    EXPECT_EQ(picker.picked_quantity(), 4);
}

TEST_F(KitDialogTest, PickerSearchesOffTheWindowAndDropsAnAnswerOvertaken) {
    ProductPickDialog picker(nullptr, product_cache().products(),
                             product_cache().category_records());
    call_runner().set_synchronous(false);
    picker.search()->setText(QStringLiteral("cpu"));
    // Cleared before the search's answer is in: the whole list stays.
    picker.search()->clear();
    call_runner().wait_for_calls();
    EXPECT_EQ(picker.model()->rowCount(), 3);
    picker.search()->setText(QStringLiteral("cpu"));
    call_runner().wait_for_calls();
    call_runner().set_synchronous(true);
    ASSERT_EQ(picker.model()->rowCount(), 1);
    picker.pick();
    ASSERT_NE(picker.picked_product(), nullptr);
    EXPECT_EQ(picker.picked_product()->sku, "CPU-1");
}

}  // namespace
}  // namespace vendello::test
