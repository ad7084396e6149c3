// The warehouse page against a real server: its figures, sidebar and table are the database's,
// and its row and toolbar actions change the database.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <algorithm>

#include "app/api/product_cache.h"
#include "app/api/settings_model.h"
#include "app/catalog/category_tree_combo.h"
#include "app/served_app_test.h"
#include "app/ui/money_text.h"
#include "app/warehouse/move_category_dialog.h"
#include "app/warehouse/product_dialog.h"
#include "app/warehouse/stock_change_dialog.h"
#include "app/warehouse/warehouse_categories_view.h"
#include "app/warehouse/warehouse_category_sidebar.h"
#include "app/warehouse/warehouse_panel.h"
#include "app/warehouse/warehouse_table_delegate.h"
#include "app/warehouse/warehouse_table_model.h"
#include "app/warehouse/wh_check_box.h"
#include "app/warehouse/wh_stat_card.h"
#include "backend/service/backend_service.h"

namespace vendello::test {
namespace {

using namespace vendello::app;

class WarehousePanelTest : public ServedAppTest {
protected:
    WarehousePanelTest() {
        // Напитки → Чай → Зелёный; Посуда.
        m_drinks = category("Напитки", std::nullopt);
        m_tea = category("Чай", m_drinks);
        m_green = category("Зелёный", m_tea);
        m_dishes = category("Посуда", std::nullopt);
        m_cola = product("D-1", "Кола", m_drinks, 12);
        m_black = product("T-1", "Чай чёрный", m_tea, -3);
        m_sencha = product("G-1", "Сенча", m_green, 2.5);
        m_cup = product("P-1", "Кружка", m_dishes, 40);
        m_repair = product("S-1", "Ремонт", m_drinks, 0, ", is_service", ", 1");
        m_box = product("K-1", "Набор", std::nullopt, 4, ", is_kit", ", 1");
        product_cache().reload_now();
        settings_model().reload_and_wait();
    }
    std::int64_t category(const char* name, std::optional<std::int64_t> parent) {
        db().run("INSERT INTO categories (name, parent_id) VALUES (?, ?)", name, parent);
        return db().last_insert_id();
    }
    std::int64_t product(const char* sku, const char* name, std::optional<std::int64_t> category,
                         double stock, const std::string& column = "",
                         const std::string& value = "") {
        db().run(
            "INSERT INTO products (sku, name, category_id, stock, purchase_price, "
            "sale_price" +
                column + ") VALUES (?, ?, ?, ?, 100, 150" + value + ")",
            sku, name, category, stock);
        return db().last_insert_id();
    }
    std::optional<std::int64_t> category_of(std::int64_t product_id) {
        return db().scalar_int("SELECT category_id FROM products WHERE id = ?", product_id);
    }

    // The page is sized and shown because the click helpers take their coordinates from the
    // laid-out views, and isVisible() is false for a button whose window is hidden.
    std::unique_ptr<WarehousePanel> panel() {
        auto out =
            std::make_unique<WarehousePanel>(QStringLiteral("warehouse"), QStringLiteral("Склад"));
        out->resize(1400, 900);
        out->show();
        out->refresh();
        return out;
    }
    // Lists the skus in the order of the model's rows, so comparing with a list checks both the
    // filtering and the sorting.
    static QStringList skus(const WarehousePanel& page) {
        QStringList out;
        const WarehouseTableModel* model = page.table_model();
        for (int row = 0; row < model->rowCount(); ++row) {
            out << model->product(row).sku;
        }
        return out;
    }
    // Gives -1 when the sku is not in the table. Rows shift after each filter, move or deletion,
    // so tests look the row up again instead of keeping a number.
    static int row_of(const WarehousePanel& page, const QString& sku) {
        return static_cast<int>(skus(page).indexOf(sku));
    }
    static QString cell(const WarehousePanel& page, const QString& sku, int column) {
        const WarehouseTableModel* model = page.table_model();
        return model->index(row_of(page, sku), column).data().toString();
    }
    // visualRect is in viewport coordinates, so the click goes to the viewport and not to the
    // table itself. The delegate supplies the rectangle of the box within the cell, which keeps
    // the test in step with where the tick is painted.
    static void click_check(WarehousePanel& page, const QString& sku) {
        QTableView* table = page.table();
        const QRect cell = table->visualRect(
            page.table_model()->index(row_of(page, sku), WarehouseTableModel::check));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          WarehouseTableDelegate::check_rect(cell).center());
    }
    // A press without a release is enough for the sidebar to react. The chevron's position depends
    // on the entry's depth, so the depth is passed to the delegate. A failed ASSERT_GE leaves this
    // helper but not the calling test, which goes on to its next check.
    static void press_sidebar(WarehousePanel& page, const QString& key, bool chevron = false) {
        QListView* list = page.sidebar()->list();
        const int row = page.sidebar()->model()->row_of(key);
        ASSERT_GE(row, 0) << key.toStdString();
        const QRect rect = list->visualRect(page.sidebar()->model()->index(row));
        const QPoint at = chevron ? WhCategoryDelegate::expand_rect(
                                        rect, page.sidebar()->model()->entry(row).depth)
                                        .center()
                                  : rect.center();
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, at);
    }
    // Renders each visible entry as indent, title and count, with two spaces per level: Чай at
    // depth 1 with two products becomes "  Чай 2".
    static QStringList sidebar(const WarehousePanel& page) {
        QStringList out;
        for (const WhCategoryEntry& entry : page.sidebar()->model()->entries()) {
            out << QStringLiteral("%1%2 %3")
                       .arg(QString(entry.depth * 2, ' '), entry.title)
                       .arg(entry.count);
        }
        return out;
    }

