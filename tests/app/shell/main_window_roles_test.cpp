// The roles the main window drives, on the program's own pages: the window built from the
// navigation table against the real API, each hook it calls seen where the page shows it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/api/product_cache.h"
#include "app/api/settings_model.h"
#include "app/async_calls.h"
#include "app/served_app_test.h"
#include "app/shell/main_window.h"
#include "app/terminal/cash_desk.h"
#include "app/terminal/product_card.h"
#include "app/terminal/product_grid.h"
#include "app/terminal/sales_panel.h"
#include "app/terminal/scan_burst_filter.h"
#include "app/terminal/shift_controller.h"
#include "app/warehouse/warehouse_panel.h"

namespace vendello::test {
namespace {

using namespace vendello::app;

class MainWindowRolesTest : public ServedAppTest {
protected:
    MainWindowRolesTest() {
        db().run(
            "INSERT INTO products (sku, name, sale_price, stock, barcode) VALUES "
            "('W-1', 'Вода', 60, 10, '4600000000011'), ('J-1', 'Сок', 90, 10, '4600000000028')");
        product_cache().reload_now();
        settings_model().reload_and_wait();
    }
    ~MainWindowRolesTest() override {
        db().run("DELETE FROM products");
        product_cache().reload_now();
    }
    std::int64_t dish(const char* name, double price) {
        db().run("INSERT INTO menu_dishes (name, sale_price) VALUES (?, ?)", name, price);
        return db().last_insert_id();
    }
    static QStringList receipt_names(MainWindow& window) {
        QStringList out;
        for (const CartItem& item : window.cash_desk()->receipt().items) {
            out << item.product.name;
        }
        return out;
    }
    static QStringList grid_names(SalesPanel& terminal) {
        QStringList out;
        for (const Product* product : terminal.findChild<ProductGrid*>()->products()) {
            out << product->name;
        }
        return out;
    }
    // The visible button of that text on the page, else nullptr.
    static QPushButton* shown_button(QWidget* page, const QString& text) {
        for (QPushButton* button : page->findChildren<QPushButton*>()) {
            if (button->text() == text && button->isVisible()) {
                return button;
            }
        }
        return nullptr;
    }
};

// The terminal page takes the till's role: the shift line, scans, the product redraws, the tabs,
// the scan field's focus and the entries it alone shows all arrive from the window.
TEST_F(MainWindowRolesTest, TheTerminalHooksArriveAtTheTerminalPage) {
    const std::int64_t soup = dish("Суп", 250);
    ScriptedPrompts prompts;  // nothing may be asked
    MainWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* terminal = qobject_cast<SalesPanel*>(window.page("terminal"));
    ASSERT_NE(terminal, nullptr);
    auto* shift_line = terminal->findChild<QLabel*>("shiftLine");
    EXPECT_EQ(shift_line->text(), "Смена закрыта  00:00:00");

    // set_shift_open: the page's own button opens the shift, and the line follows.
    terminal->findChild<QPushButton*>("shiftToggleBtn")->click();
    ASSERT_TRUE(wait_until([&] { return window.shift()->open(); }));
    EXPECT_TRUE(wait_until([&] { return shift_line->text() == "Смена открыта  00:00:00"; }))
        << shift_line->text().toStdString();

    // handle_barcode_scan: a serial scan is handed to the page, which offers the product.
    window.handle_serial_barcode(" 4600000000011\r\n");
    EXPECT_EQ(receipt_names(window), QStringList{"Вода"});

    // focus_scan_field: a finished till action gives the barcode field the focus back.
    auto* search = terminal->findChild<QLineEdit*>("productSearchField");
    auto* barcode = terminal->findChild<QLineEdit*>("barcodeField");
    search->setFocus();
    ASSERT_EQ(window.focusWidget(), search);
    window.cash_desk()->clear();
    EXPECT_EQ(window.focusWidget(), barcode);
    EXPECT_TRUE(receipt_names(window).isEmpty());

    // apply_terminal_tabs: a written tab list redraws the page's tabs.
    EXPECT_NE(terminal->findChild<QPushButton*>("terminalTab_preorders"), nullptr);
    settings_model().set("terminal_tabs", R"([{"key":"preorders","enabled":false}])");
    EXPECT_TRUE(wait_until([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return terminal->findChild<QPushButton*>("terminalTab_preorders") == nullptr;
    }));
    ASSERT_NE(terminal->findChild<QPushButton*>("terminalTab_dishes"), nullptr);

    // find_cached_product: a dish is only on the page, and its tile puts it on the receipt.
    terminal->findChild<QPushButton*>("terminalTab_dishes")->click();
    ASSERT_TRUE(wait_until([&] { return grid_names(*terminal) == QStringList{"Суп"}; }));
    auto* grid = terminal->findChild<ProductGrid*>();
    ASSERT_TRUE(wait_until([&] { return grid->visible_cards().size() == 1; }));
    const auto cards = grid->visible_cards();
    EXPECT_EQ(cards[0]->product_id(), QStringLiteral("dish:%1").arg(soup));
    QTest::mouseClick(cards[0], Qt::LeftButton);
    EXPECT_EQ(receipt_names(window), QStringList{"Суп"});

    // refresh_products: after a sale the page reloads what it shows.
    dish("Борщ", 300);
    EXPECT_EQ(grid_names(*terminal), QStringList{"Суп"});
    window.refresh_after_sale(false);
    EXPECT_TRUE(wait_until([&] { return grid_names(*terminal).size() == 2; }))
        << grid_names(*terminal).join(", ").toStdString();
}

// scan_field: keys typed fast into another field of the till are a scan, handed to the page;
// the page's own barcode field reads its scans itself, with what was typed there before.
TEST_F(MainWindowRolesTest, TheScanFieldIsLeftToThePageAndBurstsElsewhereAreScans) {
    service().shifts().open_shift();
    MainWindow window;
    // Every key at the same instant: a burst however busy the machine is.
    auto* bursts = window.findChild<ScanBurstFilter*>();
    ASSERT_NE(bursts, nullptr);
    bursts->set_clock([] { return qint64{0}; });
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_TRUE(wait_until([&] { return window.shift()->open(); }));
    auto* terminal = qobject_cast<SalesPanel*>(window.page("terminal"));
    ASSERT_NE(terminal, nullptr);
    ScriptedPrompts prompts;  // nothing may be asked

    // The start of the code was in the field already: the whole code is read.
    auto* barcode = terminal->findChild<QLineEdit*>("barcodeField");
    barcode->setFocus();
    barcode->setText("46000");
    QTest::keyClicks(barcode, "00000011");
    QTest::keyClick(barcode, Qt::Key_Return);
    EXPECT_EQ(receipt_names(window), QStringList{"Вода"});

    auto* search = terminal->findChild<QLineEdit*>("productSearchField");
    search->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), search);
    QTest::keyClicks(search, "4600000000028");
    QTest::keyClick(search, Qt::Key_Return);
    EXPECT_EQ(receipt_names(window), (QStringList{"Вода", "Сок"}));
    EXPECT_TRUE(search->text().isEmpty());
    EXPECT_TRUE(prompts.messages().empty());
}

