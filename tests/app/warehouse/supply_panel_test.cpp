// The supply page against a real server: ordering pays at once, accepting puts the goods into
// stock, deleting a pending order refunds it, and the orders come a page at a time.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QTest>

#include <set>

#include "app/api/app_events.h"
#include "app/catalog/category_tree_combo.h"
#include "app/served_app_test.h"
#include "app/ui/details_dialog.h"
#include "app/ui/view_mode_toggle.h"
#include "app/ui/widget_state.h"
#include "app/warehouse/order_supply_dialog.h"
#include "app/warehouse/supply_card.h"
#include "app/warehouse/supply_panel.h"
#include "app/warehouse/supply_rules.h"
#include "app/warehouse/supply_table_delegate.h"
#include "app/warehouse/supply_table_model.h"
#include "backend/catalog/supply_service.h"
#include "backend/money/money_service.h"
#include "backend/service/backend_service.h"

namespace vendello::test {
namespace {

using namespace vendello::app;

class SupplyPanelTest : public ServedAppTest {
protected:
    SupplyPanelTest() {
        db().run("INSERT INTO categories (name, parent_id) VALUES ('Кабели', NULL)");
        m_cables = db().last_insert_id();
        m_cash = service().money().create_account({"Касса", "cash", 5000}).id;
        m_north = service().supplies().create_supplier({"Север", {}, {}, {}, {}}).id;
    }
    double balance() {
        return db().scalar_real("SELECT balance FROM accounts WHERE id = ?", m_cash).value();
    }
    std::int64_t order(const std::string& name, double qty, double price, bool paid) {
        backend::SupplyCreate in;
        in.product_name = name;
        in.category_id = m_cables;
        in.qty = qty;
        in.purchase_price = price;
        if (paid) {
            in.account_id = m_cash;
        }
        return service().supplies().create_supply(in).id;
    }

    std::unique_ptr<SupplyPanel> panel() {
        auto out = std::make_unique<SupplyPanel>(QStringLiteral("supply"),
                                                 QStringLiteral("Поставка товара"));
        out->resize(1100, 800);
        out->refresh();
        return out;
    }
    static QPushButton* button(const QWidget& page, const QString& text) {
        for (QPushButton* b : page.findChildren<QPushButton*>()) {
            if (b->text() == text) {
                return b;
            }
        }
        return nullptr;
    }
    static std::vector<std::int64_t> ids(const SupplyPanel& page) {
        std::vector<std::int64_t> out;
        for (const auto& o : page.orders()) {
            out.push_back(o.id);
        }
        return out;
    }
    static QStringList keys(const std::vector<CellButton>& buttons) {
        QStringList out;
        for (const auto& b : buttons) {
            out << b.key;
        }
        return out;
    }