    // Ids of the seeded rows, set by the constructor and used to build sidebar keys and to query
    // the database.
    std::int64_t m_drinks = 0, m_tea = 0, m_green = 0, m_dishes = 0;
    std::int64_t m_cola = 0, m_black = 0, m_sencha = 0, m_cup = 0, m_repair = 0, m_box = 0;
};

TEST_F(WarehousePanelTest, FiguresSidebarAndRowsAreTheDatabases) {
    auto page = panel();
    const auto stats = m_server->service().catalog().warehouse_stats();
    const QList<WhStatCard*> cards = page->findChildren<WhStatCard*>();
    ASSERT_EQ(cards.size(), 5);
    EXPECT_EQ(cards[0]->value(), QString::number(stats.products_count));
    EXPECT_EQ(cards[1]->value(), signed_money_text(stats.warehouse_value));
    EXPECT_EQ(cards[2]->value(), signed_money_text(stats.expected_profit));
    EXPECT_EQ(cards[3]->value(), QString::number(stats.low_stock));
    // The count takes stock of five as low, and its caption says so.
    const auto captions = cards[3]->findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(captions.begin(), captions.end(),
                            [](QLabel* l) { return l->text() == "Остаток ≤ 5"; }));
    EXPECT_EQ(cards[4]->value(), QString::number(stats.out_of_stock));

    // Every product counts in "Все товары"; a category counts what is below it, services not.
    EXPECT_EQ(sidebar(*page), (QStringList{"Все товары 6", "Напитки 3", "Посуда 1"}));
    EXPECT_EQ(skus(*page).size(), 6);
    EXPECT_EQ(cell(*page, "T-1", WarehouseTableModel::stock), "0 шт");
    EXPECT_EQ(page->table_model()
                  ->index(row_of(*page, "T-1"), WarehouseTableModel::stock)
                  .data(Qt::ForegroundRole)
                  .value<QColor>(),
              QColor(0xE1, 0x52, 0x52));
    EXPECT_EQ(cell(*page, "S-1", WarehouseTableModel::stock), "услуга");
    EXPECT_EQ(cell(*page, "K-1", WarehouseTableModel::name), "[комплект] Набор");
    EXPECT_EQ(cell(*page, "K-1", WarehouseTableModel::category), "Без категории");
    EXPECT_EQ(cell(*page, "D-1", WarehouseTableModel::sale), "150 ₽");

    // A parent shows its whole subtree; its chevron opens it.
    press_sidebar(*page, category_key(m_drinks));
    EXPECT_EQ(page->selected_key(), category_key(m_drinks));
    EXPECT_EQ(skus(*page), (QStringList{"D-1", "S-1", "G-1", "T-1"}));
    press_sidebar(*page, category_key(m_drinks), true);
    EXPECT_EQ(sidebar(*page), (QStringList{"Все товары 6", "Напитки 3", "  Чай 2", "Посуда 1"}));
    EXPECT_EQ(page->selected_key(), category_key(m_drinks)) << "the chevron does not select";

    // The stock filter applies within the category: −3 passes only "Все остатки".
    page->findChild<QComboBox*>("whStockFilter")->setCurrentIndex(3);
    EXPECT_EQ(skus(*page), (QStringList{"S-1"}));
    page->findChild<QComboBox*>("whStockFilter")->setCurrentIndex(2);
    EXPECT_EQ(skus(*page), (QStringList{"G-1"}));
}

