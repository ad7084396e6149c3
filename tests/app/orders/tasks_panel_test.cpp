// The tasks page against a real server: a task made, completed and sold from the terminal, the
// server's search past the first page, cards and rows with the stored mode, the slip, and a
// price set to 0.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "app/devices/device_test_support.h"
#include "app/orders/task_dialog.h"
#include "app/orders/tasks_panel.h"
#include "app/served_app_test.h"
#include "app/shell/main_window.h"
#include "app/terminal/cash_desk.h"
#include "app/terminal/product_card.h"
#include "app/terminal/product_grid.h"
#include "app/terminal/sales_panel.h"
#include "app/ui/details_dialog.h"
#include "app/ui/number_field.h"
#include "app/ui/view_mode_toggle.h"
#include "app/warehouse/cell_buttons_delegate.h"
#include "backend/service/backend_service.h"

namespace vendello::test {
namespace {

using namespace vendello::app;

class TasksPanelTest : public ServedAppTest {
protected:
    std::unique_ptr<TasksPanel> panel() {
        auto out = std::make_unique<TasksPanel>(QStringLiteral("tasks"), QStringLiteral("Задачи"));
        out->resize(1100, 800);
        out->refresh();
        return out;
    }
    std::int64_t task(const std::string& title, const std::string& status = "new",
                      double price = 0) {
        backend::TaskCreate in;
        in.title = title;
        in.status = status;
        if (price > 0) {
            in.sale_price = price;
        }
        return service().tasks().create_task(in).id;
    }
    void employee(const std::string& name) {
        backend::EmployeeCreate in;
        in.name = name;
        service().expenses().create_employee(in);
    }
    static QStringList titles(const TasksPanel& page) {
        QStringList out;
        for (const TaskItem& item : page.tasks()) {
            out << item.title;
        }
        return out;
    }
};

TEST_F(TasksPanelTest, CreatedCompletedThenSoldFromTheTerminalTasksTab) {
    employee("Иван Петров");
    const std::int64_t cash = service().money().create_account({"Касса", "cash", 0}).id;
    service().shifts().open_shift();
    MainWindow window;
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.navigate(QStringLiteral("tasks"));
    auto* page = qobject_cast<TasksPanel*>(window.page(QStringLiteral("tasks")));
    ASSERT_NE(page, nullptr);

    ScriptedPrompts prompts;
    ScriptedDialogs dialogs;
    dialogs.then([](QDialog& dialog) {
        auto& form = dynamic_cast<TaskDialog&>(dialog);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Новая задача"));
        EXPECT_EQ(form.performer_field()->currentText(), QStringLiteral("Иван Петров"));
        EXPECT_EQ(form.status_field()->count(), 2);  // "Выполнена" only for a finished task
        form.title_field()->setText(QStringLiteral("Замена экрана Ёлки"));
        form.price_field()->selectAll();
        QTest::keyClicks(form.price_field(), QStringLiteral("2500"));
        form.try_accept();
        return dialog.result();
    });
    page->create_task();
    ASSERT_EQ(page->tasks().size(), 1u);
    const TaskItem made = page->tasks()[0];
    EXPECT_EQ(made.number, 1001);
    EXPECT_EQ(made.cost, QStringLiteral("2 500 ₽"));
    EXPECT_EQ(made.performer, QStringLiteral("Иван Петров"));

    prompts.answer(StandardButton::Yes);
    page->complete_task(made.id);
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].text,
              QStringLiteral("Отметить задачу №1001 «Замена экрана Ёлки» как выполненную?\nОна "
                             "появится в Терминале во вкладке «Задачи» для продажи."));
    EXPECT_TRUE(page->tasks().empty());  // gone from "Активные"
    page->set_active_tab(false);
    ASSERT_EQ(titles(*page), QStringList{QStringLiteral("Замена экрана Ёлки")});
    EXPECT_EQ(page->tasks()[0].status_label, QStringLiteral("Выполнена"));

