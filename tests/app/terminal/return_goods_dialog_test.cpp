// Taking goods back: the refund estimate, which sales are offered and how they are found, the
// quantity fields, what is sent, and a return of an old sale found by its receipt number.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/api/app_events.h"
#include "app/api/product_cache.h"
#include "app/served_app_test.h"
#include "app/shell/main_window.h"
#include "app/terminal/receipt_panel.h"
#include "app/terminal/return_estimate.h"
#include "app/terminal/return_goods_dialog.h"
#include "backend/sales/return_service.h"
#include "backend/sales/sales_service.h"
#include "backend/service/backend_service.h"

namespace vendello::test {
namespace {

using namespace vendello::app;
using backend::SaleLineOut;
using backend::SaleOut;

// Without a returnable quantity the whole line can still go back, as on a sale nobody has returned
// from.
SaleLineOut line(std::int64_t id, const std::string& name, double qty, double price,
                 std::optional<double> returnable = std::nullopt) {
    SaleLineOut out;
    out.id = id;
    out.name = name;
    out.qty = qty;
    out.price = price;
    out.returnable_qty = returnable.value_or(qty);
    return out;
}

// The total is given separately and not summed from the lines, so a total below their sum stands
// for a discount.
SaleOut sale_of(std::vector<SaleLineOut> lines, double total, double returned = 0) {
    SaleOut sale;
    sale.id = 7;
    sale.total = total;
    sale.returned_amount = returned;
    sale.status = "completed";
    sale.created_at = "2026-03-15 14:05:09";
    sale.items = std::move(lines);
    return sale;
}

TEST(ReturnEstimateTest, DiscountIsSharedAndTheRefundCapped) {
    const SaleOut discounted = sale_of({line(1, "Чай", 2, 100), line(2, "Сыр", 1, 200)}, 360);
    const SaleOut half_back = sale_of({line(1, "Пальто", 2, 500, 1)}, 1000, 500);
    const SaleOut free_goods = sale_of({line(1, "Пакет", 3, 0)}, 0);
    struct Case {
        const char* name;
        // Points at the sales declared above, which have to outlive the table; null stands for no
        // sale chosen.
        const SaleOut* sale;
        std::vector<ReturnChoice> chosen;
        double expected;
    };
    // The discounted sale has lines worth 2 × 100 + 200 = 400 and a total of 360, so one tea gives
    // back 100 × 360 / 400 = 90. In the half returned sale two coats would come to 1000, but only
    // 1000 - 500 = 500 is left to refund. A line id that the sale does not have adds nothing.
    const Case cases[] = {
        {"one of 100 under a 10% discount", &discounted, {{1, 1}, {2, 0}}, 90},
        {"everything", &discounted, {{1, 2}, {2, 1}}, 360},
        {"capped by what is left", &half_back, {{1, 2}}, 500},
        {"below the cap", &half_back, {{1, 0.5}}, 250},
        {"nothing chosen", &discounted, {{1, 0}, {2, 0}}, 0},
        {"a line of another sale", &discounted, {{99, 5}}, 0},
        {"subtotal zero: the gross", &free_goods, {{1, 3}}, 0},
        {"no sale", nullptr, {{1, 1}}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(return_estimate(c.sale, c.chosen), c.expected) << c.name;
    }
}

TEST(ReturnEstimateTest, QuantityFieldFollowsWhatIsReturnable) {
    struct Case {
        double returnable;
        double maximum;
        double step;
        int decimals;
    };
    // 0.75 gets a step of 0.1, while quantities from 1 up step by 1. Whole quantities show no
    // decimals and others show three. 1.0002 is near enough to 1 to count as whole, yet the
    // maximum keeps the exact value.
    for (const Case& c : {Case{0.75, 0.75, 0.1, 3}, Case{3, 3, 1, 0}, Case{2.5, 2.5, 1, 3},
                          Case{1.0002, 1.0002, 1, 0}, Case{1, 1, 1, 0}}) {
        const ReturnQtyField field = return_qty_field(c.returnable);
        EXPECT_DOUBLE_EQ(field.maximum, c.maximum) << c.returnable;
        EXPECT_DOUBLE_EQ(field.step, c.step) << c.returnable;
        EXPECT_EQ(field.decimals, c.decimals) << c.returnable;
    }
}

TEST(ReturnEstimateTest, WhichSalesCanStillBeReturned) {
    // One piece is still returnable here, so only the status can rule this sale out.
    SaleOut returned = sale_of({line(1, "Чай", 1, 100, 1)}, 100);
    returned.status = "returned";
    struct Case {
        const char* name;
        SaleOut sale;
        bool expected;
    };
    // One line with something left is enough to offer the sale. A remainder of 0.004 is treated as
    // nothing, so rounding crumbs do not keep a sale in the list.
    const Case cases[] = {
        {"untouched", sale_of({line(1, "Чай", 2, 100)}, 200), true},
        {"status returned", returned, false},
        {"every line back", sale_of({line(1, "Чай", 2, 100, 0), line(2, "Сыр", 1, 50, 0)}, 250),
         false},
        {"crumbs within tolerance", sale_of({line(1, "Сыр", 1, 50, 0.004)}, 50), false},
        {"part of one line left",
         sale_of({line(1, "Сыр", 1, 50, 0), line(2, "Мёд", 1, 9, 0.25)}, 59), true},
        {"no lines", sale_of({}, 0), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(has_returnable(c.sale), c.expected) << c.name;
    }
}

TEST(ReturnEstimateTest, TitleAndDescription) {
    SaleOut credit = sale_of({line(1, "Чай", 2, 100), line(2, "Сыр", 1, 200)}, 1360, 90);
    credit.status = "credit";
    credit.client_name = "Иван Петров";
    SaleOut weighed = sale_of({line(1, "", 0.75, 800)}, 600);
    weighed.created_at = "2026-03-15T09:30:00.123456";
    weighed.payment_type = "credit";
    EXPECT_EQ(return_sale_title(credit), "Чай и ещё 1");
    EXPECT_EQ(return_sale_title(weighed), "Товар × 0.75");
    EXPECT_EQ(return_sale_title(sale_of({line(1, "Чай", 2, 100)}, 200)), "Чай × 2");
    EXPECT_EQ(return_sale_title(sale_of({}, 0)), "Продажа");
    EXPECT_EQ(return_sale_description(credit),
              "15.03.2026 14:05 · 1 360 ₽ · в долг · Иван Петров · уже "
              "возврат "
              "90 "
              "₽");
    EXPECT_EQ(return_sale_description(weighed), "15.03.2026 09:30 · 600 ₽ · в долг");
    SaleOut unreadable = sale_of({}, 5);
    unreadable.created_at = "вчера";
    EXPECT_TRUE(return_sale_description(unreadable)
                    .startsWith(QDateTime::currentDateTime().toString("dd.MM.yyyy")));
}

TEST(ReturnEstimateTest, SearchFindsByClientAndByAnyLine) {
    SaleOut sale = sale_of({line(1, "Чай зелёный", 2, 100), line(2, "Сыр Гауда", 1, 200)}, 400);
    sale.client_name = "Мария Орлова";
    struct Case {
        QString search;
        bool found;
    };
    // Spaces around the search are dropped and case is ignored, for Cyrillic too. "ГАУДА" is on
    // the second line, so lines that the title leaves out are searched as well, and "400 ₽"
    // matches the formatted total.
    for (const Case& c :
         {Case{"", true}, Case{"  орлова ", true}, Case{"ГАУДА", true}, Case{"чай", true},
          Case{"400 ₽", true}, Case{"кофе", false}, Case{"Иван", false}}) {
        EXPECT_EQ(sale_matches_search(sale, c.search), c.found) << c.search.toStdString();
    }
}

TEST(ReturnEstimateTest, ReceiptNumberInTheSearch) {
    struct Case {
        QString search;
        std::optional<std::int64_t> number;
    };
    // The whole trimmed text has to be digits after an optional "#". A space after the sign, a
    // letter, a minus or other words make it an ordinary search with no number.
    for (const Case& c :
         {Case{"123", 123}, Case{" #123 ", 123}, Case{"#0042", 42}, Case{"#", std::nullopt},
          Case{"# 12", std::nullopt}, Case{"12а", std::nullopt}, Case{"чай 12", std::nullopt},
          Case{"", std::nullopt}, Case{"-5", std::nullopt}}) {
        EXPECT_EQ(sale_number_in(c.search), c.number) << c.search.toStdString();
    }
}

TEST(ReturnEstimateTest, PayloadCarriesOnlyWhatWasGiven) {
    // 0.0004 counts as zero, which leaves no items, and then there is no payload even though an
    // account and a note were given.
    EXPECT_EQ(return_payload({{1, 0}, {2, 0.0004}}, 3, "x"), std::nullopt);
    EXPECT_EQ(return_payload({}, std::nullopt, ""), std::nullopt);
    const auto bare = return_payload({{1, 0}, {2, 1.5}}, std::nullopt, "   ");
    ASSERT_TRUE(bare);
    // The extra pair of braces makes "items" an array holding one object. The line with zero
    // quantity, the missing account and the blank note leave no keys behind.
    EXPECT_EQ(*bare, (nlohmann::json{{"items", {{{"sale_item_id", 2}, {"qty", 1.5}}}}}));
    const auto full = return_payload({{4, 2}}, 9, "  брак ");
    ASSERT_TRUE(full);
    EXPECT_EQ(*full, (nlohmann::json{{"items", {{{"sale_item_id", 4}, {"qty", 2}}}},
                                     {"account_id", 9},
                                     {"note", "брак"}}));
}

TEST(ReturnEstimateTest, ClosingMessageAndAccountEntries) {
    EXPECT_EQ(return_done_text(12500), "Возврат оформлен на 12 500 ₽.");
    EXPECT_EQ(return_done_text(89.6), "Возврат оформлен на 89,60 ₽.");
    EXPECT_EQ(return_done_text(0), "Возврат оформлен.");
    EXPECT_EQ(return_done_text(std::nullopt), "Возврат оформлен.");
    EXPECT_EQ(return_account_entry({1, "Касса", "cash"}), "Касса (наличные)");
    EXPECT_EQ(return_account_entry({2, "Сбер", "bank"}), "Сбер (безнал)");
}

// The dialog against a real server.
class ReturnDialogTest : public ServedAppTest {
protected:
    // The server goes first, so the reload cannot fetch this test's products again and leave them
    // in the shared cache for the next test.
    ~ReturnDialogTest() override {
        stop_server();
        product_cache().reload_now();
    }

    // Inserts by SQL and not through the API, so a test that needs the product in product_cache()
    // has to reload the cache itself.
    std::int64_t product(const std::string& name, double price, double stock) {
        db().run(
            "INSERT INTO products (sku, name, purchase_price, sale_price, stock) "
            "VALUES (?, ?, ?, ?, ?)",
            "SKU-" + name, name, price / 2, price, stock);
        return db().last_insert_id();
    }
    // Opens with a balance of 0, so the balance checked later consists only of takings less
    // refunds.
    std::int64_t account(const std::string& name) {
        return m_server->service().money().create_account({name, "cash", 0}).id;
    }
    std::int64_t client(const std::string& name) {
        return m_server->service()
            .money()
            .create_client({name, std::nullopt, std::nullopt, std::nullopt})
            .id;
    }
    // Takes pairs of product id and quantity. Passing a client turns the sale into one on credit;
    // otherwise the payment type keeps its default. The returned record carries the line ids that
    // a return has to name.
    SaleOut sell(std::vector<std::pair<std::int64_t, double>> lines, double discount = 0,
                 std::optional<std::int64_t> account_id = std::nullopt,
                 std::optional<std::int64_t> credit_client = std::nullopt) {
        backend::SaleCreate in;
        for (const auto& [id, qty] : lines) {
            in.items.push_back({id, std::nullopt, qty});
        }
        in.discount = discount;
        in.account_id = account_id;
        if (credit_client) {
            in.payment_type = "credit";
            in.client_id = credit_client;
        }
        return m_server->service().sales().create_sale(in);
    }
    // Reads the titles in the order the rows are shown, from the accessible name that each row
    // carries.
    static QStringList row_titles(const ReturnGoodsDialog& dialog) {
        QStringList out;
        for (QFrame* row : dialog.sale_rows()) {
            out << row->accessibleName();
        }
        return out;
    }
    // Widgets added to a shown dialog appear on the next turn of the event loop.
    static QStringList list_notes(const ReturnGoodsDialog& dialog) {
        QCoreApplication::processEvents();
        QStringList out;
        for (QLabel* label : dialog.findChildren<QLabel*>("returnListNote")) {
            // Asks whether the label would show inside the dialog, so hidden notes are left out
            // even if the dialog itself is not on screen.
            if (label->isVisibleTo(&dialog)) {
                out << label->text();
            }
        }
        return out;
    }
    static void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }
    // Rows are told apart by their "sale_id" property, as titles can repeat. Null means that the
    // sale has no row at the moment.
    static QFrame* row_of(const ReturnGoodsDialog& dialog, std::int64_t sale_id) {
        for (QFrame* row : dialog.sale_rows()) {
            if (row->property("sale_id").toLongLong() == sale_id) {
                return row;
            }
        }
        return nullptr;
    }
};

TEST_F(ReturnDialogTest, OffersOnlyReturnableSalesAndFindsThemBySearch) {
    const auto tea = product("Чай", 100, 50);
    const auto cheese = product("Сыр", 200, 50);
    const auto cash = account("Касса");
    const auto ivan = client("Иван Петров");
    sell({{tea, 1}}, 0, cash);
    sell({{tea, 2}, {cheese, 1}}, 0, cash);
    sell({{tea, 3}}, 0, std::nullopt, ivan);
    // The sale's only line goes back in full, which should take it out of the list. It is also the
    // newest sale, so it would come first if it were still offered.
    const SaleOut gone = sell({{cheese, 2}}, 0, cash);
    backend::ReturnCreate all_back;
    all_back.items.push_back({gone.items[0].id, 2.0});
    m_server->service().returns().create_return(gone.id, all_back);

    ScriptedPrompts prompts;
    // The dialog loads accounts and sales while it is being constructed, so everything it should
    // offer has to exist by now.
    ReturnGoodsDialog dialog;
    // Newest first, the fully returned sale left out.
    EXPECT_EQ(row_titles(dialog), (QStringList{"Чай × 3", "Чай и ещё 1", "Чай × 1"}));
    EXPECT_EQ(dialog.account_box()->itemText(0), "Касса (наличные)");
    EXPECT_EQ(dialog.estimate_label()->text(), "К возврату: 0 ₽");
    EXPECT_EQ(dialog.selected_line()->text(), "Продажа не выбрана");

    struct Case {
        QString search;
        QStringList titles;
    };
    // Two sales contain cheese, but "СЫР" finds one, because search does not bring back the sale
    // that was fully returned. "петров" matches through the client alone.
    for (const Case& c : {Case{"петров", {"Чай × 3"}}, Case{"СЫР", {"Чай и ещё 1"}},
                          Case{"чай", {"Чай × 3", "Чай и ещё 1", "Чай × 1"}}, Case{"кофе", {}}}) {
        // Setting the text filters at once; the rows are read without a turn of the event loop.
        dialog.search_field()->setText(c.search);
        EXPECT_EQ(row_titles(dialog), c.titles) << c.search.toStdString();
    }
    bool empty_shown = false;
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        // This dialog is never shown, so isVisible() would be false for every label; isVisibleTo()
        // still tells the hidden ones apart. The last search, "кофе", has left the list empty.
        empty_shown |= label->isVisibleTo(&dialog) && label->text() == "Нет продаж для возврата";
    }
    EXPECT_TRUE(empty_shown);
}

TEST_F(ReturnDialogTest, ChoosingASaleBuildsItsFieldsAndEstimates) {
    const auto tea = product("Чай", 100, 50);
    const auto cheese = product("Сыр", 200, 50);
    db().run("UPDATE products SET unit = 'кг' WHERE id = ?", cheese);
    account("Касса");
    const auto bank = m_server->service().money().create_account({"Сбер", "bank", 0}).id;
    const SaleOut sale = sell({{tea, 2}, {cheese, 0.75}}, 40, bank);

    ScriptedPrompts prompts;
    ReturnGoodsDialog dialog;
    dialog.resize(600, 760);
    dialog.show();
    ASSERT_EQ(dialog.sale_rows().size(), 1u);
    click(dialog.sale_rows()[0]);
    ASSERT_EQ(dialog.selected_sale_id(), sale.id);
    EXPECT_EQ(dialog.sale_rows()[0]->property("selected").toString(), "true");
    EXPECT_EQ(dialog.account_box()->currentData().toLongLong(), bank);
    EXPECT_TRUE(dialog.selected_line()->text().startsWith("Чай и ещё 1\n"));

    const auto fields = dialog.quantity_fields();
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(fields[0]->decimals(), 0);
    EXPECT_DOUBLE_EQ(fields[0]->maximum(), 2);
    EXPECT_DOUBLE_EQ(fields[0]->singleStep(), 1);
    EXPECT_EQ(fields[1]->decimals(), 3);
    EXPECT_DOUBLE_EQ(fields[1]->maximum(), 0.75);
    EXPECT_DOUBLE_EQ(fields[1]->singleStep(), 0.1);
    EXPECT_DOUBLE_EQ(fields[1]->value(), 0.75);
    // Everything preset: the whole total, 200 + 150 - 40.
    EXPECT_EQ(dialog.estimate_label()->text(), "К возврату: 310 ₽");

    fields[0]->setValue(1);
    fields[1]->setValue(0);
    // 100 of a subtotal of 350 with total 310.
    EXPECT_NEAR(dialog.estimate(), 100 * 310.0 / 350, 1e-9);
    EXPECT_EQ(dialog.estimate_label()->text(), "К возврату: 88,57 ₽");
    click(dialog.return_all_button());
    EXPECT_DOUBLE_EQ(fields[0]->value(), 2);
    EXPECT_DOUBLE_EQ(fields[1]->value(), 0.75);
    EXPECT_EQ(dialog.estimate_label()->text(), "К возврату: 310 ₽");

    fields[0]->setValue(0);
    fields[1]->setValue(0);
    prompts.answer(StandardButton::Ok);
    click(dialog.submit_button());
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].title, "Возврат");
    EXPECT_EQ(prompts.messages()[0].text, "Укажите количество хотя бы по одной позиции.");
    EXPECT_EQ(db().scalar_int("SELECT COUNT(*) FROM returns"), 0);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

// Nothing is created beforehand, so there are neither accounts nor sales. The account box then
// holds a single entry telling the cashier where to create one, and the missing sale is what the
// warning names.
TEST_F(ReturnDialogTest, SubmittingWithoutASaleWarns) {
    ScriptedPrompts prompts;
    ReturnGoodsDialog dialog;
    EXPECT_EQ(dialog.account_box()->count(), 1);
    EXPECT_EQ(dialog.account_box()->itemText(0), "Нет счетов — создайте во вкладке «Баланс»");
    prompts.answer(StandardButton::Ok);
    click(dialog.submit_button());
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].text, "Выберите продажу.");
}