TEST_F(WarehousePanelTest, SearchOpensTheBranchesOfWhatItFinds) {
    auto page = panel();
    // The spaces and capitals check that the query is trimmed and compared without regard to case.
    page->findChild<QLineEdit*>("whSearch")->setText(QStringLiteral("  СЕНЧА "));
    page->apply_search();
    EXPECT_EQ(skus(*page), (QStringList{"G-1"}));
    // The counts stay those of the whole catalogue while the table holds a single row. Напитки and
    // Чай open so that Зелёный becomes visible, and Зелёный itself is not marked as expanded.
    EXPECT_EQ(sidebar(*page),
              (QStringList{"Все товары 6", "Напитки 3", "  Чай 2", "    Зелёный 1", "Посуда 1"}));
    EXPECT_FALSE(page->expanded().contains(category_key(m_green)));
}

TEST_F(WarehousePanelTest, MovingTheCategorysOwnProductsOrTheTickedOnes) {
    ScriptedPrompts prompts;
    ScriptedDialogs dialogs;
    auto page = panel();

    // With "Все товары" selected there is no category to move from.
    prompts.answer(StandardButton::Ok);
    page->move_category_products();
    EXPECT_EQ(prompts.messages().back().text,
              "Выберите категорию слева, товары которой нужно перенести.");

    // The parent's own products move, not its subcategories'; the parent is no target.
    page->select_key(category_key(m_drinks));
    QString title;
    // The handler runs while move_category_products is waiting for its dialog. The cast is to a
    // reference, so a dialog of another type throws instead of being filled in wrongly. The title
    // is copied out because it is checked after the dialog has closed.
    dialogs.then([&](QDialog& dialog) {
        auto& move = dynamic_cast<MoveCategoryDialog&>(dialog);
        title = move.windowTitle();
        move.picker()->set_category_id(m_dishes);
        return int(QDialog::Accepted);
    });
    prompts.answer(StandardButton::Ok);
    page->move_category_products();
    EXPECT_EQ(title, "Перенести товары категории «Напитки»");
    // Two are moved, Кола and Ремонт: the service goes along even though the sidebar does not
    // count it.
    EXPECT_EQ(prompts.messages().back().text, "Перенесено товаров: 2");
    EXPECT_EQ(category_of(m_cola), m_dishes);
    EXPECT_EQ(category_of(m_repair), m_dishes);
    EXPECT_EQ(category_of(m_black), m_tea);
    EXPECT_EQ(category_of(m_sencha), m_green);
    // The page follows: Напитки now holds only its subtree.
    EXPECT_EQ(skus(*page), (QStringList{"G-1", "T-1"}));

    // Ticked rows: none ticked says so; ticked ones move; ones already there are left out.
    prompts.answer(StandardButton::Ok);
    page->move_checked_products();
    EXPECT_EQ(prompts.messages().back().text, "Отметьте товары в таблице галочками слева.");
    page->select_key(kAllProductsKey);
    click_check(*page, "T-1");
    click_check(*page, "P-1");
    // T-1 was ticked first, but the ids come in row order, where Кружка stands before Чай чёрный.
    EXPECT_EQ(page->table_model()->checked_ids(), (std::vector<std::int64_t>{m_cup, m_black}));
    EXPECT_FALSE(page->select_all_box()->is_checked());
    dialogs.then([&](QDialog& dialog) {
        dynamic_cast<MoveCategoryDialog&>(dialog).picker()->set_category_id(m_dishes);
        return int(QDialog::Accepted);
    });
    prompts.answer(StandardButton::Ok);
    page->move_checked_products();
    // Two rows are ticked and one is counted, because Кружка was in Посуда already.
    EXPECT_EQ(prompts.messages().back().text, "Перенесено товаров: 1");
    EXPECT_EQ(category_of(m_black), m_dishes);
}