    window.navigate(QStringLiteral("terminal"));
    auto* terminal = qobject_cast<SalesPanel*>(window.page(QStringLiteral("terminal")));
    ASSERT_NE(terminal, nullptr);
    terminal->activate_tab(QStringLiteral("tasks"));
    auto* grid = terminal->findChild<ProductGrid*>();
    ASSERT_EQ(grid->products().size(), 1u);
    EXPECT_EQ(grid->products()[0]->id, QStringLiteral("task:%1").arg(made.id));
    const auto tiles = grid->visible_cards();
    ASSERT_EQ(tiles.size(), 1u);
    QTest::mouseClick(tiles[0], Qt::LeftButton);
    ASSERT_EQ(window.cash_desk()->receipt().items.size(), 1u);

    prompts.answer(StandardButton::Ok);
    prompts.answer(StandardButton::No);
    window.cash_desk()->sell(cash, QStringLiteral("Касса"));
    EXPECT_EQ(db().scalar_int("SELECT sold_sale_id IS NOT NULL FROM tasks WHERE id = ?", made.id),
              1);
    EXPECT_DOUBLE_EQ(db().scalar_real("SELECT total FROM sales").value_or(0), 2500);
    // Sold: no longer offered.
    terminal->activate_tab(QStringLiteral("products"));
    terminal->activate_tab(QStringLiteral("tasks"));
    EXPECT_TRUE(grid->products().empty());
}

TEST_F(TasksPanelTest, ServerSearchFindsATaskPastTheFirstPageAndShowMoreFollows) {
    const std::int64_t deep = task("Прошивка роутера Ёж");
    for (int i = 0; i < TasksPanel::kPageSize + 5; ++i) {
        task("Ремонт " + std::to_string(i));
    }
    auto page = panel();
    ASSERT_EQ(page->tasks().size(), static_cast<std::size_t>(TasksPanel::kPageSize));
    EXPECT_TRUE(page->more_button()->isVisibleTo(page.get()));
    EXPECT_FALSE(titles(*page).contains(QStringLiteral("Прошивка роутера Ёж")));

    page->search()->setText(QStringLiteral("роутера ёж"));
    page->refresh();  // as the pause after typing would
    ASSERT_EQ(page->tasks().size(), 1u);
    EXPECT_EQ(page->tasks()[0].id, deep);

    page->search()->setText(QStringLiteral("нет такой"));
    page->refresh();
    EXPECT_TRUE(page->tasks().empty());
    EXPECT_EQ(page->empty_label()->text(), QStringLiteral("Ничего не найдено"));

    page->search()->clear();
    page->refresh();
    page->show_more();
    EXPECT_EQ(page->tasks().size(), static_cast<std::size_t>(TasksPanel::kPageSize + 6));
    EXPECT_EQ(page->tasks().back().id, deep);
    EXPECT_FALSE(page->more_button()->isVisibleTo(page.get()));
}

TEST_F(TasksPanelTest, CardsAndRowsFollowTheStoredModeAndTheFinishedHaveNoCompleteButton) {
    task("Открытая", "new", 1500);
    task("Готовая", "done", 700);
    auto page = panel();
    page->show();
    EXPECT_EQ(page->view_mode(), QStringLiteral("cards"));
    ASSERT_EQ(page->cards().size(), 1);
    QStringList tips;
    for (QPushButton* button : page->cards()[0]->findChildren<QPushButton*>()) {
        tips << button->toolTip();
    }
    EXPECT_EQ(tips, (QStringList{"Печать", "Редактировать", "Удалить", "Завершить"}));

    page->findChild<ViewModeToggle*>()->set_mode(QStringLiteral("rows"));
    EXPECT_EQ(db().scalar_text("SELECT value FROM settings WHERE key = 'view_mode_tasks'"),
              std::optional<std::string>("rows"));
    EXPECT_TRUE(page->cards().isEmpty());
    ASSERT_EQ(page->table()->model()->rowCount(), 1);
    EXPECT_EQ(page->table()->model()->index(0, 0).data().toString(), QStringLiteral("№1001"));
    EXPECT_EQ(page->table()->model()->index(0, 5).data().toString(), QStringLiteral("1 500 ₽"));
    EXPECT_EQ(page->table()->model()->index(0, 3).data().toString(), QStringLiteral("—"));
    EXPECT_EQ(page->table_actions()->button_rects(QRect(0, 0, 140, 52), 0).size(), 4u);

    page->set_active_tab(false);
    ASSERT_EQ(page->table()->model()->rowCount(), 1);
    // "🖨", "✎" and "×" only: no "✓" for a finished task.
    EXPECT_EQ(page->table_actions()->button_rects(QRect(0, 0, 140, 52), 0).size(), 3u);

    // A new page reads the stored mode.
    auto again = panel();
    EXPECT_EQ(again->view_mode(), QStringLiteral("rows"));
}

