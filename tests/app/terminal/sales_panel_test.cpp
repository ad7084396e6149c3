#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "app/api/product_cache.h"
#include "app/api/product_lookup.h"
#include "app/api/settings_model.h"
#include "app/app_test_support.h"
#include "app/catalog/category_tree_combo.h"
#include "app/settings/tab_list.h"
#include "app/terminal/product_card.h"
#include "app/ui/elided_label.h"
#include "app/terminal/product_grid.h"
#include "app/terminal/sales_panel.h"
#include "app/terminal/scan_multiplier.h"
#include "app/terminal/sellable_entries.h"
#include "app/ui/widget_state.h"

namespace vendello::test {
namespace {

using namespace vendello::app;

// Leaves unit and price at the defaults of Product; the label cases below rely on that default
// unit reading as "шт".
Product product(QString id, QString name, double stock, QString category = {}, bool service = false,
                QString sku = {}, QString barcode = {}) {
    Product p;
    p.id = std::move(id);
    p.name = std::move(name);
    p.stock = stock;
    p.category = std::move(category);
    p.is_service = service;
    p.sku = std::move(sku);
    p.barcode = std::move(barcode);
    return p;
}

TEST(ProductGridTest, ColumnsFollowTheWidth) {
    // Widths 250 and 280 share three columns while 990 and 1500 share nine, so the pairs pin the
    // floor and the ceiling as well as the growth between them.
    const std::vector<std::pair<int, int>> cases{{250, 3}, {280, 3}, {440, 4},
                                                 {700, 6}, {990, 9}, {1500, 9}};
    for (const auto& [width, columns] : cases) {
        EXPECT_EQ(ProductGrid::columns_for_width(width), columns) << width;
    }
}

TEST(ProductCardTest, StockAndPriceLabels) {
    Product kg = product("1", "Сыр", 2.5);
    kg.unit = "кг";
    const std::vector<std::pair<Product, QString>> cases{
        {product("1", "Чай", 42), "42 шт"},
        {kg, "2.5 кг"},
        {product("2", "Ремонт", 0, "Ремонт", true), "услуга"},
        {product("3", "Стрижка", 5, "Услуги"), "услуга"},
        {product("4", "Борщ", 1, "Блюда", true), "блюдо"},
        {product("dish:7", "Суп", 1, "Обед", true), "блюдо"},
        {product("5", "Минус", -3), "-3 шт"},
    };
    for (const auto& [item, label] : cases) {
        EXPECT_EQ(stock_label(item), label) << item.name.toStdString();
    }
    EXPECT_EQ(price_label(1250.4), "1 250,40 ₽");
    EXPECT_EQ(price_label(1234567.5), "1 234 567,50 ₽");
}

TEST(ScanMultiplierTest, CountsTypedBeforeTheSign) {
    struct Case {
        const char* text;
        std::optional<std::pair<QString, QString>> split;
    };
    const std::vector<Case> cases{
        {"5*", std::pair{"5", ""}},
        {" 1,5 × ", std::pair{"1,5", ""}},
        {"0.25*", std::pair{"0.25", ""}},
        {"3*4600000000011", std::pair{"3", "4600000000011"}},
        {"12 × SKU-1", std::pair{"12", "SKU-1"}},
        {"5", std::nullopt},
        {"*5", std::nullopt},
        {"0*", std::nullopt},
        {"abc*", std::nullopt},
        {"5**", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<TypedMultiplier> split = split_multiplier(QString::fromUtf8(c.text));
        ASSERT_EQ(split.has_value(), c.split.has_value()) << c.text;
        if (split) {
            EXPECT_EQ(split->count, c.split->first) << c.text;
            EXPECT_EQ(split->code, c.split->second) << c.text;
        }
    }
    EXPECT_EQ(multiplier_badge("1,5"), "× 1.5");
    EXPECT_EQ(multiplier_badge("5"), "× 5");
}

TEST(ScanMultiplierTest, CountsFollowTheReceiptsQuantityRule) {
    Product pieces = product("1", "Вода", 5);
    pieces.unit = "шт";
    Product cheese = product("2", "Сыр", 5);
    cheese.unit = "кг";
    const Product job = product("task:3", "Ремонт", 1, "Задачи", true);
    const Product soup = product("dish:4", "Суп", 1, "Блюда", true);
    struct Case {
        const char* count;
        const Product* product;
        double measured;
        std::optional<double> qty;
    };
    const std::vector<Case> cases{
        {"5", &pieces, 1, 5},          {"1,5", &pieces, 1, std::nullopt},
        {"1,5", &cheese, 1, 1.5},      {"2", &cheese, 0.255, 0.51},
        {"0.3333", &cheese, 1, 0.333}, {"1", &job, 1, 1},
        {"2", &job, 1, std::nullopt},  {"3", &soup, 1, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(multiplied_quantity(c.count, *c.product, c.measured), c.qty)
            << c.count << " " << c.product->name.toStdString();
    }
    EXPECT_EQ(multiplier_refusal("1,5", pieces),
              "«Вода» продаётся поштучно: количество 1,5 не подходит.");
    EXPECT_EQ(multiplier_refusal("2", job), "Задача продаётся один раз: количество 2 не подходит.");
}

TEST(TabListTest, StoredListMergesOverTheDefaults) {
    // Flattens the list into one string, so a single comparison covers order, titles and switches,
    // and a failure prints the whole list.
    const auto keys_of = [](const std::vector<TabEntry>& tabs) {
        QStringList out;
        for (const TabEntry& tab : tabs) {
            out << QStringLiteral("%1:%2:%3").arg(tab.key, tab.title, tab.enabled ? "on" : "off");
        }
        return out.join(' ');
    };
    const QString defaults =
        "products:Товары:on services:Услуги:on dishes:Блюда:on tasks:Задачи:on "
        "preorders:Предзаказы:on";
    // An empty value, an empty array, broken JSON, an object in place of the array and an array of
    // plain numbers all fall back to the full defaults.
    for (const char* stored : {"", "[]", "abc", "{}", "[1, 2]"}) {
        EXPECT_EQ(keys_of(merge_tab_list(stored, terminal_tab_defaults())), defaults) << stored;
    }
    // The defaults dictate the order and the set of tabs: "tasks" is stored first but stays
    // fourth, and "unknown" is dropped. A stored entry overrides only what it really gives, so the
    // empty title of "products" falls back to "Товары" and its absent switch stays on.
    EXPECT_EQ(keys_of(merge_tab_list(
                  R"([{"key":"tasks","title":"Ремонты","enabled":false},
                      {"key":"products","title":""},
                      {"key":"unknown","title":"x","enabled":true}])",
                  terminal_tab_defaults())),
              "products:Товары:on services:Услуги:on dishes:Блюда:on tasks:Ремонты:off "
              "preorders:Предзаказы:on");
}

TEST(ProductLookupTest, FilterAndFindByCode) {
    const std::vector<Product> list{
        product("1", "Чай Зелёный", 3, "Напитки", false, "TEA-1", "4600000000011"),
        product("2", "Кофе", 3, "Напитки", false, "4600000000011", ""),
        product("3", "Шоколад", 3, "Сладкое", false, "CHOC", "777"),
    };
    // Joins the ids in result order, which checks the order of the matches along with their
    // membership.
    const auto ids = [](const std::vector<const Product*>& found) {
        QStringList out;
        for (const Product* p : found) {
            out << p->id;
        }
        return out.join(',');
    };
    EXPECT_EQ(ids(filter_products(list, "")), "1,2,3");
    // The query is trimmed and compared without regard to case, Cyrillic included, and may match
    // any part of the name.
    EXPECT_EQ(ids(filter_products(list, "  ЗЕЛ ")), "1");
    EXPECT_EQ(ids(filter_products(list, "choc")), "3");
    // Only the third product has a 7 in a searched field, its barcode 777, so a partial barcode is
    // enough for a search.
    EXPECT_EQ(ids(filter_products(list, "7")), "3");
    EXPECT_EQ(ids(filter_products(list, "", "Напитки")), "1,2");
    // When a set of categories is passed, it decides and the single category name is ignored;
    // otherwise "Напитки" would exclude the only match.
    EXPECT_EQ(ids(filter_products(list, "", "Напитки", QSet<QString>{"Сладкое"})), "3");

    // The barcode wins over another product's SKU.
    EXPECT_EQ(find_product_by_code(list, " 4600000000011 ")->id, "1");
    EXPECT_EQ(find_product_by_code(list, "choc")->id, "3");
    // A blank code finds nothing. Without that rule it would match the second product, whose
    // barcode is empty.
    EXPECT_FALSE(find_product_by_code(list, "  ").has_value());
    // Unlike the search, a code lookup needs the whole code: "TEA" is just the beginning of
    // "TEA-1".
    EXPECT_FALSE(find_product_by_code(list, "TEA").has_value());
}

TEST(SellableEntriesTest, TasksAndDishes) {
    backend::TaskOut numbered;
    numbered.id = 5;
    numbered.number = 12;
    numbered.title = "Замена экрана";
    numbered.sale_price = 3500;
    numbered.client_phone = "+7 900 000-00-00";
    backend::TaskOut unnumbered;
    unnumbered.id = 6;
    unnumbered.title = "  ";
    unnumbered.sale_price = 100;
    backend::TaskOut free_job;
    free_job.id = 7;
    free_job.title = "Бесплатно";
    // The third task never gets a sale price and is left out, so two of the three become sellable
    // entries.
    const auto tasks = task_entries({numbered, unnumbered, free_job}, "");
    ASSERT_EQ(tasks.size(), 2u);
    EXPECT_EQ(tasks[0].id, "task:5");
    EXPECT_EQ(tasks[0].name, "№12 Замена экрана");
    EXPECT_EQ(tasks[0].sku, "TASK-12");
    EXPECT_EQ(tasks[0].category, "Задачи");
    EXPECT_TRUE(tasks[0].is_service);
    // With a blank title and no number the name falls back to a plain word, and the SKU uses the
    // id 6 where the first task used its number 12.
    EXPECT_EQ(tasks[1].name, "Задача");
    EXPECT_EQ(tasks[1].sku, "TASK-6");
    // The search text is trimmed and also looks into the client's phone, the one place where "900"
    // occurs.
    EXPECT_EQ(task_entries({numbered, unnumbered}, " 900 ").size(), 1u);

    backend::MenuDishOut soup;
    soup.id = 3;
    soup.name = "Суп";
    soup.sale_price = 0;
    soup.cost = 40;
    soup.note = "острый";
    backend::MenuDishOut hidden = soup;
    hidden.id = 4;
    hidden.is_active = false;
    // Copied from the soup, so the note has to be cleared as well; otherwise the search for "ОСТР"
    // at the end would find both dishes.
    backend::MenuDishOut nameless = soup;
    nameless.id = 8;
    nameless.name = "";
    nameless.note.reset();
    // Only the inactive dish is dropped. A sale price of zero does not exclude a dish, whereas a
    // task without a price is left out.
    const auto dishes = dish_entries({soup, hidden, nameless}, "");
    ASSERT_EQ(dishes.size(), 2u);
    EXPECT_EQ(dishes[0].id, "dish:3");
    EXPECT_EQ(dishes[0].sku, "DISH-3");
    EXPECT_DOUBLE_EQ(dishes[0].purchase_price, 40);
    EXPECT_EQ(dishes[1].name, "Блюдо #8");
    EXPECT_EQ(dish_entries({soup, nameless}, "ОСТР").size(), 1u);
}

// The panel over a stand-in server whose product list the test sets.
class SalesPanelTest : public AppTest {
protected:
    // The product handler builds its answer when the request arrives, so whatever a test adds
    // before the first load is served. Each answer is marked full and holds the entire list, never
    // a difference. The routes are registered before use_api points the client at the server.
    SalesPanelTest() {
        m_server.on("GET /api/products", [this](const SeenRequest&) {
            Json out{{"version", "v1"}, {"full", true}, {"removed_ids", Json::array()}};
            out["products"] = m_products;
            return CannedResponse{200, out.dump()};
        });
        m_server.reply("GET /api/categories", {200, R"([{"id":1,"name":"Напитки"}])"});
        use_api(m_server.url());
    }
    // Runs while m_server is still alive, since members are destroyed after this body. The reload
    // therefore gets an empty list, and the next test does not start with these products in the
    // cache.
    ~SalesPanelTest() override {
        m_products = Json::array();
        product_cache().reload_now();
    }
    // The price is 100 plus the id, so product 5 costs 105 ₽; the scale label test computes a
    // weight from that. Call it before building the panel.
    void add(int id, const char* name, double stock, const char* category = "Напитки",
             bool service = false, const char* barcode = "") {
        m_products.push_back({{"id", id},
                              {"sku", "SKU-" + std::to_string(id)},
                              {"name", name},
                              {"sale_price", 100.0 + id},
                              {"stock", stock},
                              {"category", category},
                              {"is_service", service},
                              {"barcode", barcode},
                              {"unit", "шт"}});
    }
    // Reads the grid's whole product list, not the tiles on screen, so the result does not depend
    // on window size or scrolling.
    static QStringList shown(SalesPanel& panel) {
        QStringList out;
        for (const Product* p : panel.findChild<ProductGrid*>()->products()) {
            out << p->name;
        }
        return out;
    }