    std::int64_t m_cables = 0;
    std::int64_t m_cash = 0;
    std::int64_t m_north = 0;
};

TEST_F(SupplyPanelTest, OrderedAcceptedIntoStockThroughTheScreen) {
    auto page = panel();
    EXPECT_TRUE(page->orders().empty());
    ScriptedPrompts prompts;
    ScriptedDialogs dialogs;
    dialogs.then([&](QDialog& dialog) {
        auto& form = dynamic_cast<OrderSupplyDialog&>(dialog);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Заказать товар"));
        EXPECT_EQ(form.category_field()->category_id(), m_cables);  // the first category
        EXPECT_EQ(form.account_field()->currentText(), QStringLiteral("Касса (наличные)"));
        EXPECT_EQ(form.supplier_field()->itemText(0), QStringLiteral("Без поставщика"));
        prompts.answer(StandardButton::Ok);
        form.try_accept();  // no product name yet
        EXPECT_EQ(dialog.result(), int(QDialog::Rejected));
        form.product_field()->setText(QStringLiteral("  Кабель USB "));
        form.supplier_field()->setCurrentIndex(1);
        form.qty_field()->setValue(4);
        form.purchase_field()->setValue(250);
        form.try_accept();
        return dialog.result();
    });
    prompts.answer(StandardButton::Ok);  // "Заказ создан…"
    page->findChild<QPushButton*>(QStringLiteral("supplyOrderBtn"))->click();

    ASSERT_EQ(prompts.messages().size(), 2u);
    EXPECT_EQ(prompts.messages()[0].title, QStringLiteral("Поставка"));
    EXPECT_EQ(prompts.messages()[0].text, QStringLiteral("Укажите название товара."));
    EXPECT_EQ(prompts.messages()[1].text,
              QStringLiteral("Заказ создан. После приёмки товар появится на складе в выбранной "
                             "категории."));
    auto row = db().query(
        "SELECT product_name, qty, purchase_price, sale_price, supplier_id, status FROM "
        "supply_orders");
    ASSERT_TRUE(row.step());
    EXPECT_EQ(row.text(0), "Кабель USB");
    EXPECT_DOUBLE_EQ(row.real(1), 4);
    EXPECT_DOUBLE_EQ(row.real(2), 250);
    EXPECT_DOUBLE_EQ(row.real(3), 250);  // no sale price: sent as the purchase price
    EXPECT_EQ(row.int64(4), m_north);
    EXPECT_EQ(row.text(5), "pending");
    EXPECT_DOUBLE_EQ(balance(), 4000);  // paid when ordered

    ASSERT_EQ(page->cards().size(), 1);
    SupplyCard* card = page->cards().first();
    ASSERT_NE(card->accept_button(), nullptr);
    EXPECT_EQ(style_class(card), QStringLiteral("taskCard"));
    EXPECT_EQ(style_class(card->accept_button()), QStringLiteral("whActBtn"));
    EXPECT_EQ(style_class(card->delete_button()), QStringLiteral("whActDanger"));

    int products_changed = 0;
    const auto connection = QObject::connect(&app_events(), &AppEvents::products_changed,
                                             [&products_changed] { ++products_changed; });
    prompts.answer(StandardButton::Ok);
    card->accept_button()->click();
    QObject::disconnect(connection);
    ASSERT_EQ(prompts.messages().size(), 3u);
    EXPECT_EQ(prompts.messages()[2].text,
              QStringLiteral("Товар принят и добавлен на склад в категорию «Кабели»."));
    EXPECT_EQ(products_changed, 1);
    EXPECT_DOUBLE_EQ(
        db().scalar_real("SELECT stock FROM products WHERE name = 'Кабель USB'").value_or(-1), 4);
    EXPECT_DOUBLE_EQ(balance(), 4000);    // accepting moves no money
    EXPECT_TRUE(page->orders().empty());  // no longer pending

    // Under "Все" the accepted order has no accept button, on its card nor in its row.
    button(*page, QStringLiteral("Все"))->click();
    EXPECT_EQ(page->status(), QStringLiteral("all"));
    ASSERT_EQ(page->cards().size(), 1);
    EXPECT_EQ(page->cards().first()->accept_button(), nullptr);
    page->set_view_mode(QStringLiteral("rows"));
    ASSERT_EQ(page->table_model()->rowCount(), 1);
    EXPECT_EQ(keys(page->table_model()->row_buttons(0)), QStringList{"delete"});
    EXPECT_EQ(page->table_model()->index(0, SupplyTableModel::status).data().toString(),
              QStringLiteral("Принят"));
}

TEST_F(SupplyPanelTest, DeletingAPendingOrderRefundsAndCancelKeepsIt) {
    order("Мышь", 3, 0.333, true);
    EXPECT_NEAR(balance(), 4999, 1e-9);  // 0.999 debited as 1.00
    auto page = panel();
    ASSERT_EQ(page->cards().size(), 1);

    ScriptedPrompts prompts;
    prompts.answer(StandardButton::Cancel);
    page->cards().first()->delete_button()->click();
    EXPECT_EQ(db().scalar_int("SELECT COUNT(*) FROM supply_orders").value(), 1);
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].title, QStringLiteral("Удалить поставку"));
    EXPECT_EQ(prompts.messages()[0].text,
              QStringLiteral("Удалить заказ? Для ожидающих сумма вернётся на счёт."));
    EXPECT_TRUE(prompts.messages()[0].danger);

