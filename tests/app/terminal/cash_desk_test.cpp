// The till against a real server: what a checkout stores, what the cashier reads, and what
// survives a restart.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "app/api/product_cache.h"
#include "app/api/product_lookup.h"
#include "app/api/settings_model.h"
#include "app/devices/device_test_support.h"
#include "app/served_app_test.h"
#include "app/shell/main_window.h"
#include "app/terminal/cash_desk.h"
#include "app/terminal/credit_client_picker.h"
#include "app/terminal/new_credit_client_dialog.h"
#include "app/terminal/paused_receipts_dialog.h"
#include "app/terminal/receipt_panel.h"
#include "app/terminal/shift_controller.h"
#include "app/ui/choice_dialog.h"
#include "backend/config/settings_service.h"
#include "backend/orders/task_service.h"
#include "backend/sales/sales_service.h"
#include "backend/sales/shift_service.h"
#include "backend/service/backend_service.h"

namespace vendello::test {
namespace {

using namespace vendello::app;

// Runs a CashDesk against a served database. Rows are put in directly or through the server's own
// services, the till is operated as a cashier would, with dialogs answered from scripts, and the
// results are read back by SQL. Products have to be inserted before desk() is called, since desk()
// reloads the product cache that its lookups use.
class CashDeskTest : public ServedAppTest {
protected:
    // The product cache is reached through a free function and outlives the fixture. Reloading it
    // before the server stops would only fetch this test's products again, so the order matters.
    ~CashDeskTest() override {
        stop_server();
        product_cache().reload_now();
    }

    std::int64_t product(const std::string& name, double price, double stock,
                         const std::string& unit = "шт") {
        // Written straight to the database, so the product cache knows nothing of it until the
        // next reload. The purchase price is simply half the sale price.
        db().run(
            "INSERT INTO products (sku, name, purchase_price, sale_price, stock, unit) "
            "VALUES (?, ?, ?, ?, ?, ?)",
            "SKU-" + name, name, price / 2, price, stock, unit);
        return db().last_insert_id();
    }
    std::int64_t account(const std::string& name) {
        return m_server->service().money().create_account({name, "cash", 0}).id;
    }
    std::int64_t client(const std::string& name, const std::string& phone) {
        return m_server->service()
            .money()
            .create_client({name, phone, std::nullopt, std::nullopt})
            .id;
    }
    // Opens the shift on the server. What the till itself believes comes from m_shift_open, and
    // the two are not linked.
    void open_shift() { m_server->service().shifts().open_shift(); }
    // A finished job as the terminal's "Задачи" tab offers it.
    Product offer_job(const QString& id) {
        Product job;
        job.id = id;
        job.name = QStringLiteral("Ремонт");
        job.price = 500;
        // Replaces any job offered earlier, so only the latest one can be found.
        m_extra = {job};
        return job;
    }
    // An SQL NULL becomes -1, for instance MAX(id) over an empty table, which keeps "no row" apart
    // from a real count of 0.
    std::int64_t count(const std::string& sql) { return db().scalar_int(sql).value_or(-1); }

    std::unique_ptr<CashDesk> desk() {
        product_cache().reload_now();
        CashDeskHooks hooks;
        // The flag is read at each call, so a test can close the shift while the desk exists. The
        // hooks capture the fixture, so the desk must not outlive it; tests keep it in a local
        // variable.
        hooks.shift_open = [this] { return m_shift_open; };
        hooks.find_product = [this](const QString& id) -> std::optional<Product> {
            // Offered jobs are looked up first and the cached catalogue second, because a job such
            // as "task:7" is not a product row.
            for (const Product& extra : m_extra) {
                if (extra.id == id) {
                    return extra;
                }
            }
            return find_product(product_cache().products(), id);
        };
        return std::make_unique<CashDesk>(std::move(hooks));
    }
    static QStringList texts(const ScriptedPrompts& prompts) {
        QStringList out;
        for (const MessageRequest& m : prompts.messages()) {
            out << m.title + " | " + m.text;
        }
        return out;
    }

