// The expenses page against a real server: each tab lists its category a page at a time with
// the server's total over all of it, purchases keep their fractions and say whether stock grew,
// salary is paid from the pay dialog and rent moves its next date.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>

#include "app/money/expense_form_dialog.h"
#include "app/money/expense_list_page.h"
#include "app/money/expenses_panel.h"
#include "app/money/rent_summary_frame.h"
#include "app/money/salary_page.h"
#include "app/money/salary_pay_dialog.h"
#include "app/money/salary_table_model.h"
#include "app/served_app_test.h"
#include "app/ui/interval_date_edit.h"
#include "app/ui/money_text.h"
#include "app/ui/number_field.h"
#include "backend/money/expense_service.h"

namespace vendello::test {
namespace {

using namespace vendello::app;
using Tab = ExpensesPanel::Tab;

class ExpensesPanelTest : public ServedAppTest {
protected:
    ExpensesPanelTest() {
        m_cash = service().money().create_account({"Касса", "cash", 1'000'000}).id;
    }
    // `count` old expenses of the category, a minute apart, amounts 1 … count.
    void old_expenses(const std::string& category, int count) {
        db().run(
            "INSERT INTO expenses (category, name, amount, qty, created_at) "
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
            "SELECT ?, 'Старый ' || i, i, 1, datetime('now', '-' || i || ' minutes', '-1 day') "
            "FROM n",
            count, category);
    }
    std::unique_ptr<ExpensesPanel> panel(Tab tab = Tab::purchases) {
        auto out =
            std::make_unique<ExpensesPanel>(QStringLiteral("expenses"), QStringLiteral("Расходы"));
        out->resize(1360, 860);
        out->set_tab(tab);
        return out;
    }
    double sql(const std::string& query) { return db().scalar_real(query).value_or(-1); }
    static QString cell(const QAbstractItemModel* model, int row, int column) {
        return model->data(model->index(row, column)).toString();
    }
    std::int64_t employee(const std::string& name, double salary) {
        backend::EmployeeCreate in;
        in.name = name;
        in.email = name + "@shop.ru";
        in.monthly_salary = salary;
        return service().expenses().create_employee(in).id;
    }