// A receipt from weeks ago: the sale is far beyond the newest 200 the dialog loads, and the
// cashier types the number printed on it.
TEST_F(ReturnDialogTest, AnOldSaleFoundByItsNumberIsReturned) {
    const auto coat = product("Пальто", 1000, 5);
    const auto water = product("Вода", 10, 1000);
    const auto cash = account("Касса");
    // Sold before all the others. With the returned water sale and the 205 below on top of it, it
    // is the 207th from the newest.
    const SaleOut old = sell({{coat, 2}}, 0, cash);
    const SaleOut gone = sell({{water, 1}}, 0, cash);
    backend::ReturnCreate all_back;
    all_back.items.push_back({gone.items[0].id, 1.0});
    m_server->service().returns().create_return(gone.id, all_back);
    for (int i = 0; i < 205; ++i) {
        sell({{water, 1}}, 0, cash);
    }

    ScriptedPrompts prompts;
    ReturnGoodsDialog dialog;
    dialog.show();
    // Before the search the old sale has no row, so finding it later must come from its number and
    // not from the list already loaded.
    EXPECT_EQ(row_of(dialog, old.id), nullptr);
    EXPECT_EQ(static_cast<int>(dialog.sale_rows().size()), ReturnGoodsDialog::kRowsPerPage);
    auto* more = dialog.findChild<QPushButton*>("returnMoreSalesBtn");
    ASSERT_NE(more, nullptr);
    // Each press adds another page below the rows already there, so two pages are shown
    // afterwards.
    click(more);
    EXPECT_EQ(static_cast<int>(dialog.sale_rows().size()), 2 * ReturnGoodsDialog::kRowsPerPage);

    struct Case {
        QString search;
        QStringList notes;
    };
    // A number that does not exist and a sale with nothing left to return get different notes. The
    // lists are compared whole, so the note of the previous search must be gone by the next one.
    for (const Case& c : {Case{"#99999", {"Продажа #99999 не найдена."}},
                          Case{QString::number(gone.id),
                               {QStringLiteral("Продажа #%1: возвращать нечего.").arg(gone.id)}}}) {
        dialog.search_field()->setText(c.search);
        EXPECT_EQ(list_notes(dialog), c.notes) << c.search.toStdString();
    }

    // The "#" and the spaces around it are accepted, as in sale_number_in(). The text may match
    // other sales too, so only the first row is checked.
    dialog.search_field()->setText(QStringLiteral(" #%1 ").arg(old.id));
    ASSERT_FALSE(dialog.sale_rows().empty());
    EXPECT_EQ(dialog.sale_rows()[0]->property("sale_id").toLongLong(), old.id);
    EXPECT_EQ(dialog.sale_rows()[0]->accessibleName(), "Пальто × 2");
    click(dialog.sale_rows()[0]);
    ASSERT_EQ(dialog.quantity_fields().size(), 1u);
    // One of two coats goes back: 1000 is refunded, and the stock goes from 5 to 3 with the sale
    // and up to 4 with the return.
    dialog.quantity_fields()[0]->setValue(1);
    dialog.note_field()->setText("  брак  ");
    click(dialog.submit_button());

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Checked before the record is read, since a dialog that sent nothing has none to give.
    ASSERT_TRUE(dialog.result_record());
    EXPECT_DOUBLE_EQ(dialog.result_record()->amount, 1000);
    EXPECT_EQ(db().scalar_real("SELECT stock FROM products WHERE id = ?", coat), 4);
    EXPECT_EQ(db().scalar_real("SELECT returned_amount FROM sales WHERE id = ?", old.id), 1000);
    EXPECT_EQ(db().scalar_text("SELECT note FROM returns WHERE sale_id = ?", old.id), "брак");
    // Takings of 2 000 and 205 × 10 (the water paid back already cancels out), less the refund.
    EXPECT_EQ(db().scalar_real("SELECT balance FROM accounts WHERE id = ?", cash),
              2000 + 2050 - 1000);
    // The dialog closes without a message of its own after a return; the receipt panel is the one
    // that reports the sum.
    EXPECT_TRUE(prompts.messages().empty());
}