    RecordingServer m_server;
    // Starts as an array so that an empty catalogue is sent as [] and not as null.
    Json m_products = Json::array();
};

// Each product stands for one rule: "Сок" is out of stock and missing from the goods, "Доставка"
// is a service by category alone, and "Ремонт" by its flag. Both services are listed despite zero
// stock.
TEST_F(SalesPanelTest, TabsShowGoodsInStockServicesAndEmptyTexts) {
    add(1, "Вода", 5);
    add(2, "Сок", 0);
    add(3, "Доставка", 0, "Услуги");
    add(4, "Ремонт", 0, "Сервис", true);
    SalesPanel panel("terminal", "Терминал");
    panel.resize(900, 600);
    // isVisible() is true only when the parents are shown too, so the visibility checks below need
    // the panel on screen.
    panel.show();
    EXPECT_EQ(shown(panel), QStringList{"Вода"});
    EXPECT_TRUE(panel.findChild<CategoryTreeCombo*>("terminalCategory")->isVisible());

    QTest::mouseClick(panel.findChild<QPushButton*>("terminalTab_services"), Qt::LeftButton);
    EXPECT_EQ(panel.active_tab(), "services");
    EXPECT_EQ(shown(panel), (QStringList{"Доставка", "Ремонт"}));

    QTest::mouseClick(panel.findChild<QPushButton*>("terminalTab_preorders"), Qt::LeftButton);
    auto* empty = panel.findChild<QLabel*>("terminalEmpty");
    EXPECT_TRUE(empty->isVisible());
    EXPECT_EQ(empty->text(), "Нет предзаказов, готовых к выдаче");
    EXPECT_FALSE(panel.findChild<CategoryTreeCombo*>("terminalCategory")->isVisible());
    // The property holds the text "true" or "false", not a bool, and the tab left behind has to be
    // reset as well.
    EXPECT_EQ(panel.findChild<QPushButton*>("terminalTab_preorders")->property("active"), "true");
    EXPECT_EQ(panel.findChild<QPushButton*>("terminalTab_products")->property("active"), "false");
}

TEST_F(SalesPanelTest, EveryTabOffLeavesGoods) {
    m_server.set_setting("terminal_tabs", R"([{"key":"products","enabled":false},
        {"key":"services","enabled":false},{"key":"dishes","enabled":false},
        {"key":"tasks","enabled":false},{"key":"preorders","enabled":false}])");
    settings_model().reload_and_wait();
    SalesPanel panel("terminal", "Терминал");
    const auto tabs = panel.findChildren<QPushButton*>(QRegularExpression("^terminalTab_"));
    ASSERT_EQ(tabs.size(), 1);
    EXPECT_EQ(tabs[0]->text(), "Товары");
    EXPECT_EQ(panel.active_tab(), "products");
}

TEST_F(SalesPanelTest, ScanOffersFoundProductsAndExplainsTheRest) {
    add(1, "Вода", 5, "Напитки", false, "4600000000011");
    add(2, "Сок", 0, "Напитки", false, "4600000000028");
    add(3, "Ремонт", 0, "Сервис", true, "999");
    SalesPanel panel("terminal", "Терминал");
    QSignalSpy selected(&panel, &TerminalPage::product_selected);
    ScriptedPrompts prompts;
    prompts.answer(StandardButton::Ok);
    prompts.answer(StandardButton::Ok);

    EXPECT_TRUE(panel.handle_barcode_scan(" 4600000000011 "));
    EXPECT_TRUE(panel.handle_barcode_scan("999"));
    EXPECT_FALSE(panel.handle_barcode_scan("4600000000028"));
    EXPECT_FALSE(panel.handle_barcode_scan("123"));
    EXPECT_FALSE(panel.handle_barcode_scan("   "));

    ASSERT_EQ(selected.size(), 2);
    EXPECT_EQ(selected[0][0].toString(), "1");
    EXPECT_EQ(selected[1][0].toString(), "3");
    ASSERT_EQ(prompts.messages().size(), 2u);
    EXPECT_EQ(prompts.messages()[0].title, "Сканер");
    EXPECT_EQ(prompts.messages()[0].text, "«Сок» найден, но остаток 0.");
    EXPECT_EQ(prompts.messages()[0].kind, "warning");
    EXPECT_EQ(prompts.messages()[1].text,
              "Товар со штрихкодом «123» не найден.\nПроверьте barcode/артикул в карточке "
              "товара на складе.");
    EXPECT_EQ(prompts.messages()[1].kind, "info");

    // A code the cache does not know is looked up again after the cache's reload: a product
    // added since is offered.
    add(4, "Квас", 3, "Напитки", false, "4600000000035");
    EXPECT_FALSE(panel.handle_barcode_scan("4600000000035"));
    ASSERT_EQ(selected.size(), 3);
    EXPECT_EQ(selected[2][0].toString(), "4");

    // The keyboard-wedge road: typed into the field, then Enter.
    auto* field = panel.findChild<QLineEdit*>("barcodeField");
    QTest::keyClicks(field, "4600000000011");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(selected.size(), 4);
    EXPECT_TRUE(field->text().isEmpty());
}

TEST_F(SalesPanelTest, SearchWaitsForTheTypingToStopAndTilesSelect) {
    add(1, "Вода", 5);
    add(2, "Сок", 5);
    SalesPanel panel("terminal", "Терминал");
    panel.resize(900, 600);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    auto* search = panel.findChild<QLineEdit*>("productSearchField");
    QTest::keyClicks(search, "sku-2");
    // Right after the last key both products are still listed, because the filter is applied after
    // a pause. The wait below allows up to two seconds for it.
    EXPECT_EQ(shown(panel), (QStringList{"Вода", "Сок"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(panel).size() == 1; }, 2000));
    EXPECT_EQ(shown(panel), QStringList{"Сок"});

    QSignalSpy selected(&panel, &TerminalPage::product_selected);
    // After the search one tile is left, and it must carry product 2. A tile that kept its old
    // product would report 1.
    const auto cards = panel.findChild<ProductGrid*>()->visible_cards();
    ASSERT_EQ(cards.size(), 1u);
    QTest::mouseClick(cards[0], Qt::LeftButton);
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected[0][0].toString(), "2");
}

