// The orders page against a real server: the status steps with their texts, cancelling and
// deleting with or without the money back, a manual order through the product picker, the slip,
// the details and the queue a page at a time.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include "app/api/app_events.h"
#include "app/api/product_cache.h"
#include "app/devices/device_test_support.h"
#include "app/orders/order_card.h"
#include "app/orders/order_create_dialog.h"
#include "app/orders/orders_panel.h"
#include "app/served_app_test.h"
#include "app/ui/details_dialog.h"
#include "app/ui/number_field.h"
#include "app/ui/widget_state.h"
#include "app/warehouse/product_pick_dialog.h"
#include "backend/orders/kiosk_service.h"
#include "backend/service/backend_service.h"

namespace vendello::test {
namespace {

using namespace vendello::app;

class OrdersPanelTest : public ServedAppTest {
protected:
    OrdersPanelTest() {
        db().run("INSERT INTO accounts (name, kind, balance) VALUES ('Касса', 'cash', 1000)");
        m_cash = db().last_insert_id();
        db().run(
            "INSERT INTO products (sku, name, unit, purchase_price, sale_price, stock) VALUES "
            "('C-1', 'Кофе', 'шт', 40, 150, 10)");
        m_coffee = db().last_insert_id();
        m_events =
            QObject::connect(&app_events(), &AppEvents::orders_changed, [this] { ++m_announced; });
    }
    ~OrdersPanelTest() override { QObject::disconnect(m_events); }

    backend::KioskOrderOut place(double qty = 2, std::optional<std::string> note = {}) {
        backend::KioskOrderCreate in;
        in.items = {{m_coffee, qty}};
        in.note = std::move(note);
        return service().kiosk().create_kiosk_order(in);
    }
    std::unique_ptr<OrdersPanel> panel() {
        auto out =
            std::make_unique<OrdersPanel>(QStringLiteral("orders"), QStringLiteral("Заказы"));
        out->resize(1180, 740);
        out->refresh();
        return out;
    }
    double balance() {
        return db().scalar_real("SELECT balance FROM accounts WHERE id = ?", m_cash).value();
    }
    double stock() {
        return db().scalar_real("SELECT stock FROM products WHERE id = ?", m_coffee).value();
    }
    std::string status_of(std::int64_t id) {
        return db().scalar_text("SELECT status FROM kiosk_orders WHERE id = ?", id).value_or("");
    }
    static QPushButton* tab(const QWidget& page, const QString& text) {
        for (QPushButton* b : page.findChildren<QPushButton*>()) {
            if (style_class(b) == QLatin1String("whTab") && b->text() == text) {
                return b;
            }
        }
        return nullptr;
    }