// Works with canned replies instead of the real server, so that the body of the request itself can
// be checked.
class ReturnDialogRequestTest : public AppTest {};

// With no account anywhere the return goes without one; the server then takes the sale's own.
TEST_F(ReturnDialogRequestTest, WithoutAccountsNoAccountIsSent) {
    RecordingServer server;
    // The address and the replies have to be in place before the dialog is constructed, because
    // that is when it asks for accounts and sales.
    use_api(server.url());
    SaleOut sale = sale_of({line(11, "Чай", 2, 100), line(12, "Сыр", 1, 200)}, 360);
    sale.id = 5;
    const std::string sale_json = backend::write_record(sale).dump();
    server.reply("GET /api/accounts", {200, "[]"});
    server.reply("GET /api/sales", {200, "[" + sale_json + "]"});
    server.reply("GET /api/sales/5", {200, sale_json});
    backend::ReturnOut answer;
    answer.id = 1;
    answer.sale_id = 5;
    answer.amount = 90;
    server.reply("POST /api/sales/5/return", {201, backend::write_record(answer).dump()});

    ScriptedPrompts prompts;
    ReturnGoodsDialog dialog;
    dialog.show();
    ASSERT_EQ(dialog.sale_rows().size(), 1u);
    QTest::mouseClick(dialog.sale_rows()[0], Qt::LeftButton);
    ASSERT_EQ(dialog.quantity_fields().size(), 2u);
    dialog.quantity_fields()[0]->setValue(1);
    dialog.quantity_fields()[1]->setValue(0);
    // One tea of 100 from lines worth 400 with a total of 360: 100 × 360 / 400 = 90.
    EXPECT_EQ(dialog.estimate_label()->text(), "К возврату: 90 ₽");
    QTest::mouseClick(dialog.submit_button(), Qt::LeftButton);

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(server.count("POST", "/api/sales/5/return"), 1);
    // Reads the latest request, so the return also has to be the last thing the dialog sends.
    const auto body = nlohmann::json::parse(server.last().body);
    // The cheese set to zero is left out, and there is no "account_id" or "note" key at all, not
    // even an empty one.
    EXPECT_EQ(body, (nlohmann::json{{"items", {{{"sale_item_id", 11}, {"qty", 1.0}}}}}));
}

