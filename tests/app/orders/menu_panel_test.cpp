// The menu page and its dish editor against a real server: the editor's live figures are the
// ones the server stores, a retired ingredient survives a price change, the page keeps its
// stored view, and a saved dish is on the terminal's dish tab at once.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "app/api/product_cache.h"
#include "app/api/settings_model.h"
#include "app/orders/dish_editor_dialog.h"
#include "app/orders/dish_texts.h"
#include "app/orders/menu_panel.h"
#include "app/served_app_test.h"
#include "app/terminal/product_grid.h"
#include "app/terminal/sales_panel.h"
#include "app/ui/number_field.h"
#include "app/ui/view_mode_toggle.h"
#include "app/warehouse/product_pick_dialog.h"
#include "backend/service/backend_service.h"

namespace vendello::test {
namespace {

using namespace vendello::app;

class MenuPanelTest : public ServedAppTest {
protected:
    MenuPanelTest() {
        m_milk = product("MLK-1", "Молоко 3,2%", "л", 92, 20);
        m_coffee = product("CF-7", "Кофе в зёрнах", "г", 1.35, 5000);
        m_syrup = product("SY-2", "Сироп ванильный", "гр", 0.6, 700);
        m_cup = product("CUP-3", "Стакан 300 мл", "шт", 6, 0);
        product_cache().reload_now();
    }
    std::int64_t product(const char* sku, const char* name, const char* unit, double purchase,
                         double stock) {
        db().run(
            "INSERT INTO products (sku, name, unit, purchase_price, sale_price, stock) VALUES "
            "(?, ?, ?, ?, ?, ?)",
            sku, name, unit, purchase, purchase * 2, stock);
        return db().last_insert_id();
    }
    backend::MenuDishOut dish(const char* name, double price,
                              const std::vector<std::pair<std::int64_t, double>>& items) {
        backend::MenuDishCreate in;
        in.name = name;
        in.sale_price = price;
        for (const auto& [id, grams] : items) {
            in.ingredients.push_back({id, grams});
        }
        return service().menu().create_menu_dish(in);
    }
    std::unique_ptr<MenuPanel> panel() {
        auto out = std::make_unique<MenuPanel>(QStringLiteral("menu"), QStringLiteral("Меню"));
        out->resize(1180, 740);
        out->show();
        out->refresh();
        return out;
    }
    // Answers the product picker by searching for `search` and taking the first row.
    static ScriptedDialogs::Step pick(const QString& search) {
        return [search](QDialog& dialog) {
            auto& picker = dynamic_cast<ProductPickDialog&>(dialog);
            EXPECT_FALSE(picker.quantity()->isVisibleTo(&picker));
            picker.search()->setText(search);
            picker.pick();
            return dialog.result();
        };
    }
    static void type_grams(DishIngredientRow* row, const QString& text) {
        QLineEdit* line = row->grams_field()->findChild<QLineEdit*>();
        line->selectAll();
        QTest::keyClicks(row->grams_field(), text);
        row->grams_field()->interpretText();
    }

