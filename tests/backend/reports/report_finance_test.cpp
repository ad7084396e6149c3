#include <gtest/gtest.h>

#include "backend/stats_report_fixture.h"

namespace vendello::test {
namespace {

// The journal and expenses of March 2026 as the money, sales, returns and expense domains
// write them, with rows just outside the period on both sides.
class ReportFinanceTest : public StatsReportTest {
protected:
    void SetUp() override {
        cash = add_account("Касса");
        bank = add_account("Банк", "bank");
        add_operation("2026-03-01 00:00:00", "income", "Молоко × 2.0", "Продажа #1", 120, cash);
        // A credit sale is journalled without an account.
        add_operation("2026-03-31 23:59:59", "income", "Продажа (2 позиций)",
                      "В долг · Иван · продажа #2", 90);
        add_operation("2026-03-10 12:00:00", "expense", "Возврат товара", "Возврат по продаже #3",
                      500, cash);
        add_operation("2026-03-11 10:00:00", "expense", "", "возврат залога", 25, cash);
        // Rent and a salary paid from the bank, each also an expense row.
        add_operation("2026-03-12 08:00:00", "expense", "Аренда", "Аренда помещения", 10000, bank);
        add_operation("2026-03-12 08:00:00", "expense", "Зарплата: Петров", "Зарплата · 03.2026",
                      30000, bank);
        add_operation("2026-03-13 09:00:00", "income", "  ", "  ", 7, cash);
        add_operation("2026-02-28 23:59:59", "income", "Молоко × 1.0", "Продажа #0", 60, cash);
        add_operation("2026-04-01 00:00:00", "expense", "Аренда", "Аренда помещения", 999, bank);

        add_expense("2026-03-12 08:00:00", "Аренда", "Аренда помещения", 10000, 1, std::nullopt,
                    bank);
        add_expense("2026-03-12 08:00:00", "Заработная плата", "Петров", 30000, 1, std::nullopt,
                    bank);
        add_expense("2026-03-20 10:00:00", "Заработная плата", "Зарплата администратора", 65000, 1,
                    "SAL-01");
        add_expense("2026-03-21 10:00:00", "Закупки", "Возврат поставщику", 150, 2);
        add_expense("2026-03-25 10:00:00", "Выплаты сотрудникам", "Премия", 1000, 2);
        add_expense("2026-02-28 23:59:59", "Заработная плата", "Зарплата за февраль", 5000);
        add_expense("2026-04-01 00:00:00", "Аренда", "Возврат аренды", 5000);
    }