// The receipt panel's button opens the dialog; a return announces itself and reloads stock.
TEST_F(ReturnDialogTest, TheTillsReturnButtonRunsTheDialog) {
    const auto tea = product("Чай", 12500, 10);
    const auto cash = account("Касса");
    const SaleOut sale = sell({{tea, 1}}, 0, cash);
    // The product was inserted by SQL, so the cache has to pick it up before the window is built.
    product_cache().reload_now();
    MainWindow window;
    auto* panel = qobject_cast<ReceiptPanel*>(window.receipt_panel());
    ASSERT_NE(panel, nullptr);
    int sales_announced = 0;
    // The window is the context object, so the connection ends together with it.
    QObject::connect(&app_events(), &AppEvents::sale_completed, &window,
                     [&sales_announced] { ++sales_announced; });

    ScriptedPrompts prompts;
    ScriptedDialogs dialogs;
    // Each script stands in for one run of the dialog, and its return value is what the button's
    // handler gets. The first run cancels, the second makes the return.
    dialogs.then([](QDialog&) { return int(QDialog::Rejected); });
    dialogs.then([&sale](QDialog& shown) {
        // Casting to a reference throws if the button opened some other dialog, so the script
        // cannot go on with the wrong one.
        auto& dialog = dynamic_cast<ReturnGoodsDialog&>(shown);
        dialog.show();
        QTest::mouseClick(dialog.sale_rows().at(0), Qt::LeftButton);
        EXPECT_EQ(dialog.selected_sale_id(), sale.id);
        QTest::mouseClick(dialog.submit_button(), Qt::LeftButton);
        // Passes on the dialog's own result, so the panel sees Accepted only if the submit went
        // through.
        return dialog.result();
    });
    auto* button = panel->findChild<QPushButton*>("receiptReturnBtn");
    ASSERT_NE(button, nullptr);
    click(button);
    // A cancelled dialog must leave no trace: no signal and no message.
    EXPECT_EQ(sales_announced, 0);
    EXPECT_TRUE(prompts.messages().empty());

    // Answers the panel's closing message. It is queued only for the second click, since the first
    // one must not prompt.
    prompts.answer(StandardButton::Ok);
    click(button);
    EXPECT_EQ(dialogs.titles(), (std::vector<QString>{"Возврат товара", "Возврат товара"}));
    // A return is announced through the same signal as a sale, and once only.
    EXPECT_EQ(sales_announced, 1);
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].title, "Возврат");
    EXPECT_EQ(prompts.messages()[0].text, "Возврат оформлен на 12 500 ₽.");
    // One sold and one returned, so the stock is back to the 10 it started with.
    EXPECT_EQ(db().scalar_real("SELECT stock FROM products WHERE id = ?", tea), 10);
}

}  // namespace
}  // namespace vendello::test
