// The product, price and stock dialogs against a real server: what they save is what the
// database then holds, money included, and what the server refuses is shown with the dialog
// left open.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "app/api/call_runner.h"
#include "app/catalog/category_tree_combo.h"
#include "app/devices/device_test_support.h"
#include "app/served_app_test.h"
#include "app/warehouse/price_tag_dialog.h"
#include "app/warehouse/product_dialog.h"
#include "app/warehouse/stock_change_dialog.h"
#include "backend/service/backend_service.h"

namespace vendello::test {
namespace {

using namespace vendello::app;

// The fixture seeds accounts and categories through the service, and the tests then drive the real
// dialogs by setting their fields and clicking their buttons. The outcome is checked in three
// places: the dialog's result() and saved(), the stored rows read back through the helpers, and
// the messages recorded by m_prompts. GoogleTest builds a new fixture object for each test, so the
// ids and recorded messages below start afresh.
class WarehouseDialogsTest : public ServedAppTest {
protected:
    // The parent category has to exist before its child, which needs its id. The balances are part
    // of the cases: 5000 on cash covers the purchases made from it, while 100 on the bank account
    // is too little for the sums of 120 and 108 that the refusal tests try to take from it.
    WarehouseDialogsTest() {
        m_cash = service().money().create_account({"Касса", "cash", 5000}).id;
        m_bank = service().money().create_account({"Р/с", "bank", 100}).id;
        m_electronics = service().catalog().create_category({"Электроника", std::nullopt, {}}).id;
        m_monitors = service().catalog().create_category({"Мониторы", m_electronics, {}}).id;
    }
    std::vector<backend::CategoryOut> categories() { return service().catalog().list_categories(); }
    // Read at the time of the call, so a dialog built from this list shows the balances as they
    // were when it was opened.
    std::vector<backend::AccountOut> accounts() { return service().money().list_accounts(); }
    // Reads the stored balance with plain SQL, so the check does not go through the code that did
    // the charging. value() throws when there is no such account, which fails the test.
    double balance(std::int64_t account_id) {
        return db().scalar_real("SELECT balance FROM accounts WHERE id = ?", account_id).value();
    }
    // Also proves that the product exists: value() throws on an empty optional.
    backend::ProductOut product(std::int64_t id) {
        return service().catalog().get_product(id).value();
    }
    std::int64_t products_count() {
        return db().scalar_int("SELECT COUNT(*) FROM products").value();
    }
    // A product bought in with money of no account: the stock is set directly.
    backend::ProductOut stocked(const std::string& sku, double purchase, double sale,
                                double stock) {
        // Creating with a stock and a purchase price would charge an account, as the edit test
        // shows with 7 × 100. Here the product is created without stock and the column is then
        // updated directly, so the balances stay at their starting values.
        backend::ProductCreate in;
        in.sku = sku;
        in.name = "Товар " + sku;
        in.purchase_price = purchase;
        in.sale_price = sale;
        const auto created = service().catalog().create_product(in);
        db().run("UPDATE products SET stock = ? WHERE id = ?", stock, created.id);
        // Read again, because the object returned by create_product dates from before the stock
        // was set.
        return product(created.id);
    }
    // Picks the entry by the id it carries, not by its position. A failed ASSERT leaves this
    // helper but not the calling test, which would go on with the account that was current before.
    static void choose_account(QComboBox* combo, std::int64_t id) {
        // The type is spelled out because findData compares variants, and std::int64_t is not the
        // same C++ type as qint64 on every platform.
        const int index = combo->findData(QVariant::fromValue<qint64>(id));
        ASSERT_GE(index, 0);
        combo->setCurrentIndex(index);
    }
    // Finds the secondary texts by their style property instead of by object name, and joins those
    // found with line breaks. Comparing the result with a single string therefore also shows that
    // the dialog has no other muted label with text.
    static QString muted_text(const QDialog& dialog) {
        QStringList out;
        for (const QLabel* label : dialog.findChildren<QLabel*>()) {
            if (label->property("styleClass").toString() == QStringLiteral("dialogMuted")) {
                out << label->text();
            }
        }
        return out.join('\n');
    }
    // Works for dialogs that give their heading label this object name.
    static QString heading(const QDialog& dialog) {
        return dialog.findChild<QLabel*>(QStringLiteral("dialogHeading"))->text();
    }

