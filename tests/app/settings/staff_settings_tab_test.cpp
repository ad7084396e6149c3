#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "app/money/employee_dialog.h"
#include "app/served_app_test.h"
#include "app/settings/staff_card_delegate.h"
#include "app/settings/staff_card_view.h"
#include "app/settings/staff_fine_dialog.h"
#include "app/settings/staff_settings_tab.h"
#include "app/settings/staff_table_model.h"
#include "app/ui/number_field.h"
#include "app/ui/view_mode_toggle.h"

namespace vendello::test {
namespace {

using namespace vendello::app;

class StaffSettingsTabTest : public ServedAppTest {
protected:
    StaffSettingsTabTest() {
        db().run(
            "INSERT INTO employees (name, email, position, monthly_salary, pay_day) VALUES "
            "('Пётр Ёлкин', 'petr@shop.ru', 'Кассир', 30000, 5), "
            "('Анна', NULL, '', 45000, 10)");
        m_petr = db().scalar_int("SELECT id FROM employees WHERE name = 'Пётр Ёлкин'").value();
        db().run(
            "INSERT INTO salary_fines (employee_id, amount, title) VALUES (?, 1500, 'Опоздание')",
            m_petr);
        m_tab.resize(1100, 800);
        m_tab.show();
        m_tab.refresh();
        QCoreApplication::processEvents();
    }

    int row_of(std::int64_t id) const {
        for (int row = 0; row < m_tab.model()->rowCount(); ++row) {
            if (m_tab.model()->employee(row).id == id) {
                return row;
            }
        }
        return -1;
    }

    std::int64_t m_petr = 0;
    StaffSettingsTab m_tab;
};

TEST_F(StaffSettingsTabTest, ShowsEveryEmployeeWithTheirFinesInBothViews) {
    ASSERT_EQ(m_tab.model()->rowCount(), 2);
    const int petr = row_of(m_petr);
    const int anna = 1 - petr;
    const auto cell = [this](int row, int column) {
        return m_tab.model()->index(row, column).data().toString();
    };
    struct Case {
        int row;
        int column;
        QString text;
    };
    const Case cases[] = {
        {petr, StaffTableModel::number, QStringLiteral("№%1").arg(m_petr)},
        {petr, StaffTableModel::email, QStringLiteral("petr@shop.ru")},
        {petr, StaffTableModel::salary, QStringLiteral("30 000 ₽  (штрафы -1 500 ₽)")},
        {petr, StaffTableModel::pay_day, QStringLiteral("5 числа")},
        {anna, StaffTableModel::email, QStringLiteral("—")},
        {anna, StaffTableModel::position, QStringLiteral("Сотрудник")},
        {anna, StaffTableModel::salary, QStringLiteral("45 000 ₽")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cell(c.row, c.column), c.text) << c.row << ":" << c.column;
    }
    EXPECT_EQ(staff_fines(m_tab.model()->employee(petr)), QStringLiteral("-1 500 ₽"));
    EXPECT_EQ(staff_fines(m_tab.model()->employee(anna)), QString());

    // Cards at first; the cards and the table are painted, not a widget per employee.
    EXPECT_TRUE(m_tab.cards()->isVisible());
    EXPECT_FALSE(m_tab.table()->isVisible());
    const qsizetype buttons = m_tab.findChildren<QPushButton*>().size();
    m_tab.findChild<ViewModeToggle*>()->set_mode(QStringLiteral("rows"));
    EXPECT_EQ(m_tab.mode(), "rows");
    EXPECT_FALSE(m_tab.cards()->isVisible());
    EXPECT_TRUE(m_tab.table()->isVisible());
    EXPECT_EQ(m_tab.findChildren<QPushButton*>().size(), buttons);
    EXPECT_GE(m_tab.table()->height(), 180);
}

TEST_F(StaffSettingsTabTest, TheCardButtonsFineChangeAndRetire) {
    ScriptedDialogs dialogs;
    dialogs.then([](QDialog& dialog) {
        auto& fine = static_cast<StaffFineDialog&>(dialog);
        fine.amount_field()->setValue(700);
        fine.try_accept();
        return dialog.result();
    });
    dialogs.then([](QDialog& dialog) {
        auto& form = static_cast<EmployeeDialog&>(dialog);
        EXPECT_EQ(form.position_field()->text(), "Кассир");
        form.email_field()->clear();
        form.try_accept();
        return dialog.result();
    });
    ScriptedPrompts prompts;
    prompts.answer(StandardButton::Yes);

    StaffCardView* cards = m_tab.cards();
    const auto press = [&](const char* key) {
        const int row = row_of(m_petr);
        ASSERT_GE(row, 0);
        const QRect cell = cards->visualRect(m_tab.model()->index(row, 0));
        const std::vector<QRect> rects = cards->card_delegate()->button_rects(cell);
        const std::vector<CellButton> buttons = staff_buttons(30);
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            if (buttons[i].key == QLatin1String(key)) {
                QTest::mouseClick(cards->viewport(), Qt::LeftButton, {}, rects[i].center());
            }
        }
    };
    press("fine");
    EXPECT_EQ(m_tab.model()->employee(row_of(m_petr)).fines_total, 2200);
    press("edit");
    EXPECT_EQ(db().scalar_text("SELECT email FROM employees WHERE id = ?", m_petr), std::nullopt);
    press("delete");
    EXPECT_EQ(dialogs.titles(), (std::vector<QString>{QStringLiteral("Штраф · Пётр Ёлкин"),
                                                      QStringLiteral("Изменить сотрудника")}));
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].text, QStringLiteral("Удалить «Пётр Ёлкин»?"));
    EXPECT_EQ(db().scalar_int("SELECT is_active FROM employees WHERE id = ?", m_petr), 0);
    EXPECT_EQ(row_of(m_petr), -1);
    EXPECT_EQ(m_tab.model()->rowCount(), 1);
}

TEST_F(StaffSettingsTabTest, TheTableButtonsAreTheCardsOnes) {
    m_tab.findChild<ViewModeToggle*>()->set_mode(QStringLiteral("rows"));
    QCoreApplication::processEvents();
    ScriptedPrompts prompts;
    prompts.answer(StandardButton::No);
    QTableView* table = m_tab.table();
    const int row = row_of(m_petr);
    const QRect cell = table->visualRect(m_tab.model()->index(row, StaffTableModel::actions));
    auto* delegate =
        static_cast<CellButtonsDelegate*>(table->itemDelegateForColumn(StaffTableModel::actions));
    const std::vector<QRect> rects = delegate->button_rects(cell, row);
    ASSERT_EQ(rects.size(), 3u);
    EXPECT_EQ(rects[0].size(), QSize(28, 28));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, rects[2].center());
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].title, QStringLiteral("Удалить сотрудника"));
    EXPECT_EQ(db().scalar_int("SELECT is_active FROM employees WHERE id = ?", m_petr), 1);
}

}  // namespace
}  // namespace vendello::test
