// The rules behind the warehouse's product, price and stock dialogs, without their widgets.
#include <gtest/gtest.h>

#include <QComboBox>

#include <functional>
#include <optional>
#include <vector>

#include "app/warehouse/price_tag_dialog.h"
#include "app/warehouse/product_form.h"
#include "app/warehouse/sku_suggestion.h"
#include "app/warehouse/stock_change_form.h"
#include "app/warehouse/warehouse_accounts_combo.h"

namespace vendello::test {
namespace {

using app::ProductForm;
using app::StockChangeKind;

// The expected values show the rule: suggest_sku takes the largest number that follows "ART-",
// whatever the letter case, and adds one, with 10000 as the floor. In the row with "ART-12A",
// "Art-10020" and "ART-10003" the first has a letter among its digits and is skipped, 10020 beats
// 10003, and the result is ART-10021. The order of the list plays no part.
TEST(SkuSuggestionTest, NextNumberOfTheArtSeries) {
    const struct {
        std::vector<QString> skus;
        // Held as UTF-8 bytes and converted for the comparison. The number is not held to five
        // digits: 99999 is followed by 100000.
        const char* expected;
    } cases[] = {
        {{}, "ART-10000"},
        {{"art-12345"}, "ART-12346"},
        {{"ART-12A"}, "ART-10000"},
        {{"ART-12A", "Art-10020", "ART-10003"}, "ART-10021"},
        // Below the series' start the suggestion stays at its start.
        {{"ART-7", "ART-00042"}, "ART-10000"},
        {{"ART-09999"}, "ART-10000"},
        {{"ART-99999"}, "ART-100000"},
        // Not of the series: another prefix, no hyphen, nothing or more than digits after it.
        {{"XART-20000", "ART20000", "ART-", "ART-20000-1", "ART- 20000", "ART-+20000"},
         "ART-10000"},
        {{"ART-20000 ", "ART-٢٠٠٠٠"}, "ART-10000"},
        // A number too long to count is left out rather than wrapping round.
        {{"ART-99999999999999999999999", "ART-10500"}, "ART-10501"},
    };
    for (const auto& c : cases) {
        // The row's articles are joined into the failure message, since the loop gives the rows no
        // names of their own.
        EXPECT_EQ(app::suggest_sku(c.skus), QString::fromUtf8(c.expected))
            << QStringList(c.skus.begin(), c.skus.end()).join(',').toStdString();
    }
}

TEST(WarehouseDialogRulesTest, ProductHintNamesTheCostOfTheInitialStock) {
    const struct {
        bool editing;
        bool service;
        double purchase;
        double stock;
        const char* expected;
    } cases[] = {
        {false, false, 0, 0,
         "Укажите закупку и остаток — себестоимость спишется с выбранного счёта."},
        {false, false, 150, 0,
         "Укажите закупку и остаток — себестоимость спишется с выбранного счёта."},
        {false, false, 0, 12,
         "Укажите закупку и остаток — себестоимость спишется с выбранного счёта."},
        // 0.001 × 4 is 0.004: nothing in kopecks.
        {false, false, 0.001, 4,
         "Укажите закупку и остаток — себестоимость спишется с выбранного счёта."},
        {false, false, 0.01, 1, "К списанию: 0,01 ₽"},
        {false, false, 1234.5, 2, "К списанию: 2 469 ₽"},
        {false, false, 1500, 3, "К списанию: 4 500 ₽"},
        {false, true, 1500, 3, "Для услуги списание со счёта не выполняется."},
        {true, false, 1500, 3, "Остаток меняйте кнопками + / − в таблице."},
        {true, true, 0, 0, "Остаток меняйте кнопками + / − в таблице."},
    };
    for (const auto& c : cases) {
        ProductForm form;
        form.is_service = c.service;
        form.purchase_price = c.purchase;
        form.stock = c.stock;
        EXPECT_EQ(app::product_stock_hint(form, c.editing), QString::fromUtf8(c.expected))
            << c.editing << ' ' << c.service << ' ' << c.purchase << " × " << c.stock;
    }
}

// product_form_problem returns one message, the first that applies, or nullopt when the form may
// be saved. The row that spoils name, article and price together expects the message about the
// name.
TEST(WarehouseDialogRulesTest, ProductProblemsInTheOrderTheyAreChecked) {
    // The base form costs 1500 × 3 = 4500 and has an account. Taking the account away is therefore
    // enough to raise the account problem, with no other change.
    const auto valid = [] {
        ProductForm form;
        form.name = "Монитор";
        form.sku = "ART-10001";
        form.sale_price = 2500;
        form.purchase_price = 1500;
        form.stock = 3;
        form.account_id = 7;
        return form;
    };
    const struct {
        const char* what;
        std::function<void(ProductForm&)> change;
        bool editing;
        std::optional<QString> expected;
    } cases[] = {
        {"valid", [](ProductForm&) {}, false, std::nullopt},
        {"blank name", [](ProductForm& f) { f.name = "   "; }, false, "Укажите название."},
        {"name before article",
         [](ProductForm& f) {
             // Three faults at once: only the first in the checking order may be reported.
             f.name.clear();
             f.sku.clear();
             f.sale_price = 0;
         },
         false, "Укажите название."},
        {"blank article", [](ProductForm& f) { f.sku = " "; }, true, "Укажите артикул."},
        {"no sale price", [](ProductForm& f) { f.sale_price = 0; }, false,
         "Укажите цену продажи больше нуля."},
        {"no sale price when editing", [](ProductForm& f) { f.sale_price = 0; }, true,
         "Укажите цену продажи больше нуля."},
        {"a free service",
         [](ProductForm& f) {
             f.is_service = true;
             f.sale_price = 0;
         },
         false, std::nullopt},
        {"stock to pay, no account", [](ProductForm& f) { f.account_id.reset(); }, false,
         "Выберите счёт для списания себестоимости."},
        {"an edit pays for nothing", [](ProductForm& f) { f.account_id.reset(); }, true,
         std::nullopt},
        {"a service pays for nothing",
         [](ProductForm& f) {
             // The stock of 3 and the purchase price stay in the form, so it is the service flag
             // alone that lifts the need for an account.
             f.is_service = true;
             f.account_id.reset();
         },
         false, std::nullopt},
        {"cost within the tolerance",
         [](ProductForm& f) {
             // 0.001 × 4 = 0.004, less than a kopeck, so no account is asked for. The next row, at
             // 0.01 × 1, is the smallest cost here that does need one.
             f.purchase_price = 0.001;
             f.stock = 4;
             f.account_id.reset();
         },
         false, std::nullopt},
        {"a kopeck to pay",
         [](ProductForm& f) {
             f.purchase_price = 0.01;
             f.stock = 1;
             f.account_id.reset();
         },
         false, "Выберите счёт для списания себестоимости."},
    };
    for (const auto& c : cases) {
        // A new form for each row keeps one row's changes from reaching the next.
        ProductForm form = valid();
        c.change(form);
        EXPECT_EQ(app::product_form_problem(form, c.editing), c.expected) << c.what;
    }
}

// Text goes out trimmed, and blank or unset fields get a fixed form: a unit of spaces becomes
// "шт", a blank barcode becomes null, and a category that was not chosen becomes null.
TEST(WarehouseDialogRulesTest, PayloadsCarryTheFieldsAndDefaults) {
    ProductForm form;
    form.name = " Кабель HDMI ";
    form.sku = " ART-10002 ";
    form.purchase_price = 120.5;
    form.sale_price = 399;
    form.stock = 4;
    form.unit = "  ";
    form.barcode = " ";
    form.account_id = 3;
    // The whole object is compared, so an extra key fails the test too. That matters for stock and
    // account_id: an update must carry neither, or saving an edit could overwrite stock that
    // changed in the meantime.
    EXPECT_EQ(app::product_update_payload(form), (nlohmann::json{{"sku", "ART-10002"},
                                                                 {"name", "Кабель HDMI"},
                                                                 {"category_id", nullptr},
                                                                 {"purchase_price", 120.5},
                                                                 {"sale_price", 399.0},
                                                                 {"unit", "шт"},
                                                                 {"barcode", nullptr},
                                                                 {"is_service", false}}));

    // Creating sends the update's fields plus stock and account. Building the expectation from the
    // update payload keeps the two in step when a field is added.
    nlohmann::json created = app::product_update_payload(form);
    created["stock"] = 4.0;
    created["account_id"] = 3;
    EXPECT_EQ(app::product_create_payload(form), created);

    form.category_id = 12;
    form.unit = "м";
    form.barcode = "4600000000008";
    // The form still holds a stock of 4 from above, so the zero expected below comes from the
    // service flag and not from an empty field.
    form.is_service = true;
    form.account_id.reset();
    const nlohmann::json service = app::product_create_payload(form);
    EXPECT_EQ(service["category_id"], 12);
    EXPECT_EQ(service["unit"], "м");
    EXPECT_EQ(service["barcode"], "4600000000008");
    EXPECT_EQ(service["is_service"], true);
    EXPECT_EQ(service["stock"], 0.0) << "a service keeps no stock";
    // The key is sent with a null value when no account is chosen.
    EXPECT_TRUE(service["account_id"].is_null());
}

// A write-off is limited to the whole units in stock, with a floor of 1 and a ceiling at the
// largest int: 2.5 gives 2, 0.4 gives 1, and 1e12 gives 2147483647 instead of overflowing. Booking
// in has a fixed limit of 1000000 that ignores the stock.
TEST(WarehouseDialogRulesTest, StockChangeLimitsCostAndProblems) {
    const struct {
        StockChangeKind kind;
        double stock;
        int limit;
    } limits[] = {
        {StockChangeKind::write_off, 2.5, 2},     {StockChangeKind::write_off, 7, 7},
        {StockChangeKind::write_off, 0.4, 1},     {StockChangeKind::write_off, 0, 1},
        {StockChangeKind::write_off, -3, 1},      {StockChangeKind::write_off, 1e12, 2147483647},
        {StockChangeKind::book_in, 2.5, 1000000}, {StockChangeKind::book_in, 5e6, 1000000},
    };
    for (const auto& c : limits) {
        EXPECT_EQ(app::stock_change_limit(c.kind, c.stock), c.limit) << c.stock;
    }

    // 33.333 × 3 is 99.999, and the cost is rounded to kopecks, giving 100.0. The exact comparison
    // relies on that rounding.
    EXPECT_EQ(app::stock_change_cost(33.333, 3), 100.0);
    EXPECT_EQ(app::stock_change_hint(app::stock_change_cost(0, 5)),
              "Себестоимость 0 — списание со счёта не требуется.");
    // 0.001 × 2 = 0.002 rounds to zero kopecks, so the hint is the same as for goods that cost
    // nothing.
    EXPECT_EQ(app::stock_change_hint(app::stock_change_cost(0.001, 2)),
              "Себестоимость 0 — списание со счёта не требуется.");
    EXPECT_EQ(app::stock_change_hint(app::stock_change_cost(1250, 3)),
              "К списанию: 3 750 ₽");

    // The quantity is checked first, for both kinds. The account matters just for booking in, and
    // there only when the cost reaches a kopeck: 0.009 passes without one. A write-off of cost 300
    // with no account is accepted, because it takes no money.
    const struct {
        StockChangeKind kind;
        double qty;
        double cost;
        std::optional<std::int64_t> account;
        std::optional<QString> expected;
    } problems[] = {
        {StockChangeKind::book_in, 0, 0, 1, "Укажите количество больше нуля."},
        {StockChangeKind::write_off, -1, 0, std::nullopt, "Укажите количество больше нуля."},
        {StockChangeKind::book_in, 3, 300, std::nullopt, "Выберите счёт для списания."},
        {StockChangeKind::book_in, 3, 300, 1, std::nullopt},
        {StockChangeKind::book_in, 3, 0.009, std::nullopt, std::nullopt},
        {StockChangeKind::book_in, 3, 0, std::nullopt, std::nullopt},
        {StockChangeKind::write_off, 3, 300, std::nullopt, std::nullopt},
    };
    for (const auto& c : problems) {
        // The kind is cast to int so that it can be printed in the failure message.
        EXPECT_EQ(app::stock_change_problem(c.kind, c.qty, c.cost, c.account), c.expected)
            << int(c.kind) << ' ' << c.qty << ' ' << c.cost;
    }
    // The dialogs deal in positive quantities; the sign that tells the two kinds apart is added
    // here.
    EXPECT_EQ(app::stock_change_delta(StockChangeKind::book_in, 3), 3);
    EXPECT_EQ(app::stock_change_delta(StockChangeKind::write_off, 3), -3);
}

// For goods the lowest price accepted here is 0.01, while zero is refused. A service passes at
// zero.
TEST(WarehouseDialogRulesTest, SalePriceMustBeAboveZeroUnlessAService) {
    const struct {
        double price;
        bool service;
        bool refused;
    } cases[] = {{0, false, true},
                 {-5, false, true},
                 {0.01, false, false},
                 {0, true, false},
                 {199, true, false}};
    for (const auto& c : cases) {
        const auto problem = app::sale_price_problem(c.price, c.service);
        EXPECT_EQ(problem.has_value(), c.refused) << c.price << ' ' << c.service;
        // There is text to compare only when the price was refused.
        if (problem) {
            EXPECT_EQ(*problem, "Укажите цену больше нуля.");
        }
    }
}

TEST(WarehouseDialogRulesTest, AccountsComboEntriesCarryTheirIds) {
    backend::AccountOut cash;
    cash.id = 4;
    cash.name = "Касса";
    cash.kind = "cash";
    cash.balance = 1234.6;
    backend::AccountOut bank;
    bank.id = 9;
    bank.name = "Р/с Сбер";
    bank.kind = "bank";
    bank.balance = -20;

    QComboBox combo;
    app::fill_warehouse_accounts(&combo, {cash, bank});
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.itemText(0), "Касса (наличные) · 1 234,60 ₽");
    EXPECT_EQ(combo.itemText(1), "Р/с Сбер (безнал) · -20 ₽");
    EXPECT_EQ(app::chosen_account(&combo), 4);
    combo.setCurrentIndex(1);
    EXPECT_EQ(app::chosen_account(&combo), 9);

    // Filled again (a reload): the old entries go.
    app::fill_warehouse_accounts(&combo, {});
    ASSERT_EQ(combo.count(), 1);
    EXPECT_EQ(combo.itemText(0), "Нет счетов — создайте во вкладке «Баланс»");
    EXPECT_FALSE(combo.itemData(0).isValid());
    EXPECT_FALSE(app::chosen_account(&combo).has_value());
}

}  // namespace
}  // namespace vendello::test
