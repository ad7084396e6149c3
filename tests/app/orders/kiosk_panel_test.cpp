// The kiosk page against a real server: the customer's cart, placing it as a kiosk order, a
// refused or empty placement keeping the cart, and the grid following the product cache by its
// changes rather than by whole lists.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "app/api/app_events.h"
#include "app/api/call_runner.h"
#include "app/api/product_cache.h"
#include "app/api/product_lookup.h"
#include "app/orders/kiosk_cart_view.h"
#include "app/orders/kiosk_panel.h"
#include "app/served_app_test.h"
#include "app/terminal/product_card.h"
#include "app/terminal/product_grid.h"

namespace vendello::test {
namespace {

using namespace vendello::app;

class KioskPanelTest : public ServedAppTest {
protected:
    KioskPanelTest() {
        m_tea = product("Чай «Ёлочный» с чабрецом и очень длинным названием для узкой корзины", 120,
                        10);
        m_cake = product("Пирожное", 85.5, 2);
        m_gone = product("Зефир", 60, 0);
        db().run(
            "INSERT INTO products (sku, name, sale_price, stock, is_service) VALUES "
            "('S-1', 'Упаковка подарка', 50, 0, 1)");
        m_wrap = db().last_insert_id();
        product_cache().reload_now();
    }
    std::int64_t product(const char* name, double price, double stock) {
        db().run("INSERT INTO products (sku, name, sale_price, stock) VALUES (?, ?, ?, ?)",
                 std::string("K-") + std::to_string(++m_skus), name, price, stock);
        return db().last_insert_id();
    }
    void add_cash_account() {
        db().run("INSERT INTO accounts (name, kind, balance) VALUES ('Касса', 'cash', 0)");
        m_account = db().last_insert_id();
    }
    std::unique_ptr<KioskPanel> panel() {
        auto out = std::make_unique<KioskPanel>(QStringLiteral("kiosk"), QStringLiteral("Киоск"));
        out->resize(1292, 860);
        out->show();
        out->on_shown();
        return out;
    }
    static QString id(std::int64_t value) { return QString::number(value); }
    static QString text_of(const KioskPanel& page, const char* name) {
        auto* label = page.findChild<QLabel*>(name);
        return label ? label->text() : QString("<none>");
    }
    static QStringList grid_names(const KioskPanel& page) {
        QStringList out;
        for (const Product* shown : page.grid()->products()) {
            out << shown->name;
        }
        return out;
    }
    // The "+" or "−" of the cart row of a product.
    static QPushButton* step(const KioskPanel& page, std::int64_t product_id, int direction) {
        // Rows of the cart before the last change go on the next turn of the event loop, and
        // the new ones show then.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        for (auto* row : page.findChildren<QWidget*>("kioskCartRow")) {
            if (row->property("productId").toString() == id(product_id)) {
                for (auto* button : row->findChildren<QPushButton*>("whActBtn")) {
                    if (button->property("step").toInt() == direction) {
                        return button;
                    }
                }
            }
        }
        return nullptr;
    }
    std::int64_t orders() {
        return db().scalar_int("SELECT COUNT(*) FROM kiosk_orders").value_or(-1);
    }