    std::int64_t m_cash = 0;
    std::int64_t m_bank = 0;
    std::int64_t m_electronics = 0;
    std::int64_t m_monitors = 0;
    // Takes the place of the user at message boxes. An answer has to be queued before the click
    // that brings up the message, and each message is recorded with its title and text.
    ScriptedPrompts m_prompts;
};

TEST_F(WarehouseDialogsTest, ProductDialogCreatesAProductAndPaysForItsStock) {
    AddProductDialog dialog(categories(), accounts(), {"ART-10007", "art-10010", "ART-12A"},
                            std::nullopt);
    EXPECT_EQ(dialog.windowTitle(), "Добавить товар");
    EXPECT_EQ(heading(dialog), "Новый товар");
    // The largest number in the series is 10010, found in spite of its lower-case prefix, and
    // "ART-12A" does not count. The suggestion is one more.
    EXPECT_EQ(dialog.sku_field()->text(), "ART-10011");
    EXPECT_EQ(dialog.unit_field()->text(), "шт");
    EXPECT_EQ(dialog.category_field()->currentText(), "Без категории");
    EXPECT_EQ(dialog.account_field()->itemText(0), "Касса (наличные) · 5 000 ₽");
    EXPECT_EQ(dialog.account_field()->itemText(1), "Р/с (безнал) · 100 ₽");
    EXPECT_TRUE(dialog.stock_field()->isEnabled());
    EXPECT_EQ(dialog.stock_hint()->text(),
              "Укажите закупку и остаток — себестоимость спишется с выбранного счёта.");

    // The spaces around the name are there to be trimmed: the stored name below has none.
    dialog.name_field()->setText(QStringLiteral(" Монитор 27\" IPS "));
    dialog.category_field()->set_category_id(m_monitors);
    dialog.purchase_field()->setValue(1500);
    dialog.sale_field()->setValue(2499.9);
    dialog.stock_field()->setValue(3);
    // 1500 × 3 = 4500. The hint follows the fields as they change, before anything is saved.
    EXPECT_EQ(dialog.stock_hint()->text(), "К списанию: 4 500 ₽");
    choose_account(dialog.account_field(), m_cash);
    dialog.barcode_field()->setText(QStringLiteral("4600000000008"));
    dialog.save_button()->click();

    // The call runs synchronously here, so the dialog has its result by the time click() returns.
    // The two ASSERTs guard the use of saved() below.
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_TRUE(dialog.saved());
    // Only the id is taken from the dialog. The values are read back from the server's side, so a
    // field lost on the way would show.
    const backend::ProductOut stored = product(dialog.saved()->id);
    EXPECT_EQ(stored.name, "Монитор 27\" IPS");
    EXPECT_EQ(stored.sku, "ART-10011");
    EXPECT_EQ(stored.category_id, m_monitors);
    EXPECT_EQ(stored.purchase_price, 1500);
    EXPECT_EQ(stored.sale_price, 2499.9);
    EXPECT_EQ(stored.stock, 3);
    EXPECT_EQ(stored.unit, "шт");
    EXPECT_EQ(stored.barcode, "4600000000008");
    EXPECT_FALSE(stored.is_service);
    // 5000 − 3 × 1500 = 500, and the account that was not chosen stays untouched.
    EXPECT_DOUBLE_EQ(balance(m_cash), 500);
    EXPECT_DOUBLE_EQ(balance(m_bank), 100);
    // The charge must also leave an operation on the same account. Its amount is positive,
    // although the money goes out.
    EXPECT_EQ(db().scalar_real("SELECT amount FROM operations WHERE account_id = ? AND title = "
                               "'Закупка товара'",
                               m_cash),
              4500);
    // A successful save shows no message.
    EXPECT_TRUE(m_prompts.messages().empty());
}

TEST_F(WarehouseDialogsTest, ServiceModeKeepsNoStockAndPaysNothing) {
    // The last argument opens the dialog with the service box already ticked.
    AddProductDialog dialog(categories(), accounts(), {}, std::nullopt, nullptr, true);
    EXPECT_TRUE(dialog.service_box()->isChecked());
    EXPECT_FALSE(dialog.stock_field()->isEnabled());
    EXPECT_FALSE(dialog.account_field()->isEnabled());
    EXPECT_EQ(dialog.stock_hint()->text(), "Для услуги списание со счёта не выполняется.");

    // Unticked it is goods again; ticked once more, the stock typed meanwhile goes.
    dialog.service_box()->setChecked(false);
    EXPECT_TRUE(dialog.stock_field()->isEnabled());
    EXPECT_TRUE(dialog.account_field()->isEnabled());
    // 200 × 5 = 1000 gives the dialog a cost to drop when the box is ticked again.
    dialog.purchase_field()->setValue(200);
    dialog.stock_field()->setValue(5);
    EXPECT_EQ(dialog.stock_hint()->text(), "К списанию: 1 000 ₽");
    dialog.service_box()->setChecked(true);
    // The stock is set back to zero in the field itself, not merely disabled, so unticking later
    // would not bring the 5 back.
    EXPECT_EQ(dialog.stock_field()->value(), 0);
    EXPECT_EQ(dialog.stock_hint()->text(), "Для услуги списание со счёта не выполняется.");

    dialog.name_field()->setText(QStringLiteral("Настройка ПК"));
    // The sale price was never set. For goods that would be refused, as the refusal test shows.
    dialog.save_button()->click();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    const backend::ProductOut stored = product(dialog.saved()->id);
    EXPECT_TRUE(stored.is_service);
    EXPECT_EQ(stored.stock, 0);
    EXPECT_EQ(stored.sale_price, 0) << "a service may be free";
    // With no articles given, the suggestion is the start of the series.
    EXPECT_EQ(stored.sku, "ART-10000");
    // The purchase price of 200 is still in the form, yet nothing is charged.
    EXPECT_DOUBLE_EQ(balance(m_cash), 5000);
}

// An edit goes out without stock or account, so the server keeps its own stock figure and moves no
// money. The test proves it by changing the stock while the dialog still shows the old value.
TEST_F(WarehouseDialogsTest, EditSendsTheFieldsAndLeavesStockAndMoneyAlone) {
    backend::ProductCreate in;
    in.sku = "CAB-1";
    in.name = "Кабель";
    in.category_id = m_electronics;
    in.purchase_price = 100;
    in.sale_price = 250;
    in.stock = 7;
    in.unit = "м";
    in.barcode = "4006381333931";
    in.account_id = m_cash;
    const backend::ProductOut original = service().catalog().create_product(in);
    // 5000 − 7 × 100 = 4300: creating goods with stock charges the account. This is the starting
    // point for the later sums.
    ASSERT_DOUBLE_EQ(balance(m_cash), 4300);

    // The product's own article is in the list of known ones, and it must neither be replaced by a
    // suggestion nor reported as a duplicate.
    AddProductDialog dialog(categories(), accounts(), {"CAB-1"}, original);
    EXPECT_EQ(dialog.windowTitle(), "Редактировать товар");
    EXPECT_EQ(heading(dialog), "Редактирование товара");
    EXPECT_TRUE(muted_text(dialog).contains("Измените поля и сохраните."));
    EXPECT_EQ(dialog.name_field()->text(), "Кабель");
    EXPECT_EQ(dialog.sku_field()->text(), "CAB-1") << "no suggestion over the product's own";
    EXPECT_EQ(dialog.category_field()->currentText(), "Электроника");
    EXPECT_EQ(dialog.purchase_field()->value(), 100);
    EXPECT_EQ(dialog.sale_field()->value(), 250);
    // text() includes the suffix, so this checks the number and the product's unit together.
    EXPECT_EQ(dialog.stock_field()->text(), "7 м");
    EXPECT_EQ(dialog.unit_field()->text(), "м");
    EXPECT_EQ(dialog.barcode_field()->text(), "4006381333931");
    EXPECT_FALSE(dialog.stock_field()->isEnabled());
    EXPECT_FALSE(dialog.account_field()->isEnabled());
    EXPECT_EQ(dialog.stock_hint()->text(), "Остаток меняйте кнопками + / − в таблице.");

    // The stock changes at another desk while the dialog is open: the edit must not undo it.
    service().catalog().adjust_stock(original.id, {2.0, m_cash});
    dialog.name_field()->setText(QStringLiteral("Кабель HDMI"));
    dialog.sku_field()->setText(QStringLiteral("CAB-2"));
    // Three ways of emptying a field, with different results: no category is stored as none, an
    // empty unit falls back to "шт", and a barcode of spaces is stored as none.
    dialog.category_field()->set_category_id(std::nullopt);
    dialog.purchase_field()->setValue(110);
    dialog.sale_field()->setValue(300);
    dialog.unit_field()->setText(QString());
    dialog.barcode_field()->setText(QStringLiteral("  "));
    dialog.save_button()->click();

    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.saved()->id, original.id);
    const backend::ProductOut stored = product(original.id);
    EXPECT_EQ(stored.name, "Кабель HDMI");
    EXPECT_EQ(stored.sku, "CAB-2");
    EXPECT_FALSE(stored.category_id.has_value());
    EXPECT_EQ(stored.purchase_price, 110);
    EXPECT_EQ(stored.sale_price, 300);
    EXPECT_EQ(stored.unit, "шт");
    EXPECT_FALSE(stored.barcode.has_value());
    // Had the dialog sent the stock it was showing, this would be 7.
    EXPECT_EQ(stored.stock, 9);
    EXPECT_DOUBLE_EQ(balance(m_cash), 4100) << "only the booking at the other desk paid";
    // The edit changed the existing row and did not add a second one, even though the article is
    // new.
    EXPECT_EQ(products_count(), 1);