TEST_F(WarehousePanelTest, CategoryCardsCountTheProductListThatCameLast) {
    auto page = panel();
    page->set_tab(WarehousePanel::kCategoriesTab);
    const auto* view = page->findChild<WarehouseCategoriesView*>();
    ASSERT_NE(view, nullptr);
    const auto green_count = [view, this] {
        const CategoryNode* green = find_category(view->tree(), m_green);
        return green ? green->direct_product_count : -1;
    };
    EXPECT_EQ(green_count(), 1);
    // Products moved after the categories were read: the cards follow the product list.
    db().run("UPDATE products SET category_id = ? WHERE id IN (?, ?)", m_green, m_cola, m_cup);
    product_cache().reload_now();
    EXPECT_EQ(green_count(), 3);
}

// The box is a summary of the row ticks and also a command over them. Чай is used because its
// subtree has exactly two rows, so one tick is a partial selection and two are a full one.
TEST_F(WarehousePanelTest, SelectAllFollowsTheRowTicksBothWays) {
    auto page = panel();
    page->select_key(category_key(m_tea));
    ASSERT_EQ(skus(*page).size(), 2);
    WhCheckBox* all = page->select_all_box();
    click_check(*page, "T-1");
    EXPECT_FALSE(all->is_checked());
    click_check(*page, "G-1");
    EXPECT_TRUE(all->is_checked());
    // Clicking a full box clears all the rows, and clicking it again ticks them all.
    QTest::mouseClick(all, Qt::LeftButton);
    EXPECT_FALSE(all->is_checked());
    EXPECT_TRUE(page->table_model()->checked_ids().empty());
    QTest::mouseClick(all, Qt::LeftButton);
    EXPECT_EQ(page->table_model()->checked_ids().size(), 2u);
    // A rebuilt table starts unticked, and so does the box.
    page->select_key(kAllProductsKey);
    EXPECT_FALSE(all->is_checked());
    page->select_key(category_key(m_dishes));
    // With a single row in the table, one tick is already a full selection.
    click_check(*page, "P-1");
    EXPECT_TRUE(all->is_checked());
}

TEST_F(WarehousePanelTest, RowMenuDeletesAndRefusesStockChangesItCannotMake) {
    ScriptedPrompts prompts;
    auto page = panel();
    // The menu is inspected without being opened, so its actions can be read and triggered
    // directly.
    QMenu* menu = page->row_menu(row_of(*page, "D-1"));
    QStringList entries;
    for (QAction* action : menu->actions()) {
        entries << (action->isSeparator() ? QStringLiteral("—") : action->text());
    }
    EXPECT_EQ(entries, (QStringList{"Ценник — цена продажи", "Редактировать", "Пополнить склад",
                                    "Списать со склада", "—", "Удалить"}));
    EXPECT_EQ(menu->actions().back()->objectName(), "whActDanger");
    delete menu;

    // One case for each reason to refuse: a service has no stock even to add to, a kit's stock
    // follows its composition, and a product at −3 has nothing left to write off. No dialog is
    // scripted in this test, since a refusal answers with a message.
    const struct {
        QString sku;
        bool book_in;
        QString message;
    } refused[] = {
        {"S-1", true, "У услуги нет складского остатка."},
        {"K-1", false,
         "Остаток комплекта меняется через редактирование состава или создание нового "
         "комплекта."},
        {"T-1", false, "На складе уже нет этого товара."},
    };
    for (const auto& c : refused) {
        prompts.answer(StandardButton::Ok);
        page->change_stock(row_of(*page, c.sku), c.book_in);
        EXPECT_EQ(prompts.messages().back().text, c.message);
    }

    // Declined, nothing happens; confirmed, the product leaves the database and the table.
    prompts.answer(StandardButton::No);
    // The delete entry is the last in the menu, as the check of the entries above established.
    page->row_menu(row_of(*page, "P-1"))->actions().back()->trigger();
    EXPECT_EQ(prompts.messages().back().title, "Удалить товар");
    EXPECT_EQ(prompts.messages().back().text,
              "Удалить «Кружка» (P-1)?\nТовар исчезнет со склада и из терминала.");
    EXPECT_TRUE(skus(*page).contains("P-1"));
    prompts.answer(StandardButton::Yes);
    page->row_menu(row_of(*page, "P-1"))->actions().back()->trigger();
    // Deleting clears is_active and keeps the row, so the product can still be found by its id in
    // the database.
    EXPECT_EQ(db().scalar_int("SELECT is_active FROM products WHERE id = ?", m_cup), 0);
    EXPECT_FALSE(skus(*page).contains("P-1"));
    EXPECT_EQ(product_cache().products().size(), 5u) << "the terminal's cache followed";
}