// "5*" in the scan or search field sells the next scanned or picked product five times; the count
// shows until it is used or Esc drops it.
TEST_F(SalesPanelTest, CountTypedBeforeTheScanSellsThatMany) {
    add(1, "Вода", 50, "Напитки", false, "4600000000011");
    add(2, "Сыр", 10, "Напитки", false, "222");
    m_products.back()["unit"] = "кг";
    SalesPanel panel("terminal", "Терминал");
    panel.resize(900, 600);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    QSignalSpy counted(&panel, &TerminalPage::product_counted);
    QSignalSpy selected(&panel, &TerminalPage::product_selected);
    auto* field = panel.findChild<QLineEdit*>("barcodeField");
    auto* search = panel.findChild<QLineEdit*>("productSearchField");
    auto* badge = panel.findChild<QLabel*>("scanMultiplier");
    ASSERT_NE(badge, nullptr);
    EXPECT_FALSE(badge->isVisible());
    const auto scan = [&](const char* text) {
        QTest::keyClicks(field, QString::fromUtf8(text));
        QTest::keyClick(field, Qt::Key_Return);
    };

    QTest::keyClicks(field, "5*");
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_TRUE(badge->isVisible());
    EXPECT_EQ(badge->text(), "× 5");
    EXPECT_FALSE(badge->accessibleName().isEmpty());
    // A code the shop does not know leaves the count waiting.
    ScriptedPrompts prompts;
    prompts.answer(StandardButton::Ok);
    scan("999");
    EXPECT_TRUE(badge->isVisible());
    scan("4600000000011");
    ASSERT_EQ(counted.size(), 1);
    EXPECT_EQ(counted[0][0].toString(), "1");
    EXPECT_DOUBLE_EQ(counted[0][1].toDouble(), 5);
    EXPECT_FALSE(badge->isVisible());
    // Used up: the next scan is one piece.
    scan("4600000000011");
    EXPECT_EQ(selected.size(), 1);

    // Count and code in one go; a decimal comma for a weighed product.
    scan("3*4600000000011");
    scan("0,75×222");
    ASSERT_EQ(counted.size(), 3);
    EXPECT_DOUBLE_EQ(counted[1][1].toDouble(), 3);
    EXPECT_EQ(counted[2][0].toString(), "2");
    EXPECT_DOUBLE_EQ(counted[2][1].toDouble(), 0.75);

    // Typed into the search field, then a tile.
    QTest::keyClicks(search, "2*");
    EXPECT_TRUE(search->text().isEmpty());
    EXPECT_EQ(badge->text(), "× 2");
    const auto cards = panel.findChild<ProductGrid*>()->visible_cards();
    ASSERT_EQ(cards.size(), 2u);
    QTest::mouseClick(cards[1], Qt::LeftButton);
    ASSERT_EQ(counted.size(), 4);
    EXPECT_EQ(counted[3][0].toString(), "2");
    EXPECT_DOUBLE_EQ(counted[3][1].toDouble(), 2);

    // Esc drops the count.
    QTest::keyClicks(field, "4*");
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_FALSE(badge->isVisible());
    scan("4600000000011");
    EXPECT_EQ(selected.size(), 2);

    // Pieces are whole: a fractional count is refused and dropped.
    QTest::keyClicks(field, "1,5*");
    prompts.answer(StandardButton::Ok);
    scan("4600000000011");
    EXPECT_EQ(counted.size(), 4);
    EXPECT_EQ(selected.size(), 2);
    EXPECT_FALSE(badge->isVisible());
    ASSERT_EQ(prompts.messages().size(), 2u);
    EXPECT_EQ(prompts.messages()[1].title, "Чек");
    EXPECT_EQ(prompts.messages()[1].text, "«Вода» продаётся поштучно: количество 1,5 не подходит.");
}