    std::int64_t m_tea = 0, m_cake = 0, m_gone = 0, m_wrap = 0, m_account = 0;
    int m_skus = 0;
};

TEST_F(KioskPanelTest, GridShowsGoodsInStockOrServicesRegardlessOfStock) {
    auto page = panel();
    EXPECT_EQ(page->grid()->columns(), KioskPanel::kGridColumns);
    EXPECT_EQ(grid_names(*page),
              (QStringList{
                  "Пирожное",
                  QString::fromStdString(
                      db().scalar_text("SELECT name FROM products WHERE id = ?", m_tea).value())}));
    QTest::mouseClick(page->findChild<QPushButton*>("kioskTab_services"), Qt::LeftButton);
    EXPECT_EQ(grid_names(*page), QStringList{"Упаковка подарка"});

    // A typed filter waits for the debounce before the grid is rebuilt.
    QTest::mouseClick(page->findChild<QPushButton*>("kioskTab_goods"), Qt::LeftButton);
    page->findChild<QLineEdit*>("kioskSearch")->setText("ёлоч");
    EXPECT_EQ(grid_names(*page).size(), 2);
    QTRY_COMPARE_WITH_TIMEOUT(grid_names(*page).size(), 1, 2000);
}

TEST_F(KioskPanelTest, PlacesTheCartAsAKioskOrderWithItsLinesAndAnnouncesIt) {
    add_cash_account();
    auto page = panel();
    QSignalSpy sales(&app_events(), &AppEvents::sale_completed);
    QSignalSpy changed(&app_events(), &AppEvents::orders_changed);
    QSignalSpy placed(page.get(), &KioskPanel::order_placed);

    auto* checkout = page->cart_view()->checkout_button();
    EXPECT_FALSE(checkout->isEnabled());
    EXPECT_EQ(text_of(*page, "kioskTotalValue"), "0 ₽");
    page->add_product(id(m_tea));
    page->add_product(id(m_cake));
    page->add_product(id(m_tea));
    // No check against stock: the cake (2 in stock) can be taken three times.
    QTest::mouseClick(step(*page, m_cake, 1), Qt::LeftButton);
    QTest::mouseClick(step(*page, m_cake, 1), Qt::LeftButton);
    QTest::mouseClick(step(*page, m_cake, -1), Qt::LeftButton);
    ASSERT_EQ(page->cart().items().size(), 2u);
    EXPECT_EQ(page->cart().items()[0].qty, 2);
    EXPECT_EQ(page->cart().items()[1].qty, 2);
    EXPECT_EQ(text_of(*page, "kioskTotalValue"), "411 ₽");
    EXPECT_TRUE(checkout->isEnabled());
    EXPECT_EQ(checkout->property("enabledState").toString(), "true");

    ScriptedPrompts prompts;
    prompts.answer(StandardButton::Ok);
    QTest::mouseClick(checkout, Qt::LeftButton);

    ASSERT_EQ(orders(), 1);
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].text,
              "Заказ №1000 на 411 ₽ оформлен.\nОн появился в "
              "разделе "
              "«Заказы».");
    EXPECT_EQ(db().scalar_int("SELECT COUNT(*) FROM kiosk_order_items WHERE product_id = ? AND "
                              "qty = 2",
                              m_tea),
              1);
    EXPECT_EQ(db().scalar_int("SELECT COUNT(*) FROM kiosk_order_items WHERE product_id = ? AND "
                              "qty = 2",
                              m_cake),
              1);
    EXPECT_EQ(db().scalar_int("SELECT s.account_id FROM kiosk_orders o JOIN sales s ON s.id = "
                              "o.sale_id"),
              m_account);
    EXPECT_EQ(db().scalar_int("SELECT COUNT(*) FROM sales WHERE shift_id IS NULL"), 1);
    EXPECT_EQ(placed.count(), 1);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(sales.count(), 1);
    EXPECT_TRUE(page->cart().empty());
    EXPECT_FALSE(checkout->isEnabled());
    EXPECT_TRUE(page->findChild<QLabel*>("kioskCartEmpty")->isVisible());
}

TEST_F(KioskPanelTest, MinusOnALineOfOneRemovesItAndAnOutOfStockTileIsRefused) {
    auto page = panel();
    ScriptedPrompts prompts;
    prompts.answer(StandardButton::Ok);
    page->add_product(id(m_gone));
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].text, "Товара нет в наличии.");
    EXPECT_TRUE(page->cart().empty());

    page->add_product(id(m_wrap));  // a service, whatever its stock
    QTest::mouseClick(step(*page, m_wrap, -1), Qt::LeftButton);
    EXPECT_TRUE(page->cart().empty());
    EXPECT_FALSE(page->cart_view()->checkout_button()->isEnabled());
    EXPECT_TRUE(page->findChild<QLabel*>("kioskCartEmpty")->isVisible());
}