    std::int64_t m_cash = 0;
    std::int64_t m_coffee = 0;
    int m_announced = 0;
    QMetaObject::Connection m_events;
};

TEST_F(OrdersPanelTest, StatusStepsWithTheirTexts) {
    const auto order = place(2, "без сахара");
    auto page = panel();
    EXPECT_EQ(page->filter(), QStringLiteral("active"));
    EXPECT_EQ(tab(*page, QStringLiteral("Активные"))->property("active").toString(),
              QStringLiteral("true"));
    EXPECT_EQ(page->stat_values()[0]->text(), QStringLiteral("1"));
    EXPECT_EQ(page->stat_values()[3]->text(), QStringLiteral("300 ₽"));

    struct Step {
        const char* label;
        const char* badge;
        const char* button;
        const char* status_after;
    };
    const Step steps[] = {
        {"Новый", "orderBadgeNew", "Принять", "accepted"},
        {"Принят", "orderBadgeAccepted", "Готов", "ready"},
        {"Готов", "orderBadgeReady", "Выдать", "done"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.label);
        ASSERT_EQ(page->cards().size(), 1);
        OrderCard* card = page->cards().first();
        EXPECT_EQ(card->badge()->text(), QString::fromUtf8(step.label));
        EXPECT_EQ(style_class(card->badge()), QString::fromUtf8(step.badge));
        ASSERT_NE(card->step_button(), nullptr);
        EXPECT_EQ(card->step_button()->text(), QString::fromUtf8(step.button));
        EXPECT_EQ(card->remove_button()->toolTip(), QStringLiteral("Отменить заказ"));
        card->step_button()->click();
        EXPECT_EQ(status_of(order.id), step.status_after);
    }
    EXPECT_EQ(m_announced, 3);
    // Handed out: no longer active, found under "Выданные" with nothing left to step.
    EXPECT_TRUE(page->cards().isEmpty());
    EXPECT_TRUE(page->empty_label()->isVisibleTo(page.get()));
    EXPECT_EQ(page->empty_label()->text(), QStringLiteral("Нет заказов по выбранному фильтру."));
    tab(*page, QStringLiteral("Выданные"))->click();
    ASSERT_EQ(page->cards().size(), 1);
    OrderCard* done = page->cards().first();
    EXPECT_EQ(done->badge()->text(), QStringLiteral("Выдан"));
    EXPECT_EQ(done->step_button(), nullptr);
    EXPECT_EQ(done->remove_button()->toolTip(), QStringLiteral("Удалить заказ"));
    EXPECT_EQ(page->stat_values()[2]->text(), QStringLiteral("0"));
}

TEST_F(OrdersPanelTest, CancelAsksWhetherToReturnTheMoney) {
    struct Case {
        const char* name;
        StandardButton answer;
        std::string status;
        double balance;
        double stock;
    };
    const Case cases[] = {
        {"back", StandardButton::Cancel, "new", 1300, 8},
        {"only cancel", StandardButton::No, "cancelled", 1300, 8},
        {"cancel and refund", StandardButton::Ok, "cancelled", 1000, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db().run("UPDATE products SET stock = 10 WHERE id = ?", m_coffee);
        db().run("UPDATE accounts SET balance = 1000 WHERE id = ?", m_cash);
        const auto order = place();
        auto page = panel();
        ScriptedPrompts prompts;
        prompts.answer(c.answer);
        ASSERT_FALSE(page->cards().isEmpty());
        page->cards().first()->remove_button()->click();
        ASSERT_EQ(prompts.messages().size(), 1u);
        const MessageRequest& asked = prompts.messages()[0];
        EXPECT_EQ(asked.title, QStringLiteral("Отменить заказ"));
        EXPECT_EQ(
            asked.text,
            QStringLiteral(
                "Отменить заказ №%1?\nОплата 300 ₽ по заказу не "
                "возвращена.")
                .arg(order.number));
        EXPECT_EQ(asked.confirm_text, QStringLiteral("Отменить и вернуть деньги"));
        EXPECT_EQ(asked.cancel_text, QStringLiteral("Только отменить"));
        EXPECT_EQ(status_of(order.id), c.status);
        EXPECT_DOUBLE_EQ(balance(), c.balance);
        EXPECT_DOUBLE_EQ(stock(), c.stock);
        service().kiosk().delete_kiosk_order(order.id);
    }
}

TEST_F(OrdersPanelTest, DeletingAsksTheSameAndAReturnedOrderOnlyConfirms) {
    const auto order = place();
    service().kiosk().update_kiosk_order_status(order.id, "done");
    auto page = panel();
    tab(*page, QStringLiteral("Все"))->click();
    ScriptedPrompts prompts;
    prompts.answer(StandardButton::Ok);
    page->cards().first()->remove_button()->click();
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].title, QStringLiteral("Удалить заказ"));
    EXPECT_EQ(prompts.messages()[0].confirm_text, QStringLiteral("Удалить и вернуть деньги"));
    EXPECT_EQ(prompts.messages()[0].cancel_text, QStringLiteral("Только удалить"));
    EXPECT_EQ(db().scalar_int("SELECT COUNT(*) FROM kiosk_orders"), 0);
    EXPECT_DOUBLE_EQ(balance(), 1000);
    EXPECT_DOUBLE_EQ(stock(), 10);