// A large catalogue costs only the tiles in view, and scrolling shows the rows further down.
TEST(ProductGridTest, LargeListKeepsOnlyTheTilesInView) {
    ProductGrid grid;
    grid.resize(700, 400);
    grid.show();
    std::vector<Product> list;
    for (int i = 0; i < 100000; ++i) {
        list.push_back(product(QString::number(i), QStringLiteral("Товар %1").arg(i), 1));
    }
    // Pointers are collected in a second loop, once the list has stopped growing: push_back may
    // move the elements and leave earlier pointers dangling.
    std::vector<const Product*> shown;
    for (const Product& item : list) {
        shown.push_back(&item);
    }
    grid.set_products(shown);
    const int columns = grid.columns();
    const auto first = grid.visible_cards();
    // The bound is seven rows of tiles, so with six columns at most 42 cards exist for 100000
    // products.
    EXPECT_LE(grid.findChildren<ProductCard*>().size(), 7 * columns);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.front()->product_id(), "0");

    grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum());
    const auto last = grid.visible_cards();
    ASSERT_FALSE(last.empty());
    EXPECT_EQ(last.back()->product_id(), "99999");
    // Counted again after the jump to the end, to show that scrolling does not pile up cards.
    EXPECT_LE(grid.findChildren<ProductCard*>().size(), 7 * columns);
}