TEST_F(TasksPanelTest, PricelessTaskAsksBeforeCompletingAndThePriceSetToZeroIsKept) {
    employee("Анна");
    const std::int64_t id = task("Диагностика", "new", 1500);
    auto page = panel();
    ScriptedPrompts prompts;
    ScriptedDialogs dialogs;
    dialogs.then([](QDialog& dialog) {
        auto& form = dynamic_cast<TaskDialog&>(dialog);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Редактировать задачу"));
        EXPECT_EQ(form.price_field()->value(), 1500);
        form.price_field()->setValue(0);
        form.try_accept();
        return dialog.result();
    });
    page->edit_task(id);
    EXPECT_DOUBLE_EQ(db().scalar_real("SELECT sale_price FROM tasks WHERE id = ?", id).value(), 0);
    ASSERT_EQ(page->tasks().size(), 1u);
    EXPECT_EQ(page->tasks()[0].cost, QString());

    prompts.answer(StandardButton::No);
    page->complete_task(id);
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].title, QStringLiteral("Завершить задачу"));
    EXPECT_TRUE(prompts.messages()[0].text.startsWith(
        QStringLiteral("У задачи №1001 не указана стоимость.")));
    EXPECT_EQ(db().scalar_text("SELECT status FROM tasks WHERE id = ?", id),
              std::optional<std::string>("new"));
}

TEST_F(TasksPanelTest, WithoutActiveEmployeesTheFormTellsHowToAddOne) {
    task("Ремонт");
    auto page = panel();
    ScriptedPrompts prompts;
    ScriptedDialogs dialogs;
    dialogs.then([&prompts](QDialog& dialog) {
        auto& form = dynamic_cast<TaskDialog&>(dialog);
        EXPECT_EQ(form.performer_field()->currentText(),
                  QStringLiteral("Нет сотрудников — добавьте в расходах / зарплате"));
        form.title_field()->setText(QStringLiteral("Новая"));
        prompts.answer(StandardButton::Ok);
        form.try_accept();
        return dialog.result();
    });
    page->create_task();
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_TRUE(prompts.messages()[0].text.startsWith(
        QStringLiteral("Выберите ответственного из списка сотрудников.")));
    EXPECT_EQ(db().scalar_int("SELECT COUNT(*) FROM tasks"), 1);
}

TEST_F(TasksPanelTest, TheJobSlipPrintsTheTaskAndTheDetailsShowIt) {
    backend::TaskCreate in;
    in.title = "Чистка ноутбука";
    in.client_name = "Пётр";
    in.client_phone = "+7 900 000-00-01";
    in.sale_price = 1200;
    in.deadline = "21.08.2026";
    in.performer = "Анна";
    in.description = "Замена термопасты";
    const std::int64_t id = service().tasks().create_task(in).id;
    auto page = panel();

    PdfPrintSystem printing(dir());
    printing.printers = {"Office PDF"};
    printing.dialog_answers.push_back(true);
    page->print_task(id);
    ASSERT_EQ(printing.dialog_titles, std::vector<QString>{QStringLiteral("Печать задачи")});
    const std::string text = printing.only_job_text();
    for (const char* part : {"Задача №1001", "Чистка ноутбука", "Новый", "Пётр", "+7 900 000-00-01",
                             "1 200 ₽", "21.08.2026", "Анна", "Замена термопасты"}) {
        EXPECT_NE(text.find(part), std::string::npos) << part;
    }

    ScriptedDialogs dialogs;
    QString title;
    dialogs.then([&title](QDialog& dialog) {
        EXPECT_NE(dynamic_cast<DetailsDialog*>(&dialog), nullptr);
        title = dialog.windowTitle();
        return int(QDialog::Rejected);
    });
    page->open_details(id);
    EXPECT_EQ(title, QStringLiteral("Задача №1001"));
}

}  // namespace
}  // namespace vendello::test
