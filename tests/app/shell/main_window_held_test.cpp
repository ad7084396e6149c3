// A main PC that stops answering never holds the window: the in-process server's answers are
// held back, and the window's event loop goes on turning while the shift, the accounts, the
// settings and the equipment wait for them. Once the answers come, each lands where it was asked.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/api/call_runner.h"
#include "app/api/product_cache.h"
#include "app/api/settings_model.h"
#include "app/devices/equipment_watcher.h"
#include "app/served_app_test.h"
#include "app/shell/main_window.h"
#include "app/terminal/cash_desk.h"
#include "app/terminal/receipt_panel.h"
#include "app/terminal/shift_controller.h"
#include "backend/service/backend_service.h"
#include "backend/money/money_service.h"
#include "backend/sales/shift_service.h"

namespace vendello::test {
namespace {

using namespace vendello::app;

// How many times a 10 ms timer fires while the event loop is handled for `ms`: a loop held by
// a request would give none.
int timer_turns(int ms) {
    QTimer timer;
    timer.setInterval(10);
    int turns = 0;
    QObject::connect(&timer, &QTimer::timeout, [&turns] { ++turns; });
    timer.start();
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return turns;
}

class HeldMainPcTest : public ServedAppTest {
protected:
    HeldMainPcTest() { call_runner().set_synchronous(false); }
    ~HeldMainPcTest() override {
        m_held.open();
        call_runner().wait_for_calls();
        call_runner().set_synchronous(true);
        call_runner().close_idle_clients();
        stop_server();
        product_cache().reload_now();
    }

    std::int64_t product(const std::string& name, double price, double stock,
                         const std::string& barcode) {
        db().run(
            "INSERT INTO products (sku, name, purchase_price, sale_price, stock, barcode) "
            "VALUES (?, ?, ?, ?, ?, ?)",
            "SKU-" + name, name, price / 2, price, stock, barcode);
        return db().last_insert_id();
    }
    static QPushButton* button(QWidget& window, const char* name) {
        auto* found = window.findChild<QPushButton*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // The window with every answer of its start in.
    void settle() {
        call_runner().wait_for_calls();
        QCoreApplication::processEvents();
    }

    HeldAnswers m_held;
};

TEST_F(HeldMainPcTest, TheWindowStartsAndTurnsWhileNothingAnswers) {
    service().shifts().open_shift();
    service().money().create_account({"Касса", "cash", 0});
    hold_answers(m_held);

    QElapsedTimer built;
    built.start();
    MainWindow window;
    window.show();
    EXPECT_LT(built.elapsed(), 3000);
    // The shift's read, the accounts and the settings are out, and none has come back.
    ASSERT_TRUE(m_held.waiting(2));
    EXPECT_GE(timer_turns(300), 10);
    EXPECT_FALSE(window.shift()->open());
    EXPECT_TRUE(window.shift()->busy());
    // The shift button waits for the shift's answer rather than opening a second one.
    QPushButton* shift_button = button(window, "shiftToggleBtn");
    ASSERT_NE(shift_button, nullptr);
    EXPECT_FALSE(shift_button->isEnabled());

    // The equipment's round reads the settings the model holds: it sends nothing that could
    // hold it, and returns at once.
    QElapsedTimer ticked;
    ticked.start();
    get_equipment_watcher().tick();
    get_equipment_watcher().tick();
    EXPECT_LT(ticked.elapsed(), 1000);

    m_held.open();
    ASSERT_TRUE(wait_until([&] { return window.shift()->open(); }));
    settle();
    EXPECT_TRUE(shift_button->isEnabled());
    EXPECT_EQ(shift_button->text(), "Закрыть смену");
    EXPECT_TRUE(settings_model().loaded());
    auto* panel = qobject_cast<ReceiptPanel*>(window.receipt_panel());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->selected_account_name(), "Касса");
}

// A sale's accounts are read first: while the main PC does not answer the sale buttons wait
// and the loop turns; the sale goes through once it answers.
TEST_F(HeldMainPcTest, ASaleWaitsForTheAccountsWithoutHoldingTheWindow) {
    product("Вода", 45, 10, "4600000000011");
    service().money().create_account({"Касса", "cash", 0});
    service().shifts().open_shift();
    MainWindow window;
    window.show();
    settle();
    ASSERT_TRUE(window.shift()->open());
    ASSERT_FALSE(product_cache().products().empty());
    window.handle_serial_barcode(QStringLiteral("4600000000011"));
    ASSERT_EQ(window.cash_desk()->receipt().items.size(), 1u);
    QPushButton* sell = button(window, "receiptSellBtn");
    ASSERT_NE(sell, nullptr);
    ASSERT_TRUE(sell->isEnabled());

    hold_answers(m_held);
    ScriptedPrompts prompts;
    emit qobject_cast<ReceiptPanel*>(window.receipt_panel())->sell_clicked();
    ASSERT_TRUE(m_held.waiting(1));
    EXPECT_GE(timer_turns(300), 10);
    EXPECT_FALSE(sell->isEnabled());
    EXPECT_FALSE(button(window, "receiptCreditBtn")->isEnabled());
    EXPECT_TRUE(prompts.messages().empty());

    prompts.answer(StandardButton::Ok);  // "Продажа #… сохранена."
    prompts.answer(StandardButton::No);  // no receipt printed
    m_held.open();
    ASSERT_TRUE(wait_until([&] { return prompts.messages().size() == 2; }));
    EXPECT_TRUE(prompts.messages()[0].text.startsWith("Продажа #"));
    EXPECT_TRUE(window.cash_desk()->receipt().empty());
    EXPECT_EQ(db().scalar_int("SELECT COUNT(*) FROM sales"), 1);
    settle();
}

// Closing the shift reads its figures first; the question comes once the main PC answers, and
// meanwhile the button waits and the loop turns.
TEST_F(HeldMainPcTest, TheCloseQuestionWaitsWithoutHoldingTheWindow) {
    service().shifts().open_shift();
    MainWindow window;
    window.show();
    settle();
    ASSERT_TRUE(window.shift()->open());
    QPushButton* shift_button = button(window, "shiftToggleBtn");
    ASSERT_NE(shift_button, nullptr);

    hold_answers(m_held);
    ScriptedPrompts prompts;
    QTest::mouseClick(shift_button, Qt::LeftButton);
    ASSERT_TRUE(m_held.waiting(1));
    EXPECT_GE(timer_turns(300), 10);
    EXPECT_FALSE(shift_button->isEnabled());
    // A second click while the first is out sends nothing more.
    window.shift()->toggle();
    EXPECT_TRUE(prompts.messages().empty());

    prompts.answer(StandardButton::Yes);
    m_held.open();
    ASSERT_TRUE(wait_until([&] { return !window.shift()->open(); }));
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].title, "Закрытие смены");
    EXPECT_FALSE(service().shifts().current_shift().has_value());
    settle();
    EXPECT_TRUE(shift_button->isEnabled());
    EXPECT_EQ(shift_button->text(), "Открыть смену");
}

}  // namespace
}  // namespace vendello::test