TEST_F(WarehousePanelTest, ButtonFlagsAndAVanishedCategory) {
    m_server->service().settings().set_setting("wh_btn_add_kit", "0");
    settings_model().reload_and_wait();
    auto page = panel();
    page->apply_settings_buttons();
    const auto visible = [&page](const char* text) {
        for (QPushButton* button : page->findChildren<QPushButton*>()) {
            if (button->text() == QString::fromUtf8(text)) {
                return button->isVisible();
            }
        }
        ADD_FAILURE() << text;
        return false;
    };
    for (const QString& tab : {WarehousePanel::kProductsTab, WarehousePanel::kCategoriesTab,
                               WarehousePanel::kSuppliersTab, WarehousePanel::kCountTab}) {
        page->set_tab(tab);
        EXPECT_FALSE(visible("+ Добавить комплект")) << tab.toStdString();
        EXPECT_EQ(visible("+ Добавить товар"), tab == WarehousePanel::kProductsTab);
        EXPECT_EQ(visible("+ Добавить поставщика"), tab == WarehousePanel::kSuppliersTab);
        EXPECT_EQ(visible("+ Категория"), tab == WarehousePanel::kCategoriesTab);
    }
    page->set_tab(WarehousePanel::kProductsTab);

    // The selected category is deleted elsewhere: the next refresh goes back to all.
    page->select_key(category_key(m_dishes));
    m_server->service().catalog().delete_category(m_dishes);
    page->refresh();
    EXPECT_EQ(page->selected_key(), kAllProductsKey);
    EXPECT_EQ(skus(*page).size(), 6);
}

TEST_F(WarehousePanelTest, AddedProductsAndBookedStockReachTheTableAndTheTerminal) {
    ScriptedPrompts prompts;
    ScriptedDialogs dialogs;
    auto page = panel();
    // The form's own save() does the work, and the dialog's resulting code is returned instead of
    // a fixed Accepted, so add_product sees the true outcome of saving.
    dialogs.then([](QDialog& dialog) {
        auto& form = dynamic_cast<AddProductDialog&>(dialog);
        form.name_field()->setText(QStringLiteral("Блюдце"));
        form.sale_field()->setValue(90);
        form.save();
        return dialog.result();
    });
    prompts.answer(StandardButton::Ok);
    page->add_product();
    EXPECT_EQ(prompts.messages().back().text, "Товар «Блюдце» добавлен.");
    // No sku was entered, so the product is found by the generated one.
    EXPECT_TRUE(skus(*page).contains("ART-10000"));
    EXPECT_EQ(cell(*page, "ART-10000", WarehouseTableModel::sale), "90 ₽");

    // Writing off through the row's stock form: the table and the terminal's cache follow.
    dialogs.then([](QDialog& dialog) {
        auto& form = dynamic_cast<StockChangeDialog&>(dialog);
        form.quantity_field()->setValue(2);
        form.save();
        return dialog.result();
    });
    // false means writing off: 12 in stock less 2 leaves 10, which is checked in the database, the
    // table and the cache in turn.
    page->change_stock(row_of(*page, "D-1"), false);
    EXPECT_EQ(db().scalar_real("SELECT stock FROM products WHERE id = ?", m_cola), 10);
    EXPECT_EQ(cell(*page, "D-1", WarehouseTableModel::stock), "10 шт");
    bool cached = false;
    for (const Product& product : product_cache().products()) {
        // Sku and stock must match on the same cached product; another product with a stock of 10
        // would not count.
        cached |= product.sku == "D-1" && product.stock == 10;
    }
    EXPECT_TRUE(cached);
}

}  // namespace
}  // namespace vendello::test