    std::int64_t m_cash = 0;
};

TEST_F(ExpensesPanelTest, EachListTabPagesItsCategoryWithTheServersTotal) {
    struct Case {
        Tab tab;
        const char* category;
        const char* name;
        bool footer;
    };
    const Case cases[] = {{Tab::purchases, "Закупки", "Кабель оптом", false},
                          {Tab::rent, "Аренда", "Аренда помещения", true},
                          {Tab::charity, "Благотворительность", "Фонд «Дом»", true},
                          {Tab::fund, "Накопительный фонд", "На ремонт", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category);
        const int old = ExpenseListPage::kPageSize + 5;
        old_expenses(c.category, old);
        auto page = panel(c.tab);
        ExpenseListPage* list = page->list(c.tab);
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(page->findChild<QStackedWidget*>()->currentWidget() == list);
        EXPECT_EQ(list->total(), money_text(old * (old + 1) / 2.0));
        EXPECT_EQ(list->footer()->isHidden(), !c.footer);
        EXPECT_EQ(list->model()->rowCount(), ExpenseListPage::kPageSize);
        EXPECT_EQ(cell(list->model(), 0, 0), QStringLiteral("Старый 1"));
        ASSERT_FALSE(list->more_button()->isHidden());
        list->more_button()->click();
        EXPECT_EQ(list->model()->rowCount(), old);
        EXPECT_EQ(cell(list->model(), old - 1, 0), QStringLiteral("Старый %1").arg(old));
        EXPECT_TRUE(list->more_button()->isHidden());

        ScriptedDialogs dialogs;
        ScriptedPrompts prompts;
        dialogs.then([&](QDialog& d) {
            auto& form = dynamic_cast<ExpenseFormDialog&>(d);
            form.name_field()->setText(QString::fromUtf8(c.name));
            form.amount_field()->setValue(2500);
            form.try_accept();
            return d.result();
        });
        if (c.tab == Tab::purchases) {
            prompts.answer(StandardButton::Ok);
        }
        if (c.tab == Tab::rent) {
            page->rent_summary()->pay_button()->click();
        } else if (c.tab == Tab::purchases) {
            page->primary_button()->click();
        } else {
            list->findChild<QPushButton*>(c.tab == Tab::charity ? QStringLiteral("charityAddBtn")
                                                                : QStringLiteral("fundAddBtn"))
                ->click();
        }
        EXPECT_EQ(db().scalar_int("SELECT COUNT(*) FROM expenses WHERE category = ?",
                                  std::string(c.category)),
                  old + 1);
        // Reloaded from the first page, the new expense on top.
        EXPECT_EQ(list->model()->rowCount(), ExpenseListPage::kPageSize);
        EXPECT_EQ(cell(list->model(), 0, 0), QString::fromUtf8(c.name));
        EXPECT_EQ(list->total(), money_text(old * (old + 1) / 2.0 + 2500));
    }
    EXPECT_EQ(sql("SELECT balance FROM accounts"), 1'000'000 - 4 * 2500.0);
}

TEST_F(ExpensesPanelTest, APurchaseKeepsItsFractionsAndSaysWhetherStockGrew) {
    db().run(
        "INSERT INTO products (sku, name, sale_price, stock) VALUES ('ROPE', 'Верёвка', 90, 10)");
    struct Case {
        const char* sku;
        double qty;
        const char* message;
        double stock;
    };
    const Case cases[] = {
        {"ROPE", 2.5, "Закупка создана. Остаток товара с артикулом «ROPE» пополнен на 2.5.", 12.5},
        {"NOPE-1", 3,
         "Закупка создана. Товар с артикулом «NOPE-1» не найден — остаток на складе не изменился.",
         12.5},
        {"", 1, "Закупка создана. Без артикула остаток на складе не изменился.", 12.5}};
    auto page = panel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sku);
        ScriptedDialogs dialogs;
        ScriptedPrompts prompts;
        dialogs.then([&](QDialog& d) {
            auto& form = dynamic_cast<ExpenseFormDialog&>(d);
            form.name_field()->setText(QStringLiteral("Верёвка"));
            form.sku_field()->setText(QStringLiteral(" %1 ").arg(QString::fromUtf8(c.sku)));
            form.qty_field()->setValue(c.qty);
            form.amount_field()->setValue(300);
            form.try_accept();
            return d.result();
        });
        prompts.answer(StandardButton::Ok);
        page->create_purchase();
        ASSERT_EQ(prompts.messages().size(), 1u);
        EXPECT_EQ(prompts.messages()[0].title, QStringLiteral("Закупка"));
        EXPECT_EQ(prompts.messages()[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(sql("SELECT stock FROM products WHERE sku = 'ROPE'"), c.stock);
        const auto* model = page->list(Tab::purchases)->model();
        EXPECT_EQ(cell(model, 0, 1), *c.sku ? QString::fromUtf8(c.sku) : QStringLiteral("—"));
        EXPECT_EQ(cell(model, 0, 3), QString::number(c.qty));
    }
}

TEST_F(ExpensesPanelTest, ASalaryIsPaidLessTheMonthsFineAndJoinsTheHistory) {
    const auto id = employee("Ольга", 50'000);
    service().expenses().add_salary_fine({id, 1750, "Опоздание"});
    auto page = panel(Tab::salary);
    const SalaryTableModel* model = page->salary_page()->model();
    ASSERT_EQ(model->rowCount(), 1);
    EXPECT_EQ(cell(model, 0, SalaryTableModel::employee),
              QStringLiteral("Ольга\nОльга@shop.ru\nШтрафы: -1 750 ₽"));
    EXPECT_EQ(model->lines(0, SalaryTableModel::employee).back().second, CellLine::badge);
    EXPECT_TRUE(cell(model, 0, SalaryTableModel::rest)
                    .startsWith(QStringLiteral("48 250 ₽\nпериод ")));
    EXPECT_EQ(cell(model, 0, SalaryTableModel::last_payment), QStringLiteral("Нет данных"));
    EXPECT_EQ(page->findChild<QLabel*>(QStringLiteral("salaryFund"))->text(),
              QStringLiteral("Итого (месячный фонд)  50 000 ₽"));

    ScriptedDialogs dialogs;
    dialogs.then([](QDialog& d) {
        auto& pay = dynamic_cast<SalaryPayDialog&>(d);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Зарплата · Ольга"));
        EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("salaryHistoryEmpty"))->text(),
                  QStringLiteral("Выплат пока нет"));
        EXPECT_TRUE(pay.history_table()->isHidden());
        EXPECT_DOUBLE_EQ(pay.amount_field()->value(), 48'250);
        pay.amount_field()->setValue(20'000);
        pay.comment_field()->setText(QStringLiteral("аванс"));
        pay.try_accept();
        return d.result();
    });
    dialogs.then([](QDialog& d) {
        auto& pay = dynamic_cast<SalaryPayDialog&>(d);
        EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("salaryHistoryTotals"))->text(),
                  QStringLiteral("Всего выплат: 1 · Сумма: 20 000 ₽"));
        EXPECT_EQ(cell(pay.history_table()->model(), 0, 3), QStringLiteral("Касса · аванс"));
        EXPECT_DOUBLE_EQ(pay.amount_field()->value(), 28'250);
        return int(QDialog::Rejected);
    });
    page->open_salary(0);
    EXPECT_EQ(sql("SELECT SUM(amount) FROM salary_payments"), 20'000);
    EXPECT_EQ(sql("SELECT balance FROM accounts"), 980'000);
    EXPECT_TRUE(cell(model, 0, SalaryTableModel::rest).startsWith(QStringLiteral("28 250 ₽")));
    EXPECT_TRUE(
        cell(model, 0, SalaryTableModel::last_payment).endsWith(QStringLiteral("\n20 000 ₽")));
    page->open_salary(0);
}

TEST_F(ExpensesPanelTest, AnOverpaidEmployeeShowsTheOverpaymentAndIsOfferedNothing) {
    const auto id = employee("Пётр", 10'000);
    service().expenses().pay_salary({id, 13'000, m_cash, std::nullopt});
    auto page = panel(Tab::salary);
    const SalaryTableModel* model = page->salary_page()->model();
    const auto rest = model->lines(0, SalaryTableModel::rest);
    ASSERT_GE(rest.size(), 2u);
    EXPECT_EQ(rest[0], std::pair(QStringLiteral("-3 000 ₽"), CellLine::overpay));
    EXPECT_EQ(rest[1], std::pair(QStringLiteral("переплата"), CellLine::overpay));

    ScriptedDialogs dialogs;
    ScriptedPrompts prompts;
    prompts.answer(StandardButton::Ok);
    dialogs.then([](QDialog& d) {
        auto& pay = dynamic_cast<SalaryPayDialog&>(d);
        EXPECT_DOUBLE_EQ(pay.amount_field()->value(), 0);
        pay.try_accept();
        EXPECT_NE(d.result(), int(QDialog::Accepted));
        return int(QDialog::Rejected);
    });
    page->open_salary(0);
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].text, QStringLiteral("Укажите сумму."));
    EXPECT_EQ(sql("SELECT COUNT(*) FROM salary_payments"), 1);
}

TEST_F(ExpensesPanelTest, PayingRentMovesItsNextDate) {
    service().settings().set_setting("rent_next_date", "2030-01-01");
    auto page = panel(Tab::rent);
    RentSummaryFrame* summary = page->rent_summary();
    EXPECT_EQ(summary->last_payment(), QStringLiteral("Нет данных"));
    EXPECT_EQ(summary->next_rent(), QStringLiteral("01.01.2030"));

    ScriptedDialogs dialogs;
    dialogs.then([](QDialog& d) {
        auto& form = dynamic_cast<ExpenseFormDialog&>(d);
        EXPECT_EQ(form.name_field()->text(), QStringLiteral("Аренда помещения"));
        EXPECT_DOUBLE_EQ(form.amount_field()->value(), 130'000);
        const QDate today = QDate::currentDate();
        EXPECT_EQ(form.next_rent_field()->date(),
                  QDate(today.year(), today.month(), 1).addMonths(1));
        form.next_rent_field()->setDate(QDate(2030, 2, 1));
        form.try_accept();
        return d.result();
    });
    summary->pay_button()->click();
    EXPECT_EQ(db().scalar_text("SELECT value FROM settings WHERE key = 'rent_next_date'"),
              "2030-02-01");
    EXPECT_EQ(summary->next_rent(), QStringLiteral("01.02.2030"));
    EXPECT_TRUE(summary->last_payment().endsWith(QStringLiteral("\n130 000 ₽")));
    EXPECT_EQ(sql("SELECT balance FROM accounts"), 870'000);
    EXPECT_EQ(page->list(Tab::rent)->model()->rowCount(), 1);
}

TEST_F(ExpensesPanelTest, AFormWithoutAccountsRefusesAndAFailedWriteChangesNothing) {
    db().run("UPDATE accounts SET is_active = 0");
    auto page = panel(Tab::charity);
    ScriptedDialogs dialogs;
    ScriptedPrompts prompts;
    prompts.answer(StandardButton::Ok);
    dialogs.then([](QDialog& d) {
        auto& form = dynamic_cast<ExpenseFormDialog&>(d);
        EXPECT_EQ(form.account_field()->currentText(),
                  QStringLiteral("Нет счетов — создайте во вкладке «Баланс»"));
        form.name_field()->setText(QStringLiteral("Приют"));
        form.amount_field()->setValue(100);
        form.try_accept();
        EXPECT_NE(d.result(), int(QDialog::Accepted));
        return int(QDialog::Rejected);
    });
    page->add_charity();
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].text, QStringLiteral("Выберите счёт списания."));

    // An account too poor for the sum: the server's refusal is shown, nothing is written.
    db().run("UPDATE accounts SET is_active = 1, balance = 50");
    page->refresh();
    prompts.answer(StandardButton::Ok);
    dialogs.then([](QDialog& d) {
        auto& form = dynamic_cast<ExpenseFormDialog&>(d);
        form.name_field()->setText(QStringLiteral("Приют"));
        form.amount_field()->setValue(100);
        form.try_accept();
        return d.result();
    });
    page->add_charity();
    ASSERT_EQ(prompts.messages().size(), 2u);
    EXPECT_EQ(prompts.messages()[1].title, QStringLiteral("Благотворительность"));
    EXPECT_TRUE(prompts.messages()[1].text.startsWith(
        QStringLiteral("Не удалось внести:\nНедостаточно средств")));
    EXPECT_EQ(sql("SELECT COUNT(*) FROM expenses"), 0);
}

TEST_F(ExpensesPanelTest, TheWriteButtonsStayDisabledUntilTheServerAnswers) {
    auto page = panel(Tab::charity);
    auto* add = page->list(Tab::charity)->findChild<QPushButton*>(QStringLiteral("charityAddBtn"));
    ScriptedDialogs dialogs;
    dialogs.then([](QDialog& d) {
        auto& form = dynamic_cast<ExpenseFormDialog&>(d);
        form.name_field()->setText(QStringLiteral("Приют"));
        form.amount_field()->setValue(700);
        form.try_accept();
        return d.result();
    });
    HeldAnswers held;
    call_runner().set_synchronous(false);
    hold_answers(held);
    add->click();
    ASSERT_TRUE(held.waiting(1));
    EXPECT_FALSE(add->isEnabled());
    add->click();  // refused while the first is out: one expense, not two
    held.open();
    EXPECT_TRUE(wait_until([&] { return call_runner().calls_out() == 0; }));
    call_runner().set_synchronous(true);
    EXPECT_TRUE(add->isEnabled());
    EXPECT_EQ(sql("SELECT COUNT(*) FROM expenses"), 1);
    EXPECT_EQ(page->list(Tab::charity)->model()->rowCount(), 1);
}

}  // namespace
}  // namespace vendello::test