    // Cancelled with the money back: deleting it only asks the Part's question.
    const auto returned = place();
    service().kiosk().update_kiosk_order_status(returned.id, "cancelled", true);
    page->refresh();
    ASSERT_EQ(page->cards().size(), 1);
    prompts.answer(StandardButton::Yes);
    page->cards().first()->remove_button()->click();
    ASSERT_EQ(prompts.messages().size(), 2u);
    EXPECT_EQ(prompts.messages()[1].text,
              QStringLiteral("Удалить заказ №%1 безвозвратно?").arg(returned.number));
    EXPECT_EQ(prompts.messages()[1].confirm_text, QStringLiteral("Удалить"));
    EXPECT_TRUE(page->cards().isEmpty());
    EXPECT_DOUBLE_EQ(balance(), 1000);
}

TEST_F(OrdersPanelTest, ManualOrderThroughThePicker) {
    db().run(
        "INSERT INTO products (sku, name, unit, sale_price, stock) VALUES "
        "('E-1', 'Ёлочная игрушка «Шар» большая, с подвесом', 'шт', 99.5, 3), "
        "('N-1', 'Нет на складе', 'шт', 10, 0)");
    const std::int64_t bauble = db().last_insert_id() - 1;
    product_cache().reload_now();
    auto page = panel();
    tab(*page, QStringLiteral("Все"))->click();

    ScriptedDialogs dialogs;
    ScriptedPrompts prompts;
    QStringList offered;
    dialogs.then([&](QDialog& dialog) {
        auto& form = dynamic_cast<CreateOrderDialog&>(dialog);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Новый заказ"));
        EXPECT_EQ(form.account_field()->currentText(), QStringLiteral("Касса · 1 000 ₽"));
        prompts.answer(StandardButton::Ok);
        form.try_accept();  // no lines yet
        EXPECT_EQ(dialog.result(), int(QDialog::Rejected));
        form.add_product();
        form.add_product();
        EXPECT_EQ(form.lines().size(), 1u) << "a product picked twice adds up on its line";
        EXPECT_EQ(form.lines()[0].qty, 3);
        EXPECT_EQ(form.total_label()->text(), QStringLiteral("298,50 ₽"));
        form.note_field()->setText(QStringLiteral("  Ёлка, у окна "));
        form.try_accept();
        return dialog.result();
    });
    for (const int qty : {2, 1}) {
        dialogs.then([&, qty](QDialog& dialog) {
            auto& picker = dynamic_cast<ProductPickDialog&>(dialog);
            EXPECT_EQ(picker.windowTitle(), QStringLiteral("Выбор товара"));
            offered.clear();
            for (int row = 0; row < picker.model()->rowCount(); ++row) {
                offered << picker.model()->product(row).name;
            }
            picker.search()->setText(QStringLiteral("ёлоч"));
            picker.table()->selectRow(0);
            picker.quantity()->setValue(qty);
            picker.pick();
            return dialog.result();
        });
    }
    prompts.answer(StandardButton::Ok);  // "Заказ №… создан."
    page->findChild<QPushButton*>(QStringLiteral("ordersNewBtn"))->click();

    EXPECT_FALSE(offered.contains(QStringLiteral("Нет на складе")));
    EXPECT_TRUE(offered.contains(QStringLiteral("Кофе")));
    ASSERT_EQ(prompts.messages().size(), 2u);
    EXPECT_EQ(prompts.messages()[0].text, QStringLiteral("Добавьте хотя бы один товар."));
    EXPECT_EQ(prompts.messages()[1].text,
              QStringLiteral("Заказ №1000 на 298,50 ₽ создан."));
    auto row = db().query(
        "SELECT o.note, s.channel, i.product_id, i.qty FROM kiosk_orders o "
        "JOIN sales s ON s.id = o.sale_id JOIN kiosk_order_items i ON i.order_id = o.id");
    ASSERT_TRUE(row.step());
    EXPECT_EQ(row.text(0), "Ёлка, у окна");
    EXPECT_EQ(row.text(1).rfind("Заказы", 0), 0u);
    EXPECT_EQ(row.int64(2), bauble);
    EXPECT_DOUBLE_EQ(row.real(3), 3);
    // The placing went with an id of its own, so a resend could not sell twice.
    EXPECT_EQ(db().scalar_int("SELECT COUNT(*) FROM sale_requests"), 1);
    EXPECT_EQ(page->filter(), QStringLiteral("active"));
    ASSERT_EQ(page->cards().size(), 1);
    EXPECT_EQ(m_announced, 1);
}

TEST_F(OrdersPanelTest, TheNewOrdersLinesAreEditedInTheirTable) {
    ScriptedDialogs dialogs;
    for (const char* name : {"Кофе", "Чай"}) {
        dialogs.then([name](QDialog& dialog) {
            auto& picker = dynamic_cast<ProductPickDialog&>(dialog);
            picker.search()->setText(QString::fromUtf8(name));
            picker.table()->selectRow(0);
            picker.pick();
            return dialog.result();
        });
    }
    Product coffee;
    coffee.id = QString::number(m_coffee);
    coffee.name = QStringLiteral("Кофе");
    coffee.price = 150;
    coffee.stock = 10;
    Product tea = coffee;
    tea.id = QStringLiteral("999");
    tea.name = QStringLiteral("Чай");
    tea.price = 80;
    CreateOrderDialog form({coffee, tea}, {}, {});
    form.resize(700, 520);
    form.show();
    form.add_product();
    form.add_product();
    ASSERT_EQ(form.lines().size(), 2u);
    QTableWidget* table = form.table();
    // The lines are plain cells: no widget lives in any row.
    for (int row = 0; row < table->rowCount(); ++row) {
        for (int column = 0; column < table->columnCount(); ++column) {
            EXPECT_EQ(table->cellWidget(row, column), nullptr);
        }
    }

    // A click on the quantity opens one count field; the line follows what is typed.
    table->editItem(table->item(0, 1));
    auto* field = table->findChild<CountField*>();
    ASSERT_NE(field, nullptr);
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("4"));
    EXPECT_EQ(form.lines()[0].qty, 4);
    EXPECT_EQ(table->item(0, 1)->text(), QStringLiteral("4 шт"));
    EXPECT_EQ(table->item(0, 3)->text(), QStringLiteral("600 ₽"));
    EXPECT_EQ(form.total_label()->text(), QStringLiteral("680 ₽"));