    // A part of a unit in stock shows as it is, not rounded to whole units.
    const backend::ProductOut bolts = stocked("BOLT-1", 12, 20, 2.5);
    // A temporary dialog is enough, as its text is read before the end of the statement destroys
    // it.
    EXPECT_EQ(AddProductDialog({}, {}, {}, bolts).stock_field()->text(), "2.5 шт");
}

// The first four rows are caught by the form's own check and show its bare message. The last two
// pass that check and are refused by the server, whose reason follows the "Не удалось сохранить:"
// line. In both cases the dialog must stay usable, and neither products nor balances may change.
TEST_F(WarehouseDialogsTest, ProductRefusalsLeaveTheDialogOpenAndTheDatabaseAsItWas) {
    // The article that the duplicate case runs into. The case types it in lower case, so the
    // refusal also shows that articles are compared without regard to case.
    stocked("USED-1", 0, 10, 0);
    const struct {
        const char* what;
        std::function<void(AddProductDialog&)> fill;
        // Needed because a filled list always has a current account: the case of no account can
        // only be reached by opening the dialog with an empty list.
        bool no_accounts;
        const char* message;
    } cases[] = {
        {"no name", [](AddProductDialog& d) { d.name_field()->setText(" "); }, false,
         "Укажите название."},
        {"no article", [](AddProductDialog& d) { d.sku_field()->setText(QString()); }, false,
         "Укажите артикул."},
        {"no sale price", [](AddProductDialog& d) { d.sale_field()->setValue(0); }, false,
         "Укажите цену продажи больше нуля."},
        {"stock to pay and no account",
         [](AddProductDialog& d) {
             // A cost of 10 × 2 = 20, so an account is required.
             d.purchase_field()->setValue(10);
             d.stock_field()->setValue(2);
         },
         true, "Выберите счёт для списания себестоимости."},
        {"an article in use",
         [](AddProductDialog& d) { d.sku_field()->setText(QStringLiteral("used-1")); }, false,
         "Не удалось сохранить:\nАртикул «used-1» уже используется"},
        {"more than the account holds",
         [this](AddProductDialog& d) {
             // 60 × 2 = 120 against the 100 on the bank account. The form cannot object, since an
             // account is chosen, so the refusal has to come from the server.
             d.purchase_field()->setValue(60);
             d.stock_field()->setValue(2);
             choose_account(d.account_field(), m_bank);
         },
         false,
         "Не удалось сохранить:\nНедостаточно средств на «Р/с». Нужно 120 "
         "₽, "
         "доступно "
         "100 "
         "₽"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The recorded messages pile up over the rows, so the check is for exactly one more than
        // before.
        const std::size_t asked = m_prompts.messages().size();
        AddProductDialog dialog(categories(),
                                c.no_accounts ? std::vector<backend::AccountOut>{} : accounts(),
                                {"USED-1"}, std::nullopt);
        // The form is first made valid and then spoilt by the row's fill. In the other order these
        // lines would put right the missing name or price that the row is about.
        dialog.name_field()->setText(QStringLiteral("Клавиатура"));
        dialog.sale_field()->setValue(990);
        c.fill(dialog);
        m_prompts.answer(StandardButton::Ok);
        dialog.save_button()->click();
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        EXPECT_FALSE(dialog.saved());
        // The button is disabled while a save is on its way, so it has to be enabled again after a
        // refusal.
        EXPECT_TRUE(dialog.save_button()->isEnabled()) << "ready to save again";
        ASSERT_EQ(m_prompts.messages().size(), asked + 1);
        EXPECT_EQ(m_prompts.messages().back().title, "Товар");
        EXPECT_EQ(m_prompts.messages().back().text, QString::fromUtf8(c.message));
        // The one product is the one stocked at the start. After the refusal for lack of money
        // this also shows that no product was left behind without its payment.
        EXPECT_EQ(products_count(), 1);
        EXPECT_DOUBLE_EQ(balance(m_cash), 5000);
        EXPECT_DOUBLE_EQ(balance(m_bank), 100);
    }

    // Put right in the same dialog, the save goes through.
    AddProductDialog dialog(categories(), accounts(), {"USED-1"}, std::nullopt);
    dialog.name_field()->setText(QStringLiteral("Клавиатура"));
    dialog.sale_field()->setValue(990);
    dialog.sku_field()->setText(QStringLiteral("USED-1"));
    m_prompts.answer(StandardButton::Ok);
    dialog.save_button()->click();
    ASSERT_NE(dialog.result(), QDialog::Accepted);
    // Only the article is corrected. The name and price typed before the refusal must still be in
    // the fields for this save to succeed.
    dialog.sku_field()->setText(QStringLiteral("KB-1"));
    // No answer is queued this time, because a successful save asks nothing.
    dialog.save_button()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(products_count(), 2);
}

// The server's answer is held back until the test lets it go, which gives a moment in which the
// state of the dialog during a save can be looked at.
TEST_F(WarehouseDialogsTest, SaveIsDisabledWhileTheServerAnswers) {
    // Atomic because the test sets it while the request handler is polling it from another thread.
    // It is declared before the server, so it is destroyed after the server whose handler refers
    // to it.
    std::atomic<bool> release{false};
    RecordingServer slow;
    slow.on("POST /api/products", [&release](const SeenRequest&) {
        while (!release) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // The reply has just an id, an article and a name, and the dialog must accept it without
        // the other fields.
        return CannedResponse{201, R"({"id": 41, "sku": "ART-10000", "name": "Мышь"})"};
    });
    use_api(slow.url());
    // With synchronous calls click() would wait for the reply, while the reply waits for release,
    // which is set only after click() returns. The test would hang.
    call_runner().set_synchronous(false);

    AddProductDialog dialog({}, {}, {}, std::nullopt);
    dialog.name_field()->setText(QStringLiteral("Мышь"));
    dialog.sale_field()->setValue(500);
    dialog.save_button()->click();
    // Checked while the request is still unanswered: a second click now could not send the product
    // twice.
    EXPECT_FALSE(dialog.save_button()->isEnabled());
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    // The order matters: the reply has to be released before waiting for the calls, or the wait
    // would never end. The runner is then switched back to synchronous calls.
    release = true;
    call_runner().wait_for_calls();
    call_runner().set_synchronous(true);

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_TRUE(dialog.saved());
    EXPECT_EQ(dialog.saved()->id, 41);
    // A single request was sent, and the id 41 seen above came from its reply.
    EXPECT_EQ(slow.count("POST", "/api/products"), 1);
    EXPECT_EQ(nlohmann::json::parse(slow.last().body)["name"], "Мышь");
}

TEST_F(WarehouseDialogsTest, StockDialogLimitsAndTexts) {
    const backend::ProductOut item = stocked("BOLT-1", 12, 20, 2.5);
    StockChangeDialog write_off(item, StockChangeKind::write_off, accounts());
    EXPECT_EQ(write_off.windowTitle(), "Списать со склада");
    EXPECT_EQ(heading(write_off), "Товар BOLT-1");
    EXPECT_EQ(muted_text(write_off), "BOLT-1 · остаток 2.5 шт");
    EXPECT_EQ(write_off.save_button()->text(), "Списать");
    EXPECT_EQ(write_off.quantity_field()->minimum(), 1);
    // Of 2.5 in stock, 2 whole units can be written off.
    EXPECT_EQ(write_off.quantity_field()->maximum(), 2);
    EXPECT_EQ(write_off.quantity_field()->value(), 1);
    EXPECT_EQ(write_off.quantity_field()->suffix(), " шт");
    // Writing off takes no money, so this kind of dialog has no account field at all, and code
    // that handles both kinds must allow for a null pointer here.
    EXPECT_EQ(write_off.account_field(), nullptr);
    // The spin box itself holds the value to its maximum: 5 becomes 2, so a larger quantity never
    // reaches the save.
    write_off.quantity_field()->setValue(5);
    EXPECT_EQ(write_off.quantity_field()->value(), 2);

    StockChangeDialog book_in(item, StockChangeKind::book_in, accounts());
    EXPECT_EQ(book_in.windowTitle(), "Пополнить склад");
    EXPECT_EQ(book_in.save_button()->text(), "Пополнить");
    EXPECT_EQ(book_in.quantity_field()->maximum(), 1000000);
    ASSERT_NE(book_in.account_field(), nullptr);
    EXPECT_EQ(book_in.account_field()->count(), 2);
    // The quantity starts at 1, so the hint already names a cost of 1 × 12. At 250 it is 3000.
    EXPECT_EQ(book_in.cost_hint()->text(), "К списанию: 12 ₽");
    book_in.quantity_field()->setValue(250);
    EXPECT_EQ(book_in.cost_hint()->text(), "К списанию: 3 000 ₽");

    // Goods without a purchase price cost nothing to book in, and a stock of 0.4 has no whole unit
    // to write off.
    const backend::ProductOut free = stocked("FREE-1", 0, 20, 0.4);
    StockChangeDialog free_in(free, StockChangeKind::book_in, {});
    EXPECT_EQ(free_in.cost_hint()->text(), "Себестоимость 0 — списание со счёта не требуется.");
    EXPECT_EQ(free_in.account_field()->itemText(0), "Нет счетов — создайте во вкладке «Баланс»");
    StockChangeDialog free_off(free, StockChangeKind::write_off, {});
    // The limit keeps its floor of 1 even though the stock is smaller. Whether the unit can really
    // be written off is then for the server to decide.
    EXPECT_EQ(free_off.quantity_field()->maximum(), 1) << "at least one unit to write off";
}

TEST_F(WarehouseDialogsTest, StockDialogWritesOffAndBooksInThroughTheServer) {
    const backend::ProductOut item = stocked("BOLT-1", 12, 20, 2.5);

    StockChangeDialog write_off(item, StockChangeKind::write_off, accounts());
    write_off.quantity_field()->setValue(2);
    write_off.save_button()->click();
    ASSERT_EQ(write_off.result(), QDialog::Accepted);
    // 2.5 − 2 = 0.5, checked both in the server's reply and in the database. The write-off leaves
    // the balance alone.
    EXPECT_DOUBLE_EQ(write_off.saved()->stock, 0.5);
    EXPECT_DOUBLE_EQ(product(item.id).stock, 0.5);
    EXPECT_DOUBLE_EQ(balance(m_cash), 5000);

    // The product is read again, so the second dialog starts from the 0.5 left by the first.
    StockChangeDialog book_in(product(item.id), StockChangeKind::book_in, accounts());
    book_in.quantity_field()->setValue(10);
    choose_account(book_in.account_field(), m_cash);
    EXPECT_EQ(book_in.cost_hint()->text(), "К списанию: 120 ₽");
    book_in.save_button()->click();
    ASSERT_EQ(book_in.result(), QDialog::Accepted);
    // The quantity is sent as a change and added to the stock: 0.5 + 10 = 10.5. The charge is 10 ×
    // 12 = 120, which leaves 5000 − 120 = 4880 on the account.
    EXPECT_DOUBLE_EQ(book_in.saved()->stock, 10.5);
    EXPECT_DOUBLE_EQ(product(item.id).stock, 10.5);
    EXPECT_DOUBLE_EQ(balance(m_cash), 4880);
    EXPECT_DOUBLE_EQ(balance(m_bank), 100);
    EXPECT_EQ(db().scalar_real("SELECT amount FROM operations WHERE account_id = ? AND title = "
                               "'Пополнение склада'",
                               m_cash),
              120);
}

TEST_F(WarehouseDialogsTest, StockDialogRefusals) {
    const backend::ProductOut item = stocked("BOLT-1", 12, 20, 2.5);
    const struct {
        const char* what;
        StockChangeKind kind;
        bool no_accounts;
        std::function<void(StockChangeDialog&)> fill;
        // Runs after the dialog is filled in and before it is saved, standing for a change made at
        // another desk.
        std::function<void()> meanwhile;
        const char* message;
    } cases[] = {
        {"cost and no account", StockChangeKind::book_in, true, [](StockChangeDialog&) {}, [] {},
         "Выберите счёт для списания."},
        {"more than the account holds", StockChangeKind::book_in, false,
         [this](StockChangeDialog& d) {
             // 9 × 12 = 108, more than the 100 on the bank account.
             d.quantity_field()->setValue(9);
             choose_account(d.account_field(), m_bank);
         },
         [] {},
         "Не удалось изменить остаток:\nНедостаточно средств на «Р/с». Нужно 108 "
         "₽, "
         "доступно "
         "100 "
         "₽"},
        {"sold meanwhile", StockChangeKind::write_off, false,
         [](StockChangeDialog& d) { d.quantity_field()->setValue(2); },
         [this, &item] { db().run("UPDATE products SET stock = 1.5 WHERE id = ?", item.id); },
         "Не удалось изменить остаток:\nНельзя списать больше остатка (1.5 шт)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts back what an earlier row may have changed. The dialog is built from item, which
        // still says 2.5, so this makes the database agree with it.
        db().run("UPDATE products SET stock = 2.5 WHERE id = ?", item.id);
        StockChangeDialog dialog(item, c.kind,
                                 c.no_accounts ? std::vector<backend::AccountOut>{} : accounts());
        c.fill(dialog);
        // In the last row the dialog allows 2, worked out from 2.5, but the database now holds
        // 1.5. Only the server can notice that, and it refuses.
        c.meanwhile();
        // Taken after the change from the other desk, so the check below compares with 1.5 in that
        // row, not with 2.5.
        const double stock_before = product(item.id).stock;
        m_prompts.answer(StandardButton::Ok);
        dialog.save_button()->click();
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        EXPECT_FALSE(dialog.saved());
        ASSERT_FALSE(m_prompts.messages().empty());
        EXPECT_EQ(m_prompts.messages().back().title, "Склад");
        EXPECT_EQ(m_prompts.messages().back().text, QString::fromUtf8(c.message));
        EXPECT_DOUBLE_EQ(product(item.id).stock, stock_before);
        EXPECT_DOUBLE_EQ(balance(m_cash), 5000);
        EXPECT_DOUBLE_EQ(balance(m_bank), 100);
    }
}

// Every field, box and button of the three dialogs is announced by name; the table holds the
// names a screen reader reads for the fields that have no text of their own.
TEST_F(WarehouseDialogsTest, EveryInteractiveWidgetIsNamed) {
    const backend::ProductOut item = stocked("BOLT-1", 12, 20, 2.5);
    const struct {
        const char* what;
        // A factory and not a ready dialog, so that each one is built in its own turn and
        // destroyed before the next.
        std::function<std::unique_ptr<QDialog>()> make;
        std::vector<std::pair<const char*, const char*>> names;
    } cases[] = {
        {"product",
         [this] {
             // The empty list is written with its type because make_unique cannot deduce one from
             // bare braces.
             return std::make_unique<AddProductDialog>(categories(), accounts(),
                                                       std::vector<QString>{}, std::nullopt);
         },
         {{"productName", "Название"},
          {"productSku", "Артикул"},
          {"productPurchase", "Закупка"},
          {"productSale", "Продажа"},
          {"productStock", "Остаток"},
          {"productAccount", "Счёт списания"},
          {"productUnit", "Ед. изм."},
          {"productBarcode", "Штрихкод"},
          {"productService", "Это услуга (без учёта остатка)"},
          {"productSaveBtn", "Сохранить"}}},
        {"price",
         [item] { return std::make_unique<PriceTagDialog>(item); },
         {{"priceTagPrice", "Цена продажи"}, {"priceTagSavePrintBtn", "Сохранить и печать"}}},
        {"book in",
         [this, item] {
             return std::make_unique<StockChangeDialog>(item, StockChangeKind::book_in, accounts());
         },
         {{"stockChangeQty", "Количество"}, {"stockChangeAccount", "Счёт списания"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<QDialog> dialog = c.make();
        EXPECT_EQ(dialog->property("styleClass").toString(), "appDialog");
        for (const auto& [object_name, accessible] : c.names) {
            const auto* widget = dialog->findChild<QWidget*>(QLatin1String(object_name));
            // An ASSERT, since the widget is used on the next line.
            ASSERT_NE(widget, nullptr) << object_name;
            EXPECT_EQ(widget->accessibleName(), QString::fromUtf8(accessible)) << object_name;
        }
        // The second pass goes over all child widgets, not just those in the table. A field added
        // later without an accessible name fails here even if nobody extends the table.
        for (const QWidget* widget : dialog->findChildren<QWidget*>()) {
            const bool interactive = qobject_cast<const QAbstractButton*>(widget) ||
                                     qobject_cast<const QLineEdit*>(widget) ||
                                     qobject_cast<const QComboBox*>(widget) ||
                                     qobject_cast<const QAbstractSpinBox*>(widget);
            // A spin box's own line edit is announced through the spin box.
            const bool part = qobject_cast<const QAbstractSpinBox*>(widget->parentWidget());
            if (interactive && !part) {
                EXPECT_FALSE(widget->accessibleName().trimmed().isEmpty())
                    << widget->metaObject()->className() << " "
                    << widget->objectName().toStdString();
            }
        }
    }
}

// Adds a label printer to the warehouse fixture. The name in the settings and the name in the
// system's list must be the same for the tags to have somewhere to go. Print jobs are kept in
// m_system, where the tests count them and read the text of their PDFs.
class WarehousePriceDialogTest : public WarehouseDialogsTest {
protected:
    WarehousePriceDialogTest() {
        service().settings().set_setting("wh_label_printer", "Godex G500");
        m_system.printers = {"Godex G500"};
    }
    PdfPrintSystem m_system{dir()};
};

TEST_F(WarehousePriceDialogTest, SavePrintAndBoth) {
    const backend::ProductOut item = stocked("TEA-1", 80, 149, 10);
    {
        PriceTagDialog dialog(item);
        EXPECT_EQ(dialog.windowTitle(), "Ценник");
        EXPECT_EQ(heading(dialog), "Товар TEA-1");
        EXPECT_EQ(muted_text(dialog), "TEA-1 · сейчас 149 ₽");
        EXPECT_EQ(dialog.price_field()->value(), 149);

        // Printing uses the price typed and saves nothing.
        dialog.price_field()->setValue(1234.5);
        m_prompts.answer(StandardButton::Ok);
        dialog.print_button()->click();
        ASSERT_EQ(m_prompts.messages().size(), 1u);
        EXPECT_EQ(m_prompts.messages()[0].title, "Ценник");
        EXPECT_EQ(m_prompts.messages()[0].text, "Ценник отправлен на печать.");
        const std::string text = m_system.only_job_text();
        EXPECT_NE(text.find("1 234,50 ₽"), std::string::npos) << text;
        EXPECT_NE(text.find("Товар TEA-1"), std::string::npos) << text;
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(product(item.id).sale_price, 149);

        dialog.price_field()->setValue(159.9);
        dialog.save_button()->click();
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.saved()->sale_price, 159.9);
        EXPECT_EQ(m_system.jobs.size(), 1u) << "saving alone prints nothing";
    }
    const backend::ProductOut stored = product(item.id);
    EXPECT_EQ(stored.sale_price, 159.9);
    EXPECT_EQ(stored.purchase_price, 80);
    EXPECT_EQ(stored.stock, 10);

    PriceTagDialog both(stored);
    both.price_field()->setValue(175);
    both.save_print_button()->click();
    ASSERT_EQ(both.result(), QDialog::Accepted);
    EXPECT_EQ(product(item.id).sale_price, 175);
    ASSERT_EQ(m_system.jobs.size(), 2u);
    const std::string text = pdf_text(m_system.jobs[1].pdf);
    EXPECT_NE(text.find("175 ₽"), std::string::npos) << text;
    EXPECT_EQ(m_prompts.messages().size(), 1u) << "no message after saving and printing";
}

TEST_F(WarehousePriceDialogTest, RefusalsKeepThePriceAndTheDialog) {
    const backend::ProductOut item = stocked("TEA-1", 80, 149, 10);
    PriceTagDialog dialog(item);
    dialog.price_field()->setValue(0);
    // Both saving buttons have to stop at the price check, and each shows its own message. With
    // the print button below that makes three.
    for (QPushButton* button : {dialog.save_button(), dialog.save_print_button()}) {
        m_prompts.answer(StandardButton::Ok);
        button->click();
    }
    // Printing a price of nothing is refused by the tag printing itself, in the same words.
    m_prompts.answer(StandardButton::Ok);
    dialog.print_button()->click();
    ASSERT_EQ(m_prompts.messages().size(), 3u);
    for (const MessageRequest& message : m_prompts.messages()) {
        EXPECT_EQ(message.title, "Ценник");
        EXPECT_EQ(message.text, "Укажите цену больше нуля.");
    }
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(m_system.jobs.empty());
    EXPECT_EQ(product(item.id).sale_price, 149);

    // A product the server does not know: the save is refused.
    backend::ProductOut gone = item;
    // An id beyond the single product of this test, so the price passes the check in the dialog
    // and the refusal comes from the server.
    gone.id = item.id + 100;
    PriceTagDialog missing(gone);
    missing.price_field()->setValue(200);
    m_prompts.answer(StandardButton::Ok);
    // The combined button must not print after a failed save, or a tag would show a price that was
    // never stored.
    missing.save_print_button()->click();
    EXPECT_NE(missing.result(), QDialog::Accepted);
    EXPECT_EQ(m_prompts.messages().back().text, "Не удалось сохранить:\nТовар не найден");
    EXPECT_TRUE(m_system.jobs.empty());

    // A service may be priced at nothing.
    backend::ProductCreate in;
    in.sku = "SRV-1";
    in.name = "Доставка";
    in.sale_price = 300;
    in.is_service = true;
    const backend::ProductOut service_item = service().catalog().create_product(in);
    PriceTagDialog free_service(service_item);
    // The same zero that was refused for goods above. For a service it is saved, and no message
    // needs an answer.
    free_service.price_field()->setValue(0);
    free_service.save_button()->click();
    ASSERT_EQ(free_service.result(), QDialog::Accepted);
    EXPECT_EQ(product(service_item.id).sale_price, 0);
}

}  // namespace
}  // namespace vendello::test