    std::int64_t m_milk = 0, m_coffee = 0, m_syrup = 0, m_cup = 0;
};

TEST(DishTextsTest, CostByUnitWeightAndPreview) {
    const struct {
        QString unit;
        double cost;  // of 250 g at a purchase price of 400
    } cases[] = {{"кг", 100},   {" Г ", 100000}, {"граммов", 100000},
                 {"G", 100000}, {"шт", 100},     {"", 100}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(dish_ingredient_cost(400, c.unit, 250), c.cost) << c.unit.toStdString();
    }
    EXPECT_EQ(weight_text(250), "250 г");
    EXPECT_EQ(weight_text(12.5), "12,5 г");
    EXPECT_EQ(weight_text(0.04), "0 г");
    EXPECT_EQ(ingredient_choice_text(QStringLiteral(" ·Сыр "), QString()), "Сыр");
    std::vector<backend::MenuIngredientOut> items(4);
    const char* names[] = {"А", "Б", "В", "Г"};
    for (int i = 0; i < 4; ++i) {
        items[i].product_name = names[i];
    }
    EXPECT_EQ(ingredient_preview(items), "А, Б, В…");
    items.resize(2);
    EXPECT_EQ(ingredient_preview(items), "А, Б");
    EXPECT_EQ(ingredient_preview({}), "—");
}

TEST_F(MenuPanelTest, EditorFiguresAreTheStoredOnes) {
    ScriptedPrompts prompts;
    ScriptedDialogs dialogs;
    DishEditorDialog editor(std::nullopt);
    editor.name_field()->setText(QStringLiteral("  Раф ванильный с очень длинным названием  "));
    editor.price_field()->setValue(260);
    ASSERT_EQ(editor.rows().size(), 1);
    EXPECT_EQ(editor.rows()[0]->cost_label()->text(), "—");
    EXPECT_EQ(editor.weight_text(), "0 г");

    dialogs.then(pick(QStringLiteral("молоко")));
    editor.pick_product(editor.rows()[0]);
    type_grams(editor.rows()[0], QStringLiteral("180,5"));
    editor.add_row();
    dialogs.then(pick(QStringLiteral("cf-7")));
    editor.pick_product(editor.rows()[1]);
    type_grams(editor.rows()[1], QStringLiteral("18"));
    editor.add_row();
    dialogs.then(pick(QStringLiteral("сироп")));
    editor.pick_product(editor.rows()[2]);
    type_grams(editor.rows()[2], QStringLiteral("12,5"));
    // A row left without a product counts for nothing and is not sent.
    editor.add_row();

    // 180,5 ml of milk at 92 a litre, 18 g of coffee at 1,35 a gram, 12,5 g of syrup at 0,6.
    const double cost = 92 * 0.1805 + 18 * 1.35 + 12.5 * 0.6;
    EXPECT_DOUBLE_EQ(editor.total_grams(), 211);
    EXPECT_NEAR(editor.total_cost(), cost, 1e-9);
    EXPECT_EQ(editor.weight_text(), "211 г");
    EXPECT_EQ(editor.cost_text(), "48,41 ₽");
    EXPECT_EQ(editor.margin_text(), "211,59 ₽");
    EXPECT_EQ(editor.rows()[2]->cost_label()->text(), "7,50 ₽");
    editor.price_field()->setValue(40);
    EXPECT_EQ(editor.margin_text(), "-8,41 ₽");
    editor.price_field()->setValue(260);

    editor.save();
    ASSERT_EQ(editor.result(), QDialog::Accepted);
    ASSERT_TRUE(editor.saved());
    const backend::MenuDishOut stored = *service().menu().get_menu_dish(editor.saved()->id);
    EXPECT_EQ(stored.name, "Раф ванильный с очень длинным названием");
    EXPECT_EQ(stored.ingredients.size(), 3u);
    EXPECT_DOUBLE_EQ(stored.total_grams, editor.total_grams());
    EXPECT_NEAR(stored.cost, editor.total_cost(), 1e-9);
    EXPECT_NEAR(stored.margin, 260 - editor.total_cost(), 1e-9);

    // Reopened, the editor shows the same figures from the stored dish alone.
    DishEditorDialog again(stored);
    EXPECT_EQ(again.rows().size(), 3);
    EXPECT_EQ(again.weight_text(), "211 г");
    EXPECT_EQ(again.cost_text(), "48,41 ₽");
}

TEST_F(MenuPanelTest, EditorRefusalsKeepTheInputs) {
    ScriptedPrompts prompts;
    ScriptedDialogs dialogs;
    DishEditorDialog editor(std::nullopt);
    const struct {
        QString name;
        std::vector<QString> picks;
        QString message;
    } cases[] = {
        {"", {}, "Укажите название блюда."},
        {"Латте", {}, "Добавьте хотя бы один ингредиент."},
        {"Латте", {"молоко", "молоко"}, "Один ингредиент нельзя добавить дважды."},
    };
    for (const auto& c : cases) {
        editor.name_field()->setText(c.name);
        for (int i = 0; i < static_cast<int>(c.picks.size()); ++i) {
            if (i >= editor.rows().size()) {
                editor.add_row();
            }
            dialogs.then(pick(c.picks[static_cast<std::size_t>(i)]));
            editor.pick_product(editor.rows()[i]);
        }
        prompts.answer(StandardButton::Ok);
        editor.save();
        EXPECT_EQ(prompts.messages().back().text, c.message);
        EXPECT_NE(editor.result(), QDialog::Accepted);
        EXPECT_EQ(editor.name_field()->text(), c.name);
    }
    // The last row cannot go.
    while (editor.rows().size() > 1) {
        editor.remove_row(editor.rows().back());
    }
    prompts.answer(StandardButton::Ok);
    editor.remove_row(editor.rows().front());
    EXPECT_EQ(prompts.messages().back().text, "Нужен хотя бы один ингредиент.");
    EXPECT_EQ(editor.rows().size(), 1);
    EXPECT_EQ(db().scalar_int("SELECT COUNT(*) FROM menu_dishes"), 0);
}

TEST_F(MenuPanelTest, RetiredIngredientIsKeptWhenOnlyThePriceChanges) {
    ScriptedPrompts prompts;
    ScriptedDialogs dialogs;
    const backend::MenuDishOut latte = dish("Латте", 220, {{m_milk, 200}, {m_syrup, 15}});
    ASSERT_TRUE(service().catalog().delete_product(m_syrup));
    product_cache().reload_now();
    auto page = panel();
    ASSERT_EQ(page->dishes().size(), 1u);

    dialogs.then([](QDialog& dialog) {
        auto& editor = dynamic_cast<DishEditorDialog&>(dialog);
        EXPECT_EQ(editor.rows().size(), 2);
        DishIngredientRow* syrup = editor.rows()[1];
        EXPECT_EQ(syrup->product_button()->toolTip(), "Сироп ванильный · SY-2");
        EXPECT_FALSE(syrup->retired_label()->isHidden());
        EXPECT_EQ(syrup->retired_label()->text(), kRetiredIngredientMark);
        EXPECT_EQ(syrup->cost_label()->text(), "9 ₽");
        EXPECT_TRUE(editor.rows()[0]->retired_label()->isHidden());
        EXPECT_EQ(editor.weight_text(), "215 г");
        editor.price_field()->setValue(250);
        editor.save();
        return dialog.result();
    });
    page->edit_dish(latte.id);

    EXPECT_EQ(db().scalar_real("SELECT sale_price FROM menu_dishes WHERE id = ?", latte.id), 250);
    EXPECT_EQ(db().scalar_int("SELECT grams FROM menu_dish_ingredients WHERE dish_id = ? AND "
                              "product_id = ?",
                              latte.id, m_syrup),
              15);
    ASSERT_EQ(page->dishes().size(), 1u);
    EXPECT_EQ(page->dishes()[0].ingredients.size(), 2u);
    EXPECT_DOUBLE_EQ(page->dishes()[0].total_grams, 215);
}

TEST_F(MenuPanelTest, CardsAndRowsFollowTheStoredViewMode) {
    dish("Капучино", 200, {{m_milk, 150}, {m_coffee, 18}});
    dish("Эспрессо", 120, {{m_coffee, 18}});
    service().settings().set_setting("view_mode_menu", "rows");
    settings_model().reload_and_wait();
    auto page = panel();
    EXPECT_EQ(page->view_mode(), "rows");
    EXPECT_TRUE(page->table()->isVisible());
    EXPECT_TRUE(page->cards().isEmpty());
    ASSERT_EQ(page->table()->model()->rowCount(), 2);
    const QAbstractItemModel* model = page->table()->model();
    EXPECT_EQ(model->index(0, 0).data().toString(), "Капучино");
    EXPECT_EQ(model->index(0, 2).data().toString(), "38,10 ₽");
    EXPECT_EQ(model->index(0, 4).data().toString(), "Кофе в зёрнах, Молоко 3,2%");
    EXPECT_EQ(model->index(0, 5).data().toString(), "168 г");
    EXPECT_EQ(page->count_text(), "2");
    // (38,10 + 24,30) / 2 and (161,90 + 95,70) / 2.
    EXPECT_EQ(page->average_cost_text(), "31,20 ₽");
    EXPECT_EQ(page->average_margin_text(), "128,80 ₽");

    page->findChild<ViewModeToggle*>()->set_mode(QStringLiteral("cards"));
    QCoreApplication::processEvents();
    EXPECT_EQ(page->view_mode(), "cards");
    EXPECT_EQ(db().scalar_text("SELECT value FROM settings WHERE key = 'view_mode_menu'"),
              std::optional<std::string>("cards"));
    EXPECT_EQ(page->cards().size(), 2);
    EXPECT_FALSE(page->table()->isVisible());

    page->search()->setText(QStringLiteral(" ЭСПР"));
    EXPECT_EQ(page->cards().size(), 1);
    page->search()->setText(QStringLiteral("борщ"));
    EXPECT_TRUE(page->cards().isEmpty());
    EXPECT_EQ(page->empty_label()->text(), "Ничего не найдено");
    EXPECT_TRUE(page->empty_label()->isVisible());
}

TEST_F(MenuPanelTest, SavedDishIsOnTheTerminalDishTabWithoutARestart) {
    ScriptedPrompts prompts;
    ScriptedDialogs dialogs;
    SalesPanel terminal(QStringLiteral("terminal"), QStringLiteral("Касса"));
    terminal.resize(1180, 740);
    terminal.show();
    terminal.activate_tab(QStringLiteral("dishes"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(terminal.findChild<ProductGrid*>()->products().empty());

    auto page = panel();
    EXPECT_EQ(page->empty_label()->text(), "Блюд пока нет. Нажмите «+ Новое блюдо».");
    // A cancelled editor changes nothing.
    dialogs.then([](QDialog&) { return int(QDialog::Rejected); });
    page->add_dish();
    EXPECT_TRUE(page->dishes().empty());

    dialogs.then([](QDialog& dialog) {
        auto& editor = dynamic_cast<DishEditorDialog&>(dialog);
        editor.name_field()->setText(QStringLiteral("Флэт уайт"));
        editor.price_field()->setValue(210);
        editor.pick_product(editor.rows()[0]);
        editor.save();
        return dialog.result();
    });
    dialogs.then(pick(QStringLiteral("кофе")));
    page->add_dish();
    ASSERT_EQ(page->dishes().size(), 1u);
    EXPECT_EQ(page->count_text(), "1");
    EXPECT_EQ(page->cards().size(), 1);

    // The terminal, already showing its dish tab, lists the new dish.
    QStringList names;
    for (const Product* entry : terminal.findChild<ProductGrid*>()->products()) {
        names << entry->name;
    }
    EXPECT_EQ(names, QStringList{"Флэт уайт"});
}

TEST_F(MenuPanelTest, NewDishNeedsGoodsInStockAndDeletingAsksFirst) {
    ScriptedPrompts prompts;
    ScriptedDialogs dialogs;
    const backend::MenuDishOut tea = dish("Чай", 90, {{m_milk, 20}});
    db().run("UPDATE products SET stock = 0");
    product_cache().reload_now();
    auto page = panel();
    prompts.answer(StandardButton::Ok);
    page->add_dish();
    EXPECT_EQ(prompts.messages().back().text,
              "Нет товаров с остатком больше 0.\nДобавьте или оприходуйте товары на складе.");

    prompts.answer(StandardButton::No);
    page->delete_dish(tea.id);
    EXPECT_EQ(page->dishes().size(), 1u);
    prompts.answer(StandardButton::Yes);
    page->delete_dish(tea.id);
    EXPECT_TRUE(page->dishes().empty());
    EXPECT_EQ(db().scalar_int("SELECT COUNT(*) FROM menu_dish_ingredients"), 0);
}

}  // namespace
}  // namespace vendello::test