    // The painted "×" of the first line removes it.
    const QRect cell = table->visualRect(table->model()->index(0, 4));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_EQ(form.lines().size(), 1u);
    EXPECT_EQ(form.lines()[0].name, QStringLiteral("Чай"));
    EXPECT_EQ(form.total_label()->text(), QStringLiteral("80 ₽"));
}

TEST_F(OrdersPanelTest, SlipAndDetailsShowTheOrder) {
    const auto order = place(2, "у окна");
    auto page = panel();
    PdfPrintSystem printing(dir());
    printing.printers = {"Kitchen PDF"};
    printing.dialog_answers.push_back(true);
    page->cards().first()->print_button()->click();
    const std::string slip = printing.only_job_text();
    EXPECT_NE(slip.find(std::to_string(order.number)), std::string::npos) << slip;
    EXPECT_NE(slip.find("Кофе"), std::string::npos) << slip;
    EXPECT_NE(slip.find("300 ₽"), std::string::npos) << slip;
    EXPECT_NE(slip.find("у окна"), std::string::npos) << slip;
    EXPECT_NE(slip.find("Новый"), std::string::npos) << slip;

    ScriptedDialogs dialogs;
    QString title;
    QStringList texts;
    dialogs.then([&](QDialog& dialog) {
        title = dialog.windowTitle();
        for (const QLabel* label : dialog.findChildren<QLabel*>()) {
            texts << label->text();
        }
        return int(QDialog::Accepted);
    });
    page->open_details(order.id);
    EXPECT_EQ(title, QStringLiteral("Заказ №%1").arg(order.number));
    const QString all = texts.join('|');
    EXPECT_TRUE(all.contains(QStringLiteral("• Кофе × 2 — 300 ₽"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("Комментарий: у окна"))) << all.toStdString();
}

TEST_F(OrdersPanelTest, PagesPastTheFirstAndSearchesTheServer) {
    db().run("UPDATE products SET stock = 1000 WHERE id = ?", m_coffee);
    const int count = kOrdersPageSize + 5;
    for (int i = 0; i < count; ++i) {
        place(1);
    }
    auto page = panel();
    EXPECT_EQ(page->cards().size(), kOrdersPageSize);
    EXPECT_TRUE(page->more_button()->isVisibleTo(page.get()));
    EXPECT_EQ(page->stat_values()[0]->text(), QString::number(count));
    EXPECT_EQ(page->cards().first()->order_id(), count);
    page->more_button()->click();
    EXPECT_EQ(page->cards().size(), count);
    EXPECT_FALSE(page->more_button()->isVisibleTo(page.get()));
    EXPECT_EQ(page->cards().last()->order_id(), 1);

    page->search_field()->setText(QStringLiteral("1003"));
    page->refresh();
    ASSERT_EQ(page->orders().size(), 1u);
    EXPECT_EQ(page->orders()[0].number, 1003);
    EXPECT_EQ(page->stat_values()[0]->text(), QString::number(count));
}

TEST_F(OrdersPanelTest, AnOrderPlacedElsewhereReloadsThePage) {
    auto page = panel();
    EXPECT_TRUE(page->cards().isEmpty());
    EXPECT_EQ(page->empty_label()->text(),
              QStringLiteral("Заказов пока нет. Нажмите «+ Новый заказ» или оформите в киоске."));
    place();
    app_events().orders_changed();
    QCoreApplication::processEvents();
    EXPECT_EQ(page->cards().size(), 1);
}

}  // namespace
}  // namespace vendello::test