QLabel* sku_label(ProductCard* card) {
    for (QLabel* label : card->findChildren<QLabel*>()) {
        if (style_class(label) == QLatin1String("productSku")) {
            return label;
        }
    }
    ADD_FAILURE() << "no article label";
    return nullptr;
}

// Two tiles of the same name tell their products apart by the article under the name.
TEST(ProductGridTest, SharedNamesShowTheArticle) {
    std::vector<Product> list{
        product("1", "Чай чёрный", 5, {}, false, "TEA-1"),
        product("2", "чай ЧЁРНЫЙ ", 5, {}, false, "TEA-2"),
        product("3", "Кофе", 5, {}, false, "COF-1"),
        product("4", "Кофе в зёрнах арабика высшего сорта из Эфиопии", 5, {}, false, "COF-2"),
        product("5", "Кофе в зёрнах арабика высшего сорта из Эфиопии", 5, {}, false,
                "COF-ETHIOPIA-ARABICA-1000-GRAMS"),
    };
    std::vector<const Product*> all;
    for (const Product& item : list) {
        all.push_back(&item);
    }
    ProductGrid grid;
    grid.resize(700, 400);
    grid.show();
    grid.set_products(all);
    const auto sku_of = [](ProductCard* card) {
        auto* sku = sku_label(card);
        return sku->isVisible() ? sku->text() : QString();
    };
    auto cards = grid.visible_cards();
    ASSERT_EQ(cards.size(), 5u);
    EXPECT_EQ(sku_of(cards[0]), "арт. TEA-1");
    EXPECT_EQ(sku_of(cards[1]), "арт. TEA-2");
    EXPECT_EQ(sku_of(cards[2]), "");
    EXPECT_EQ(cards[0]->accessibleName(), "Чай чёрный · арт. TEA-1");
    // A long name is cut to one line so the article still fits the tile.
    auto* name = cards[3]->findChild<ElidedLabel*>();
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(name->shown_text().endsWith("…")) << name->shown_text().toStdString();
    EXPECT_FALSE(name->shown_text().contains('\n'));
    EXPECT_EQ(name->toolTip(), list[3].name);
    // So is an article wider than the tile, whole in its tooltip.
    auto* long_sku = qobject_cast<ElidedLabel*>(sku_label(cards[4]));
    ASSERT_NE(long_sku, nullptr);
    EXPECT_TRUE(long_sku->shown_text().endsWith("…")) << long_sku->shown_text().toStdString();
    EXPECT_EQ(long_sku->toolTip(), "арт. COF-ETHIOPIA-ARABICA-1000-GRAMS");
    cards[3]->layout()->activate();
    EXPECT_LT(cards[3]->findChildren<QLabel*>().back()->geometry().bottom(), cards[3]->height());

    // The same tiles for a list where each name is alone: no article, the whole name.
    grid.set_products({all[0], all[3]});
    cards = grid.visible_cards();
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(sku_of(cards[0]), "");
    EXPECT_EQ(sku_of(cards[1]), "");
    EXPECT_EQ(cards[1]->findChild<QLabel*>()->text(), list[3].name);
}

}  // namespace
}  // namespace vendello::test

