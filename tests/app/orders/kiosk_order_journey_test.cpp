// An order from the kiosk to the TV: placed by the customer, seen on the orders page at once,
// accepted and made ready there, and shown and announced on the board.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

#include "app/api/call_runner.h"
#include "app/api/product_cache.h"
#include "app/orders/board_test_support.h"
#include "app/orders/kiosk_cart_view.h"
#include "app/orders/kiosk_panel.h"
#include "app/orders/order_card.h"
#include "app/orders/orders_panel.h"
#include "app/orders/tv_board.h"
#include "app/orders/tv_panel.h"
#include "app/served_app_test.h"
#include "app/ui/widget_state.h"

namespace vendello::test {
namespace {

using namespace vendello::app;

class KioskOrderJourneyTest : public ServedAppTest {
protected:
    KioskOrderJourneyTest()
        : m_screens({made_up_screen("DP-1", {0, 0, 1360, 860}, true),
                     made_up_screen("HDMI-1", {1360, 0, 1920, 1080}, false)}) {
        db().run("INSERT INTO accounts (name, kind, balance) VALUES ('Касса', 'cash', 0)");
        db().run(
            "INSERT INTO products (sku, name, sale_price, stock) VALUES ('L-1', 'Латте', 180, 5)");
        m_latte = db().last_insert_id();
        db().run("INSERT INTO settings (key, value) VALUES ('tv_screen_mode', 'orders')");
        product_cache().reload_now();
    }
    static QStringList badges(QWidget* column) {
        QStringList out;
        for (auto* label : column->findChildren<QLabel*>()) {
            if (style_class(label).startsWith("tvBadge")) {
                out << label->text();
            }
        }
        return out;
    }
    // The pages' reloads wait for the next turn of the event loop.
    static void settle() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            call_runner().wait_for_calls();
        }
    }
    QStringList spoken(TvPanel& board) {
        board.refresh();
        call_runner().wait_for_calls();
        m_speech.run_pauses();
        QStringList phrases = m_speech.log.filter(": ");
        m_speech.log.clear();
        return phrases;
    }

    std::int64_t m_latte = 0;
    ScriptedSpeech m_speech;
    ScriptedScreens m_screens;
};

TEST_F(KioskOrderJourneyTest, AKioskOrderReachesTheQueueAndTheBoard) {
    OrdersPanel queue(QStringLiteral("orders"), QStringLiteral("Заказы"));
    queue.resize(1180, 740);
    queue.show();
    queue.refresh();
    ASSERT_TRUE(queue.cards().isEmpty());
    TvPanel board(QStringLiteral("tv"), QStringLiteral("Экран уведомлений (ТВ)"));
    board.open_display();
    ASSERT_TRUE(board.display_visible());
    EXPECT_TRUE(spoken(board).isEmpty());

    KioskPanel kiosk(QStringLiteral("kiosk"), QStringLiteral("Киоск"));
    kiosk.resize(1292, 860);
    kiosk.show();
    kiosk.on_shown();
    kiosk.add_product(QString::number(m_latte));
    kiosk.add_product(QString::number(m_latte));
    {
        ScriptedPrompts prompts;
        prompts.answer(StandardButton::Ok);
        kiosk.cart_view()->checkout_button()->click();
        ASSERT_EQ(prompts.messages().size(), 1u);
        EXPECT_TRUE(prompts.messages()[0].text.startsWith(
            "Заказ №1000 на 360 ₽ оформлен."));
    }
    settle();

    // The queue took the order without being asked again.
    ASSERT_EQ(queue.cards().size(), 1);
    OrderCard* card = queue.cards().first();
    EXPECT_EQ(card->badge()->text(), QStringLiteral("Новый"));
    // A new order is not on the board until the kitchen accepts it.
    EXPECT_TRUE(spoken(board).isEmpty());

    card->step_button()->click();  // "Принять"
    settle();
    EXPECT_EQ(spoken(board), QStringList{"engine: Заказ номер 1000 в ожидании"});
    EXPECT_TRUE(badges(board.preview()->findChild<QWidget*>("tvColWaiting")).contains("№1000"));

    queue.cards().first()->step_button()->click();  // "Готов"
    settle();
    EXPECT_EQ(spoken(board), QStringList{"engine: Заказ номер 1000 готов"});
    EXPECT_TRUE(badges(board.preview()->findChild<QWidget*>("tvColReady")).contains("№1000"));
    EXPECT_TRUE(badges(board.preview()->findChild<QWidget*>("tvColWaiting")).isEmpty());
}

}  // namespace
}  // namespace vendello::test