    prompts.answer(StandardButton::Yes);
    page->cards().first()->delete_button()->click();
    EXPECT_EQ(db().scalar_int("SELECT COUNT(*) FROM supply_orders").value(), 0);
    // The payment comes back to the account as income.
    EXPECT_EQ(db().scalar_int("SELECT COUNT(*) FROM operations WHERE kind = 'income' AND title = "
                              "'Отмена поставки' AND account_id = ?",
                              m_cash),
              std::optional<std::int64_t>(1));
    EXPECT_NEAR(balance(), 5000, 0.0051);
    EXPECT_TRUE(page->orders().empty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(page->cards().isEmpty());
}

TEST_F(SupplyPanelTest, RefusedOrderShowsTheServersReasonAndChargesNothing) {
    auto page = panel();
    ScriptedPrompts prompts;
    ScriptedDialogs dialogs;
    dialogs.then([](QDialog& dialog) {
        auto& form = dynamic_cast<OrderSupplyDialog&>(dialog);
        form.product_field()->setText(QStringLiteral("Монитор"));
        form.qty_field()->setValue(2);
        form.purchase_field()->setValue(3000);
        form.try_accept();
        return dialog.result();
    });
    prompts.answer(StandardButton::Ok);
    page->findChild<QPushButton*>(QStringLiteral("supplyOrderBtn"))->click();
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].title, QStringLiteral("Поставка"));
    EXPECT_EQ(prompts.messages()[0].text,
              QStringLiteral("Не удалось создать заказ:\nНедостаточно средств на «Касса». Нужно "
                             "6 000 ₽, доступно 5 000 ₽"));
    EXPECT_DOUBLE_EQ(balance(), 5000);
    EXPECT_EQ(db().scalar_int("SELECT COUNT(*) FROM supply_orders").value(), 0);
}

TEST_F(SupplyPanelTest, ShowMoreAppendsOlderOrdersPageByPage) {
    const int total = 2 * kSupplyPageSize + 10;
    for (int i = 0; i < total; ++i) {
        order("Товар " + std::to_string(i), 1, 0, false);
    }
    order("Принятый", 1, 0, false);
    service().supplies().accept_supply(db().last_insert_id());

    auto page = panel();
    QPushButton* more = page->findChild<QPushButton*>(QStringLiteral("supplyMoreBtn"));
    ASSERT_EQ(page->orders().size(), std::size_t(kSupplyPageSize));
    EXPECT_TRUE(page->has_more());
    EXPECT_FALSE(more->isHidden());
    EXPECT_EQ(page->cards().size(), kSupplyPageSize);

    more->click();
    ASSERT_EQ(page->orders().size(), std::size_t(2 * kSupplyPageSize));
    EXPECT_EQ(page->cards().size(), 2 * kSupplyPageSize);
    more->click();
    ASSERT_EQ(page->orders().size(), std::size_t(total));
    EXPECT_FALSE(page->has_more());
    EXPECT_TRUE(more->isHidden());

    // Newest first, each pending order once, the accepted one not among them.
    const std::vector<std::int64_t> loaded = ids(*page);
    EXPECT_TRUE(std::is_sorted(loaded.rbegin(), loaded.rend()));
    EXPECT_EQ(std::set<std::int64_t>(loaded.begin(), loaded.end()).size(), loaded.size());
    for (const auto& o : page->orders()) {
        EXPECT_EQ(o.status, "pending");
    }

    // Switching the view redraws what is loaded; switching the status loads its first page.
    page->set_view_mode(QStringLiteral("rows"));
    EXPECT_EQ(page->table_model()->rowCount(), total);
    button(*page, QStringLiteral("Принятые"))->click();
    ASSERT_EQ(page->orders().size(), 1u);
    EXPECT_EQ(page->orders()[0].product_name, "Принятый");
    EXPECT_EQ(page->table_model()->rowCount(), 1);
    EXPECT_FALSE(page->has_more());
}