namespace vendello::test {
namespace {

// Scale labels: the weight, or the price turned into a weight, of the product whose code the
// label carries; a wrong check digit reads as an unknown code; a label the catalogue knows as a
// barcode of its own stays that product.
TEST_F(SalesPanelTest, ScaleLabelsAddTheirWeight) {
    add(5, "Сыр", 10, "Молочное", false, "123");
    m_products.back()["unit"] = "кг";
    add(6, "Пакет", 10, "Разное", false, "2000123012551");
    m_server.set_setting("terminal_scale_prefixes", "21=price:5");
    settings_model().reload_and_wait();
    SalesPanel panel("terminal", "Терминал");
    QSignalSpy weighed(&panel, &TerminalPage::product_counted);
    QSignalSpy selected(&panel, &TerminalPage::product_selected);
    ScriptedPrompts prompts;
    prompts.answer(StandardButton::Ok);

    EXPECT_TRUE(panel.handle_barcode_scan("2000123012551"));  // the bag's own barcode
    // The rest are no barcode the cache knows: read as labels once it has been reloaded.
    panel.handle_barcode_scan("2200123012555");  // 1.255 kg of code 00123
    panel.handle_barcode_scan("2100123250004");  // 250.00 ₽ at 105 ₽ a kilo
    panel.handle_barcode_scan("2200123012552");

    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected[0][0].toString(), "6");
    ASSERT_EQ(weighed.size(), 2);
    EXPECT_EQ(weighed[0][0].toString(), "5");
    EXPECT_DOUBLE_EQ(weighed[0][1].toDouble(), 1.255);
    EXPECT_DOUBLE_EQ(weighed[1][1].toDouble(), 2.381);
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_TRUE(prompts.messages()[0].text.startsWith("Товар со штрихкодом «2200123012552»"));
}

// A category chosen in the picker shows its own goods and those of every category below it.
TEST_F(SalesPanelTest, CategoryPickerFiltersByTheWholeBranch) {
    m_server.reply("GET /api/categories",
                   {200, R"([{"id":1,"name":"Напитки"},{"id":2,"name":"Чай","parent_id":1},
                             {"id":3,"name":"Хлеб"}])"});
    add(1, "Вода", 5, "Напитки");
    add(2, "Пуэр", 5, "Чай");
    add(3, "Батон", 5, "Хлеб");
    SalesPanel panel("terminal", "Терминал");
    panel.resize(900, 600);
    panel.show();
    auto* picker = panel.findChild<CategoryTreeCombo*>("terminalCategory");
    EXPECT_EQ(picker->currentText(), "Все категории");
    EXPECT_EQ(shown(panel), (QStringList{"Батон", "Вода", "Пуэр"}));
    picker->set_category_id(1);
    emit picker->categoryChanged();
    EXPECT_EQ(shown(panel), (QStringList{"Вода", "Пуэр"}));
    picker->set_category_id(2);
    emit picker->categoryChanged();
    EXPECT_EQ(shown(panel), QStringList{"Пуэр"});
}

}  // namespace
}  // namespace vendello::test