// The warehouse page takes the warehouse role: a warehouse button setting written anywhere in
// the program shows or hides its button at once.
TEST_F(MainWindowRolesTest, TheWarehouseHookArrivesAtTheWarehousePage) {
    service().settings().set_setting("wh_btn_import", "0");
    settings_model().reload_and_wait();
    ScriptedPrompts prompts;  // nothing may be asked
    MainWindow window;
    window.show();
    window.navigate("warehouse");
    auto* warehouse = qobject_cast<WarehousePanel*>(window.page("warehouse"));
    ASSERT_NE(warehouse, nullptr);
    EXPECT_NE(qobject_cast<WarehousePage*>(window.page("warehouse")), nullptr);
    EXPECT_EQ(shown_button(warehouse, "Импорт из Excel"), nullptr);
    EXPECT_NE(shown_button(warehouse, "+ Добавить комплект"), nullptr);

    settings_model().set("wh_btn_add_kit", "0");
    EXPECT_TRUE(wait_until([&] { return !shown_button(warehouse, "+ Добавить комплект"); }));
    EXPECT_EQ(db().scalar_text("SELECT value FROM settings WHERE key = 'wh_btn_add_kit'"), "0");
    settings_model().set("wh_btn_import", "1");
    EXPECT_TRUE(wait_until([&] { return shown_button(warehouse, "Импорт из Excel"); }));
    EXPECT_NE(shown_button(warehouse, "+ Добавить товар"), nullptr);

    // Other tabs keep their own buttons.
    warehouse->set_tab(WarehousePanel::kSuppliersTab);
    settings_model().set("wh_btn_add_supplier", "0");
    EXPECT_TRUE(wait_until([&] { return !shown_button(warehouse, "+ Добавить поставщика"); }));
    EXPECT_EQ(shown_button(warehouse, "Импорт из Excel"), nullptr);
}

}  // namespace
}  // namespace vendello::test