    Id cash = 0, bank = 0;
};

TEST_F(ReportFinanceTest, ArticlesAddJournalAndExpenses) {
    const auto out = report("finance_articles");
    EXPECT_EQ(out["columns"], rows_of(R"j(["Статья", "Приход", "Расход", "Сальдо"])j"));
    // Rent and the salary paid from the bank count once, under their journal titles; the
    // expenses that no account paid count at their amount, whatever their quantity.
    EXPECT_EQ(out["rows"], rows_of(R"j([
        ["Аренда", null, 10000, -10000],
        ["возврат залога", null, 25, -25],
        ["Возврат товара", null, 500, -500],
        ["Выплаты сотрудникам", null, 1000, -1000],
        ["Закупки", null, 150, -150],
        ["Заработная плата", null, 65000, -65000],
        ["Зарплата: Петров", null, 30000, -30000],
        ["Молоко × 2.0", 120, null, 120],
        ["Продажа (2 позиций)", 90, null, 90],
        ["Прочее", 7, null, 7]])j"));
    EXPECT_EQ(out["summary"], rows_of(R"j({"income": 217, "expense": 106675, "balance": -106458,
                                          "money_columns": [1, 2, 3]})j"));
}

TEST_F(ReportFinanceTest, BlankArticlesJoinTheRowWithoutAnArticle) {
    add_expense("2026-06-02 10:00:00", " ", "  ", 10);
    add_expense("2026-06-03 10:00:00", "", "\t", 5);
    add_operation("2026-06-04 10:00:00", "income", "Без статьи", std::nullopt, 40);
    add_operation("2026-06-04 11:00:00", "expense", " Аренда ", std::nullopt, 100);
    add_expense("2026-06-05 10:00:00", "аренда", "Июнь", 1);
    const auto out = report("finance_articles", "2026-06-01", "2026-06-30");
    EXPECT_EQ(out["rows"], rows_of(R"j([
        ["Аренда", null, 100, -100],
        ["аренда", null, 1, -1],
        ["Без статьи", 40, 15, 25]])j"));
    EXPECT_EQ(out["summary"]["balance"], -76);
}

TEST_F(ReportFinanceTest, PaymentsListTheJournalNewestFirst) {
    const auto out = report("finance_payments");
    EXPECT_EQ(out["columns"], rows_of(R"j(["Дата", "Тип", "Статья", "Детали", "Счёт", "Сумма"])j"));
    EXPECT_EQ(out["rows"], rows_of(R"j([
        ["2026-03-31 23:59:59", "Приход", "Продажа (2 позиций)", "В долг · Иван · продажа #2", "—", 90],
        ["2026-03-13 09:00:00", "Приход", "  ", "  ", "Касса", 7],
        ["2026-03-12 08:00:00", "Расход", "Зарплата: Петров", "Зарплата · 03.2026", "Банк", 30000],
        ["2026-03-12 08:00:00", "Расход", "Аренда", "Аренда помещения", "Банк", 10000],
        ["2026-03-11 10:00:00", "Расход", "", "возврат залога", "Касса", 25],
        ["2026-03-10 12:00:00", "Расход", "Возврат товара", "Возврат по продаже #3", "Касса", 500],
        ["2026-03-01 00:00:00", "Приход", "Молоко × 2.0", "Продажа #1", "Касса", 120]])j"));
    EXPECT_EQ(out["summary"], rows_of(R"j({"income": 217, "expense": 40525, "balance": -40308,
                                          "money_columns": [5]})j"));
}

TEST_F(ReportFinanceTest, PaymentsPlaceTimesWrittenWithTAmongTheOthers) {
    add_operation("2026-05-02 10:00:00", "income", "А", std::nullopt, 1);
    add_operation("2026-05-02T09:00:00", "income", "Б", std::nullopt, 1);
    add_operation("2026-05-02 09:30:00", "income", "В", std::nullopt, 1);
    add_operation("2026-05-02T11:00:00", "income", "Г", std::nullopt, 1);
    add_operation("2026-05-02T11:00:00", "income", "Д", std::nullopt, 1);
    std::vector<std::string> titles;
    const auto rows = report("finance_payments", "2026-05-01", "2026-05-31")["rows"];
    for (const auto& row : rows) {
        titles.push_back(row[2]);
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Д", "Г", "А", "В", "Б"}));
}

TEST_F(ReportFinanceTest, ReturnsMatchTheWordInAnyCase) {
    const auto out = report("finance_returns");
    EXPECT_EQ(out["rows"], rows_of(R"j([
        ["2026-03-11 10:00:00", "Расход", "Возвраты", "возврат залога", "Касса", 25],
        ["2026-03-10 12:00:00", "Расход", "Возврат товара", "Возврат по продаже #3", "Касса", 500],
        ["2026-03-21 10:00:00", "Расход", "Возврат поставщику", "Закупки", "—", 150]])j"));
    EXPECT_EQ(out["summary"], rows_of(R"j({"count": 3, "total": 675, "money_columns": [5]})j"));
}

TEST_F(ReportFinanceTest, StaffTakesSalaryWordsOnly) {
    const auto out = report("staff");
    EXPECT_EQ(out["columns"], rows_of(R"j(["Дата", "Название", "Категория", "Артикул", "Кол-во",
                                          "Сумма", "Итого"])j"));
    // The payment named after the employee ("Петров", category "Заработная плата") has
    // neither word and is not listed.
    EXPECT_EQ(out["rows"], rows_of(R"j([
        ["2026-03-25 10:00:00", "Премия", "Выплаты сотрудникам", "", 2, 1000, 1000],
        ["2026-03-20 10:00:00", "Зарплата администратора", "Заработная плата", "SAL-01", 1, 65000, 65000]])j"));
    EXPECT_EQ(out["summary"], rows_of(R"j({"total": 66000, "rows": 2, "money_columns": [5, 6]})j"));
}

TEST_F(ReportFinanceTest, RetiredAccountKeepsItsNameAndGoneAccountShowsADash) {
    db().run("UPDATE accounts SET is_active = 0 WHERE id = ?", cash);
    db().run("DELETE FROM accounts WHERE id = ?", bank);
    const auto rows = report("finance_payments")["rows"];
    EXPECT_EQ(rows[1][4], "Касса");
    EXPECT_EQ(rows[2][4], "—");
}

TEST_F(ReportFinanceTest, EmptyPeriod) {
    EXPECT_EQ(
        report("finance_articles", "2026-05-01", "2026-05-31")["summary"],
        rows_of(R"j({"income": 0, "expense": 0, "balance": 0, "money_columns": [1, 2, 3]})j"));
    EXPECT_EQ(report("finance_returns", "2026-05-01", "2026-05-31")["summary"]["total"], 0);
    EXPECT_EQ(report("staff", "2026-05-01", "2026-05-31")["rows"], rows_of("[]"));
}

}  // namespace
}  // namespace vendello::test