TEST_F(SupplyPanelTest, RowsViewStoresTheModeOpensDetailsAndAcceptsFromItsButton) {
    const auto id = order("Кабель HDMI", 2, 100, true);
    auto page = panel();
    page->show();
    page->findChild<ViewModeToggle*>()->set_mode(QStringLiteral("rows"));
    QCoreApplication::processEvents();
    EXPECT_EQ(page->view_mode(), QStringLiteral("rows"));
    EXPECT_EQ(db().scalar_text("SELECT value FROM settings WHERE key = 'view_mode_supply'"),
              std::optional<std::string>("rows"));
    auto* table = page->findChild<QTableView*>(QStringLiteral("supplyTable"));
    ASSERT_TRUE(table->isVisible());
    ASSERT_EQ(page->table_model()->rowCount(), 1);
    EXPECT_EQ(keys(page->table_model()->row_buttons(0)), (QStringList{"accept", "delete"}));
    EXPECT_EQ(page->table_model()->index(0, SupplyTableModel::sum).data().toString(),
              QStringLiteral("200 ₽"));

    ScriptedDialogs dialogs;
    QString details_title;
    dialogs.then([&details_title](QDialog& dialog) {
        EXPECT_NE(dynamic_cast<DetailsDialog*>(&dialog), nullptr);
        details_title = dialog.windowTitle();
        return int(QDialog::Accepted);
    });
    const QRect product =
        table->visualRect(page->table_model()->index(0, SupplyTableModel::product));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, product.center());
    EXPECT_EQ(details_title, QStringLiteral("Кабель HDMI"));

    // "Товар принят" is painted in the actions cell; a press on it accepts without details.
    ScriptedPrompts prompts;
    prompts.answer(StandardButton::Ok);
    const QRect actions =
        table->visualRect(page->table_model()->index(0, SupplyTableModel::actions));
    const std::vector<QRect> rects = page->table_delegate()->button_rects(actions, 0);
    ASSERT_EQ(rects.size(), 2u);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, rects[0].center());
    EXPECT_EQ(db().scalar_text("SELECT status FROM supply_orders WHERE id = ?", id),
              std::optional<std::string>("accepted"));
    EXPECT_EQ(prompts.messages().size(), 1u);
}

TEST_F(SupplyPanelTest, UnreadableDateShowsNowAndCardsFollowTheWidth) {
    for (int i = 0; i < 5; ++i) {
        order("Товар " + std::to_string(i), 1, 0, false);
    }
    db().run("UPDATE supply_orders SET created_at = 'неизвестно'");
    auto page = panel();
    page->show();
    ASSERT_EQ(page->cards().size(), 5);
    const QLabel* date = nullptr;
    for (QLabel* label : page->cards().first()->findChildren<QLabel*>()) {
        if (style_class(label) == QLatin1String("taskNum")) {
            date = label;
        }
    }
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->text(), QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));

    const auto* viewport = page->findChild<QScrollArea*>()->viewport();
    for (const int width : {1100, 700, 1400}) {
        page->resize(width, 800);
        QCoreApplication::processEvents();
        const int expected = supply_card_columns(viewport->width(), page->width());
        EXPECT_EQ(page->card_columns(), expected) << width;
        // The last card sits where the column count puts it.
        const SupplyCard* last = page->cards().last();
        const QWidget* host = last->parentWidget();
        const auto* grid = qobject_cast<QGridLayout*>(host->layout());
        ASSERT_NE(grid, nullptr);
        int row = -1, column = -1, rows = 0, columns = 0;
        grid->getItemPosition(grid->indexOf(last), &row, &column, &rows, &columns);
        EXPECT_EQ(row * expected + column, 4) << width;
    }
}

}  // namespace
}  // namespace vendello::test