TEST_F(KioskPanelTest, RefusedOrEmptyPlacementKeepsTheCart) {
    auto page = panel();
    page->place_order();  // an empty cart sends nothing
    EXPECT_EQ(orders(), 0);

    ScriptedPrompts prompts;
    // No account to book the money to.
    page->add_product(id(m_cake));
    prompts.answer(StandardButton::Ok);
    page->place_order();
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].text,
              "Нет счёта для зачисления. Создайте счёт во вкладке «Баланс».");

    // More than the stock: the server refuses and the cart stays as it was, id included.
    add_cash_account();
    page->add_product(id(m_cake));
    page->add_product(id(m_cake));
    KioskCart before = page->cart();
    const QString request_id = before.request_id();
    prompts.answer(StandardButton::Ok);
    page->place_order();
    ASSERT_EQ(prompts.messages().size(), 2u);
    EXPECT_TRUE(prompts.messages()[1].text.startsWith("Не удалось оформить заказ:\n"))
        << prompts.messages()[1].text.toStdString();
    EXPECT_EQ(orders(), 0);
    ASSERT_EQ(page->cart().items().size(), 1u);
    EXPECT_EQ(page->cart().items()[0].qty, 3);
    EXPECT_EQ(text_of(*page, "kioskTotalValue"), "256,50 ₽");
    EXPECT_TRUE(page->cart_view()->checkout_button()->isEnabled());
}

TEST_F(KioskPanelTest, EightColumnsGiveWayWhereTheirTilesWouldBeCutOff) {
    ProductGrid grid;
    grid.set_shape(KioskPanel::kGridColumns, KioskPanel::kTileHeight);
    grid.resize(500, 400);
    grid.show();
    std::vector<const Product*> many;
    for (int i = 0; i < 16; ++i) {
        many.push_back(&cached_products().front());
    }
    grid.set_products(many);
    EXPECT_LT(grid.columns(), KioskPanel::kGridColumns);
    ASSERT_FALSE(grid.visible_cards().empty());
    for (const ProductCard* card : grid.visible_cards()) {
        EXPECT_LT(card->geometry().right(), grid.viewport()->width());
        EXPECT_EQ(card->height(), KioskPanel::kTileHeight);
    }
}

TEST_F(KioskPanelTest, ACartKeepsOneRequestIdUntilItChanges) {
    KioskCart cart;
    Product tea;
    tea.id = "7";
    tea.price = 10;
    cart.add(tea);
    const nlohmann::json first = cart.order_payload();
    EXPECT_EQ(first["request_id"], cart.order_payload()["request_id"]);
    EXPECT_EQ(first["items"], nlohmann::json::parse(R"([{"product_id": 7, "qty": 1}])"));
    cart.add(tea);
    EXPECT_NE(cart.order_payload()["request_id"], first["request_id"]);
}

TEST_F(KioskPanelTest, ShowingAgainAndPlacingOrdersAskOnlyForChanges) {
    add_cash_account();
    const auto full_list = [](const std::string& seen) {
        return seen.starts_with("GET /api/products?") &&
               (seen.ends_with("changed_since=") ||
                seen.find("changed_since=&") != std::string::npos);
    };
    const int before = requests_seen(full_list);
    auto page = panel();
    ScriptedPrompts prompts;
    for (int i = 0; i < 3; ++i) {
        page->on_shown();
        page->add_product(id(m_tea));
        prompts.answer(StandardButton::Ok);
        page->place_order();
    }
    call_runner().wait_for_calls();
    EXPECT_EQ(orders(), 3);
    EXPECT_EQ(requests_seen(full_list), before);
    // The sold stock reached the grid through the changes.
    const auto tea = find_product(cached_products(), id(m_tea));
    ASSERT_TRUE(tea);
    EXPECT_DOUBLE_EQ(tea->stock, 7);
    EXPECT_GT(requests_seen([](const std::string& seen) {
                  return seen.starts_with("GET /api/products?changed_since=") &&
                         !seen.ends_with("changed_since=");
              }),
              0);
}

}  // namespace
}  // namespace vendello::test