    bool m_shift_open = true;
    std::vector<Product> m_extra;
};

TEST_F(CashDeskTest, CashSaleIsStoredAnnouncedAndClearsTheTill) {
    const auto tea = product("Чай", 150.3, 10);
    const auto cheese = product("Сыр", 800, 5, "кг");
    const auto cash = account("Касса 1");
    open_shift();
    auto till = desk();
    ScriptedPrompts prompts;
    till->add_product(QString::number(tea));
    till->add_product(QString::number(tea));
    till->add_product(QString::number(cheese), 0.255);
    till->set_discount(10);
    ASSERT_EQ(till->receipt().items.size(), 2u);
    EXPECT_EQ(till->receipt().items[0].qty, 2);

    int sales_announced = 0;
    QObject::connect(till.get(), &CashDesk::sale_made, [&] { ++sales_announced; });
    prompts.answer(StandardButton::Ok);
    prompts.answer(StandardButton::No);  // no printing
    till->sell(cash, QStringLiteral("Касса 1"));

    const std::int64_t sale = count("SELECT MAX(id) FROM sales");
    // 2 × 150.3 + 0.255 × 800 − 10 = 494.6
    EXPECT_EQ(texts(prompts),
              QStringList(
                  {QStringLiteral("Продажа | Продажа #%1 на сумму 494,60 ₽ "
                                  "(скидка 10 ₽) на "
                                  "счёт «Касса 1» сохранена.")
                       .arg(sale),
                   QStringLiteral("Печать | Распечатать чек?")}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM sale_items WHERE sale_id = " + std::to_string(sale)), 2);
    EXPECT_EQ(db().scalar_real("SELECT qty FROM sale_items WHERE product_id = ?", cheese), 0.255);
    EXPECT_EQ(db().scalar_text("SELECT channel FROM sales WHERE id = ?", sale), "Касса · Касса 1");
    EXPECT_EQ(count("SELECT COUNT(*) FROM sale_requests WHERE sale_id = " + std::to_string(sale)),
              1);
    EXPECT_EQ(till->last_sale_id(), sale);
    EXPECT_TRUE(till->receipt().empty());
    EXPECT_EQ(till->receipt().discount, 0);
    EXPECT_EQ(sales_announced, 1);
    // The emptied till is what a restart finds.
    EXPECT_TRUE(load_till_state().current.empty());
}

// The answer to a checkout was lost (a time-out, a crash): the till file still holds the receipt
// with the key it was sent under, and selling it again gets the stored sale back.
TEST_F(CashDeskTest, RetryAfterALostAnswerDoesNotSellTwice) {
    const auto tea = product("Чай", 100, 10);
    const auto cash = account("Касса");
    open_shift();
    {
        auto till = desk();
        till->add_product(QString::number(tea));
        TillState state;
        state.current = till->receipt();
        const QString key = state.current.sale_request_id();
        save_till_state(state);
        // The first attempt as the till sent it: the same key answers only the same request.
        backend::SaleCreate in;
        in.items = {{tea, std::nullopt, 1}};
        in.account_id = cash;
        in.channel = "Касса";
        in.shift_id = count("SELECT MAX(id) FROM shifts");
        in.request_id = key.toStdString();
        m_server->service().sales().create_sale(in);
    }
    auto till = desk();
    ASSERT_EQ(till->receipt().items.size(), 1u);
    ScriptedPrompts prompts;
    prompts.answer(StandardButton::Ok);
    prompts.answer(StandardButton::No);
    till->sell(cash, QStringLiteral("Касса"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM sales"), 1);
    EXPECT_EQ(db().scalar_real("SELECT stock FROM products WHERE id = ?", tea), 9);
    EXPECT_TRUE(till->receipt().empty());

    // A changed receipt is a new sale.
    till->add_product(QString::number(tea));
    const QString first_key = till->receipt().request_id;
    prompts.answer(StandardButton::Ok);
    prompts.answer(StandardButton::No);
    till->sell(cash, QStringLiteral("Касса"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM sales"), 2);
    EXPECT_TRUE(first_key.isEmpty());
}

TEST_F(CashDeskTest, RefusalsLeaveTheReceiptAsItWas) {
    const auto tea = product("Чай", 100, 10);
    const auto cash = account("Касса");
    open_shift();
    const Product job = offer_job(QStringLiteral("task:7"));
    auto till = desk();
    ScriptedPrompts prompts;

    m_shift_open = false;
    prompts.answer(StandardButton::Ok);
    till->add_product(QString::number(tea));
    prompts.answer(StandardButton::Ok);
    till->sell(cash, {});
    m_shift_open = true;
    prompts.answer(StandardButton::Ok);
    till->sell(cash, {});
    till->add_product(QString::number(tea));
    prompts.answer(StandardButton::Ok);
    till->add_product(job.id);
    prompts.answer(StandardButton::Ok);
    till->sell(std::nullopt, {});
    prompts.answer(StandardButton::Ok);
    till->pause();
    till->add_product(job.id);
    prompts.answer(StandardButton::Ok);
    till->add_product(job.id);
    prompts.answer(StandardButton::Ok);
    till->add_product(QString::number(tea));

    EXPECT_EQ(texts(prompts),
              QStringList({
                  "Смена закрыта | Смена не открыта. Нажмите «Открыть смену» на терминале, чтобы "
                  "выполнять продажи.",
                  "Смена закрыта | Смена не открыта. Нажмите «Открыть смену» на терминале, чтобы "
                  "выполнять продажи.",
                  "Чек пуст | Добавьте товары в чек.",
                  "Чек | Нельзя смешивать задачи с товарами в одном чеке.\nОформите продажу "
                  "задач отдельно.",
                  "Продажа | Выберите счёт зачисления или создайте его во вкладке «Баланс».",
                  "Отложено | Отложено чеков: 1",
                  "Чек | Эта задача уже в чеке.",
                  "Чек | В чеке уже есть задача. Оформите её продажу отдельно от товаров.",
              }));
    EXPECT_EQ(count("SELECT COUNT(*) FROM sales"), 0);
    ASSERT_EQ(till->receipt().items.size(), 1u);
    EXPECT_EQ(till->receipt().items[0].product.id, job.id);
}

// The closed-shift block follows its switch: off, the till sells outside a shift.
TEST_F(CashDeskTest, ClosedShiftBlockFollowsItsSwitch) {
    const auto tea = product("Чай", 100, 10);
    const auto cash = account("Касса");
    m_shift_open = false;
    db().run("INSERT INTO settings (key, value) VALUES ('block_staff_closed_shift', '0')");
    settings_model().reload_and_wait();
    auto till = desk();
    ScriptedPrompts prompts;
    till->add_product(QString::number(tea));
    prompts.answer(StandardButton::Ok);
    prompts.answer(StandardButton::No);
    till->sell(cash, {});
    EXPECT_EQ(texts(prompts),
              QStringList(
                  {"Продажа | Продажа #1 на сумму 100 ₽ сохранена.",
                   "Печать | Распечатать чек?"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM sales WHERE shift_id IS NULL"), 1);
}

// Credit: the client is chosen by position, so a name beginning with "+" is a client like any
// other, and only the last entry creates one.
TEST_F(CashDeskTest, CreditSaleGoesToTheClientChosenByPosition) {
    const auto tea = product("Чай", 100, 10);
    client("Анна", "+7 900");
    const auto plus = client("+Плюс", "");
    open_shift();
    auto till = desk();
    till->add_product(QString::number(tea));
    ScriptedPrompts prompts;
    ScriptedDialogs dialogs;
    QStringList offered;
    dialogs.then([&](QDialog& dialog) {
        auto& choice = dynamic_cast<ChoiceDialog&>(dialog);
        for (int i = 0; i < choice.list()->count(); ++i) {
            offered << choice.list()->itemText(i);
        }
        // "+Плюс" comes first in the list and so gives index 0. Were the leading "+" taken as the
        // sign of the creating entry, this choice would open the new client form.
        choice.choose(offered.indexOf("+Плюс"));
        return int(QDialog::Accepted);
    });
    prompts.answer(StandardButton::Ok);
    prompts.answer(StandardButton::No);
    till->sell_on_credit();

    // The phone is joined to the name only when there is one, and the entry that creates a client
    // closes the list.
    EXPECT_EQ(offered, QStringList({"+Плюс", "Анна · +7 900", "+ Новый клиент…"}));
    const std::int64_t sale = count("SELECT MAX(id) FROM sales");
    EXPECT_EQ(count("SELECT client_id FROM sales WHERE id = " + std::to_string(sale)), plus);
    EXPECT_EQ(db().scalar_text("SELECT payment_type FROM sales WHERE id = ?", sale), "credit");
    EXPECT_EQ(texts(prompts).first(),
              QStringLiteral("В долг | Продажа #%1 на 100 ₽\nоформлена в "
                             "долг для «+Плюс».")
                  .arg(sale));
}

TEST_F(CashDeskTest, CreditWithANewClientAndForJobsOnly) {
    const auto tea = product("Чай", 100, 10);
    client("Анна", "");
    open_shift();
    const Product job = offer_job(QStringLiteral("task:3"));
    auto till = desk();
    till->add_product(QString::number(tea));
    ScriptedPrompts prompts;
    ScriptedDialogs dialogs;
    dialogs.then([](QDialog& dialog) {
        auto& choice = dynamic_cast<ChoiceDialog&>(dialog);
        // The creating entry is the last one, so its index is the count less one: 1 with a single
        // client.
        choice.choose(choice.list()->count() - 1);
        return int(QDialog::Accepted);
    });
    dialogs.then([&prompts](QDialog& dialog) {
        auto& form = dynamic_cast<NewCreditClientDialog&>(dialog);
        form.name_field()->setText(QStringLiteral("  Борис "));
        prompts.answer(StandardButton::Ok);
        form.try_accept();  // no phone yet
        // The refused form stays open: its result is still Rejected, the value a QDialog starts
        // with, and the same form is then completed.
        EXPECT_EQ(dialog.result(), int(QDialog::Rejected));
        form.phone_field()->setText(QStringLiteral("+7 911"));
        form.note_field()->setPlainText(QStringLiteral("постоянный"));
        form.try_accept();
        return dialog.result();
    });
    prompts.answer(StandardButton::Ok);
    prompts.answer(StandardButton::No);
    till->sell_on_credit();
    // The name was typed with spaces around it, so finding the row by the exact 'Борис' shows that
    // it was trimmed before being stored.
    EXPECT_EQ(db().scalar_text("SELECT phone FROM clients WHERE name = 'Борис'"), "+7 911");
    EXPECT_EQ(db().scalar_text("SELECT c.name FROM sales s JOIN clients c ON c.id = s.client_id"),
              "Борис");
    ASSERT_GE(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].text, "Введите номер телефона.");

    // A receipt of jobs: the client is asked for first, then credit is refused.
    till->add_product(job.id);
    dialogs.then([](QDialog&) { return int(QDialog::Accepted); });
    prompts.answer(StandardButton::Ok);
    till->sell_on_credit();
    EXPECT_EQ(prompts.messages().back().text,
              "Продажа задач в долг пока не поддерживается.\nОформите оплату через «Продать».");
    // Still the one sale from before, so the refused credit left nothing behind.
    EXPECT_EQ(count("SELECT COUNT(*) FROM sales"), 1);
}

// Receipts put aside come back in place of the current one, and both outlive the program.
TEST_F(CashDeskTest, PausedReceiptsComeBackAndSurviveARestart) {
    const auto tea = product("Чай", 100, 10);
    const auto coffee = product("Кофе", 300, 10);
    open_shift();
    {
        // The inner scope ends the first desk, which stands for closing the program. The next desk
        // can know its receipts only from the saved till state.
        auto till = desk();
        ScriptedPrompts prompts;
        till->pause();  // empty: nothing happens
        EXPECT_TRUE(prompts.messages().empty());
        till->add_product(QString::number(tea));
        prompts.answer(StandardButton::Ok);
        till->pause();
        till->add_product(QString::number(coffee));
        till->add_product(QString::number(coffee));
        EXPECT_EQ(till->paused_count(), 1);
    }
    auto till = desk();
    ASSERT_EQ(till->paused_count(), 1);
    ASSERT_EQ(till->receipt().items.size(), 1u);
    // Two separate adds of coffee come back as one line of quantity 2, so the current receipt was
    // saved without being paused.
    EXPECT_EQ(till->receipt().items[0].qty, 2);
    EXPECT_TRUE(paused_receipt_text(till->paused()[0]).contains(QStringLiteral("Чай × 1")));

    ScriptedDialogs dialogs;
    dialogs.then([](QDialog& dialog) {
        auto& list = dynamic_cast<PausedReceiptsDialog&>(dialog);
        list.choose(0);
        return int(QDialog::Accepted);
    });
    const auto index = ask_paused_receipt(nullptr, till->paused());
    ASSERT_EQ(index, 0);
    // Restoring is an exchange: the tea becomes current and the unfinished coffee takes its place
    // among the paused ones, so the count stays at 1 and nothing is lost.
    ASSERT_TRUE(till->restore(*index));
    EXPECT_EQ(till->receipt().items[0].product.name, QStringLiteral("Чай"));
    ASSERT_EQ(till->paused_count(), 1);
    EXPECT_EQ(till->paused()[0].receipt.items[0].product.name, QStringLiteral("Кофе"));
    // Only index 0 exists, so index 5 is answered with false and not with an error.
    EXPECT_FALSE(till->restore(5));

    // Retired since: the line comes back marked and the sale is refused.
    db().run("UPDATE products SET is_active = 0 WHERE id = ?", tea);
    // A new desk is needed for its cache reload; without that the till would go on seeing the
    // product as active.
    till = desk();
    till->check_catalogue();
    // The line is marked rather than removed, so the cashier sees what has to be taken off before
    // the sale can go through.
    ASSERT_TRUE(till->receipt().items[0].unavailable);
    ScriptedPrompts prompts;
    prompts.answer(StandardButton::Ok);
    till->sell(account("Касса"), {});
    EXPECT_EQ(prompts.messages()[0].text,
              "В чеке есть товары, выведенные из продажи.\nУдалите их из чека.");
    EXPECT_EQ(count("SELECT COUNT(*) FROM sales"), 0);
}

TEST_F(CashDeskTest, PrintingWithoutASaleOffersTheDraft) {
    const auto tea = product("Чай", 100, 10);
    open_shift();
    auto till = desk();
    ScriptedPrompts prompts;
    // With no sale made and no lines there is nothing to print, so only a notice appears. Once
    // there is a line, the question about a draft comes instead.
    prompts.answer(StandardButton::Ok);
    till->print_receipt();
    till->add_product(QString::number(tea));
    prompts.answer(StandardButton::No);
    till->print_receipt();
    EXPECT_EQ(texts(prompts),
              QStringList({"Печать | Нет чека для печати.\nОформите продажу или добавьте товары "
                           "в чек.",
                           "Печать | Продажа ещё не оформлена.\nНапечатать черновик текущего "
                           "чека?"}));
}

}  // namespace
}  // namespace vendello::test

namespace vendello::test {
namespace {

// The whole till in the window: scans reach the receipt panel through the cash desk, the sale
// key sells, and the panel follows.
TEST_F(CashDeskTest, WindowTillScansSellsAndRedraws) {
    db().run(
        "INSERT INTO products (sku, name, purchase_price, sale_price, stock, barcode) "
        "VALUES ('W-1', 'Вода', 20, 45.6, 10, '4600000000011')");
    account("Касса 1");
    open_shift();
    product_cache().reload_now();
    MainWindow window;
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_TRUE(window.shift()->open());
    auto* panel = qobject_cast<ReceiptPanel*>(window.receipt_panel());
    ASSERT_NE(panel, nullptr);
    ScriptedPrompts prompts;

    for (int i = 0; i < 3; ++i) {
        window.handle_serial_barcode(QStringLiteral("4600000000011"));
    }
    ASSERT_EQ(window.cash_desk()->receipt().items.size(), 1u);
    EXPECT_EQ(window.cash_desk()->receipt().items[0].qty, 3);
    EXPECT_TRUE(panel->findChild<QPushButton*>("receiptItemsHeader")->text().contains("1"));
    EXPECT_EQ(panel->findChild<QLabel*>("receiptGoodsTotal")->text(), "136,80 ₽");
    auto* sell = panel->findChild<QPushButton*>("receiptSellBtn");
    EXPECT_TRUE(sell->isEnabled());

    prompts.answer(StandardButton::Ok);
    prompts.answer(StandardButton::No);
    QTest::keyClick(&window, Qt::Key_F9);
    EXPECT_EQ(count("SELECT COUNT(*) FROM sales"), 1);
    EXPECT_EQ(db().scalar_real("SELECT qty FROM sale_items"), 3);
    EXPECT_TRUE(window.cash_desk()->receipt().empty());
    EXPECT_FALSE(sell->isEnabled());
    EXPECT_EQ(panel->findChild<QLabel*>("receiptGoodsTotal")->text(), "0 ₽");
    EXPECT_TRUE(prompts.messages()[0].text.startsWith("Продажа #"));
}

// What the cashier types into "Получено" and "Скидка" reads as the till reads it: a comma is the
// decimal point, a keystroke that would leave no number is refused, and the figures follow.
TEST_F(CashDeskTest, TypedCashAndDiscountDriveTheFigures) {
    db().run(
        "INSERT INTO products (sku, name, purchase_price, sale_price, stock, barcode) "
        "VALUES ('W-1', 'Вода', 20, 45.6, 10, '4600000000011')");
    account("Касса 1");
    open_shift();
    product_cache().reload_now();
    MainWindow window;
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto* panel = qobject_cast<ReceiptPanel*>(window.receipt_panel());
    ASSERT_NE(panel, nullptr);
    for (int i = 0; i < 3; ++i) {
        window.handle_serial_barcode(QStringLiteral("4600000000011"));
    }
    auto* received = panel->findChild<QLineEdit*>("receiptReceivedField");
    auto* discount = panel->findChild<QLineEdit*>("receiptDiscountField");
    auto* change = panel->findChild<QLabel*>("receiptChangeValue");
    auto* to_pay = panel->findChild<QLabel*>("receiptPayTotal");

    // 136.80 to pay for three.
    QTest::keyClicks(received, QStringLiteral("200,5"));
    EXPECT_EQ(received->text(), "200,5");
    EXPECT_DOUBLE_EQ(window.cash_desk()->receipt().received, 200.5);
    EXPECT_EQ(change->text(), "63,70 ₽");
    // A second mark and letters would leave no number: only they are refused.
    QTest::keyClicks(received, QStringLiteral(".5x"));
    EXPECT_EQ(received->text(), "200,55");
    EXPECT_EQ(change->text(), "63,75 ₽");

    discount->selectAll();
    QTest::keyClicks(discount, QStringLiteral("6.8.1"));
    EXPECT_EQ(discount->text(), "6.81");
    EXPECT_DOUBLE_EQ(window.cash_desk()->receipt().discount, 6.81);
    EXPECT_EQ(to_pay->text(), "129,99 ₽");
    EXPECT_EQ(change->text(), "70,56 ₽");
    discount->selectAll();
    QTest::keyClicks(discount, QStringLiteral("abc"));
    EXPECT_EQ(discount->text(), "6.81");
    EXPECT_EQ(to_pay->text(), "129,99 ₽");
}

// The cash counted for a sale: its change is named in the confirmation and stays in the change row
// after the receipt has emptied, until the next product is scanned.
TEST_F(CashDeskTest, ChangeOfTheLastSaleStaysUntilTheNextScan) {
    db().run(
        "INSERT INTO products (sku, name, purchase_price, sale_price, stock, barcode) "
        "VALUES ('W-1', 'Вода', 20, 45.6, 10, '4600000000011')");
    account("Касса 1");
    open_shift();
    product_cache().reload_now();
    MainWindow window;
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto* panel = qobject_cast<ReceiptPanel*>(window.receipt_panel());
    ASSERT_NE(panel, nullptr);
    auto* change = panel->findChild<QLabel*>("receiptChangeValue");
    auto* received = panel->findChild<QLineEdit*>("receiptReceivedField");
    ScriptedPrompts prompts;
    const auto sell = [&] {
        prompts.answer(StandardButton::Ok);
        prompts.answer(StandardButton::No);
        QTest::keyClick(&window, Qt::Key_F9);
        return prompts.messages().at(prompts.messages().size() - 2).text;
    };

    for (int i = 0; i < 3; ++i) {
        window.handle_serial_barcode(QStringLiteral("4600000000011"));
    }
    received->setText(QStringLiteral("200"));
    EXPECT_EQ(change->text(), "63,20 ₽");
    // 200 − 3 × 45.6 = 63.2
    const QString announced = sell();
    EXPECT_TRUE(announced.startsWith("Продажа #")) << announced.toStdString();
    EXPECT_TRUE(announced.contains("на сумму 136,80 ₽")) << announced.toStdString();
    EXPECT_TRUE(announced.endsWith("сохранена.\nСдача: 63,20 ₽"))
        << announced.toStdString();
    EXPECT_TRUE(window.cash_desk()->receipt().empty());
    EXPECT_TRUE(received->text().isEmpty());
    EXPECT_EQ(change->text(), "63,20 ₽");
    ASSERT_TRUE(window.cash_desk()->last_change());
    EXPECT_DOUBLE_EQ(*window.cash_desk()->last_change(), 200 - 3 * 45.6);

    // The next customer's first scan: the change was handed over.
    window.handle_serial_barcode(QStringLiteral("4600000000011"));
    EXPECT_EQ(change->text(), "0 ₽");
    EXPECT_FALSE(window.cash_desk()->last_change());

    // Exact payment names a change of nothing; no amount typed in names none.
    QTest::mouseClick(panel->findChild<QPushButton*>("receiptExactBtn"), Qt::LeftButton);
    EXPECT_TRUE(sell().endsWith("сохранена.\nСдача: 0 ₽"));
    window.handle_serial_barcode(QStringLiteral("4600000000011"));
    const QString uncounted = sell();
    EXPECT_TRUE(uncounted.endsWith("сохранена.")) << uncounted.toStdString();
    EXPECT_FALSE(window.cash_desk()->last_change());
    EXPECT_EQ(change->text(), "0 ₽");
}

// Finished jobs paid in cash name their change too.
TEST_F(CashDeskTest, JobSaleNamesItsChange) {
    const auto cash = account("Касса");
    open_shift();
    backend::TaskCreate done;
    done.title = "Ремонт";
    done.sale_price = 500;
    done.status = "done";
    const auto task = m_server->service().tasks().create_task(done).id;
    const Product job = offer_job(QStringLiteral("task:%1").arg(task));
    auto till = desk();
    ScriptedPrompts prompts;
    till->add_product(job.id, 3);
    ASSERT_EQ(till->receipt().items.size(), 1u);
    EXPECT_EQ(till->receipt().items[0].qty, 1);
    till->set_received(1000);
    prompts.answer(StandardButton::Ok);
    prompts.answer(StandardButton::No);
    till->sell(cash, QStringLiteral("Касса"));
    ASSERT_FALSE(prompts.messages().empty());
    EXPECT_EQ(prompts.messages()[0].text,
              "Задачи проданы на сумму 500 ₽ на счёт "
              "«Касса».\nСдача: "
              "500 "
              "₽");
    EXPECT_EQ(till->last_change(), 500);
}

}  // namespace
}  // namespace vendello::test

namespace vendello::test {
namespace {

// "Печать чека" after a sale prints that sale, fetched from the server, even when new lines are
// on the receipt since.
TEST_F(CashDeskTest, PrintingReprintsTheLastSale) {
    const auto tea = product("Чай улун", 240, 10);
    const auto cash = account("Касса");
    for (const auto& [key, value] :
         std::map<std::string, std::string>{{"org_legal_name", "ООО «Лавка»"},
                                            {"org_inn", "7712345678"},
                                            {"org_tax_system", "osn"},
                                            {"org_settlement_address", "Москва, Тверская 1"},
                                            {"wh_receipt_printer", "Receipt PDF"}}) {
        m_server->service().settings().set_setting(key, value);
    }
    open_shift();
    PdfPrintSystem printing(dir());
    // The name has to equal the wh_receipt_printer setting above, or the receipt would have no
    // matching printer to go to.
    printing.printers = {"Receipt PDF"};
    auto till = desk();
    ScriptedPrompts prompts;
    till->add_product(QString::number(tea));
    till->add_product(QString::number(tea));
    prompts.answer(StandardButton::Ok);
    // Printing is declined at the sale itself, so the single job examined below can only come from
    // print_receipt.
    prompts.answer(StandardButton::No);
    till->sell(cash, QStringLiteral("Касса"));
    till->add_product(QString::number(product("Сахар", 90, 10)));

    prompts.answer(StandardButton::Ok);
    till->print_receipt();
    EXPECT_EQ(prompts.messages().back().text, "Чек отправлен на принтер.");
    const std::string text = printing.only_job_text();
    EXPECT_NE(text.find("Чай улун"), std::string::npos);
    // The sale's number on the paper shows that the stored sale was printed, not a draft of the
    // current receipt.
    EXPECT_NE(text.find(std::to_string(*till->last_sale_id())), std::string::npos);
    EXPECT_EQ(text.find("Сахар"), std::string::npos);
}

}  // namespace
}  // namespace vendello::test
