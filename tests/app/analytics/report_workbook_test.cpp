// Workbooks written by the report export and read back by another program's reader
// (openpyxl of the system Python): sheet names, header looks, the cell values, column widths,
// and a failed write that leaves the older file whole.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "app/analytics/report_workbook.h"
#include "app/analytics/workbook_reader.h"

namespace vendello::test {
namespace {

using app::export_report_to_excel;
using nlohmann::json;

std::vector<std::string> names_of(const json& book) {
    std::vector<std::string> out;
    for (const json& sheet : book) {
        out.push_back(sheet["name"]);
    }
    return out;
}

class ReportWorkbookTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!have_openpyxl()) {
            GTEST_SKIP() << "python3-openpyxl is not installed for /usr/bin/python3";
        }
    }
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

TEST_F(ReportWorkbookTest, FirstSheetCarriesTitleHeaderAndValuesByTheValueRule) {
    const std::string title = "Отчёт: продажи/возвраты [2025]";
    const std::vector<std::vector<json>> rows{
        {"Чай", 3, 12.5, true},
        {nullptr, 0, -50.25},  // a short row: its missing cells stay empty
        {"Очень длинное наименование товара, которое не поместится в колонку целиком", 1, 1.0},
    };
    const QString written = export_report_to_excel(
        path(QStringLiteral("report.xlsx")), title, "01.01.2025 — 31.01.2025",
        {"Наименование", "Кол-во", "Сумма", "Флаг"}, rows,
        json{{"revenue", 1234.5}, {"money_columns", {2, 3}}});
    EXPECT_EQ(written, path(QStringLiteral("report.xlsx")));
    const json book = read_workbook(written);
    ASSERT_EQ(names_of(book),
              (std::vector<std::string>{"Отчёт_ продажи_возвраты _2025_", "Итоги"}));

    const json& first = book[0];
    const json& a1 = first["rows"][0][0];
    EXPECT_EQ(a1["value"], title);
    EXPECT_TRUE(a1["bold"]);
    EXPECT_EQ(a1["size"], 14.0);
    const json& a2 = first["rows"][1][0];
    EXPECT_EQ(a2["value"], "Период: 01.01.2025 — 31.01.2025");
    EXPECT_EQ(a2["color"], "FF666666");
    EXPECT_EQ(a2["size"], 10.0);
    for (const json& header : first["rows"][3]) {
        EXPECT_TRUE(header["bold"]);
        EXPECT_EQ(header["fill"], "FF6E4BF8");
        EXPECT_EQ(header["color"], "FFFFFFFF");
    }
    EXPECT_EQ(first["rows"][3][1]["value"], "Кол-во");
    const json& row5 = first["rows"][4];
    EXPECT_EQ(row5[0]["value"], "Чай");
    EXPECT_EQ(row5[1]["value"], 3);
    EXPECT_EQ(row5[2]["value"], 12.5);
    EXPECT_EQ(row5[3]["value"], true);
    const json& row6 = first["rows"][5];
    EXPECT_TRUE(row6[0]["value"].is_null());
    EXPECT_EQ(row6[2]["value"], -50.25);
    EXPECT_TRUE(row6[3]["value"].is_null());
    EXPECT_EQ(first["max_row"], 7);

    // Width: the longest text of the column plus 2, between 10 and 48; the title counts in A.
    // The file stores the width with the spreadsheet's own padding, under a character more.
    const std::vector<double> expected{48, 10, 10, 10};
    ASSERT_EQ(first["widths"].size(), expected.size());
    for (std::size_t c = 0; c < expected.size(); ++c) {
        EXPECT_NEAR(first["widths"][c].get<double>(), expected[c], 1.0) << "column " << c;
    }

    const json& totals = book[1];
    EXPECT_EQ(totals["rows"][0][0]["value"], "Итоги");
    EXPECT_TRUE(totals["rows"][0][0]["bold"]);
    EXPECT_EQ(totals["rows"][2][0]["value"], "Параметр");
    EXPECT_EQ(totals["rows"][2][1]["fill"], "FF6E4BF8");
    // The entries in the summary object's own order.
    EXPECT_EQ(totals["rows"][3][0]["value"], "money_columns");
    EXPECT_EQ(totals["rows"][3][1]["value"], "[2, 3]");
    EXPECT_EQ(totals["rows"][4][0]["value"], "revenue");
    EXPECT_EQ(totals["rows"][4][1]["value"], 1234.5);
}

TEST_F(ReportWorkbookTest, TotalsFollowTheSummaryOrderNotTheAlphabet) {
    nlohmann::ordered_json summary;
    summary["income"] = 900.5;
    summary["expense"] = 400;
    summary["balance"] = 500.5;
    summary["money_columns"] = {1, 2, 3};
    const json book = read_workbook(export_report_to_excel(
        path(QStringLiteral("order.xlsx")), "Статьи", "", {"Статья"}, {{"Аренда"}}, summary));
    const json& totals = book[1]["rows"];
    ASSERT_EQ(book[1]["max_row"], 7);
    EXPECT_EQ(totals[3][0]["value"], "income");
    EXPECT_EQ(totals[3][1]["value"], 900.5);
    EXPECT_EQ(totals[4][0]["value"], "expense");
    EXPECT_EQ(totals[4][1]["value"], 400);
    EXPECT_EQ(totals[5][0]["value"], "balance");
    EXPECT_EQ(totals[6][0]["value"], "money_columns");
    EXPECT_EQ(totals[6][1]["value"], "[1, 2, 3]");
}

TEST_F(ReportWorkbookTest, MovementsGetTheirOwnSheetAndStayOffTheTotals) {
    const json summary{
        {"products", 2},
        {"movement_columns", {"Дата", "Тип", "Товар", "Кол-во", "Документ"}},
        {"movement_rows", {{"2025-01-02 10:00:00", "Продажа", "Чай", -1.5, 7}}},
    };
    const json book = read_workbook(export_report_to_excel(path(QStringLiteral("stock.xlsx")),
                                                           "Остатки на складе", "", {"Артикул"},
                                                           {{"A-1"}}, summary));
    ASSERT_EQ(names_of(book), (std::vector<std::string>{"Остатки на складе", "Итоги", "Движение"}));
    EXPECT_TRUE(book[0]["rows"][1][0]["value"].is_null());  // no period, no period text
    EXPECT_EQ(book[1]["max_row"], 4);                       // only "products"
    EXPECT_EQ(book[1]["rows"][3][0]["value"], "products");
    const json& moves = book[2]["rows"];
    EXPECT_EQ(moves[0][3]["value"], "Кол-во");
    EXPECT_EQ(moves[0][3]["fill"], "FF6E4BF8");
    EXPECT_EQ(moves[1][2]["value"], "Чай");
    EXPECT_EQ(moves[1][3]["value"], -1.5);
    EXPECT_EQ(moves[1][4]["value"], 7);
}

TEST_F(ReportWorkbookTest, RepeatedSheetNamesAreNumberedWithinThirtyOneCharacters) {
    const std::string long_title(40, 'x');
    const std::vector<app::WorkbookSheet> extra{
        {"Итоги", {"A"}, {{1}}}, {"ИТОГИ", {"A"}, {{2}}}, {long_title, {"A"}, {}},
        {long_title, {"A"}, {}}, {"", {"A"}, {}},
    };
    const json book = read_workbook(
        export_report_to_excel(path(QStringLiteral("dup.xlsx")), long_title, "", {"A"}, {},
                               json{{"money_columns", json::array()}}, extra));
    const std::string cut31(31, 'x');
    const std::string cut27 = std::string(27, 'x') + " (2)";
    const std::string cut27_3 = std::string(27, 'x') + " (3)";
    EXPECT_EQ(names_of(book), (std::vector<std::string>{cut31, "Итоги", "Итоги (2)", "ИТОГИ (3)",
                                                        cut27, cut27_3, "Лист"}));
    EXPECT_EQ(book[2]["rows"][1][0]["value"], 1);
}

TEST_F(ReportWorkbookTest, SheetNameRuleTable) {
    const std::pair<std::string, QString> cases[] = {
        {"Отчёт: продажи/возвраты [2025]", QStringLiteral("Отчёт_ продажи_возвраты _2025_")},
        {"  a*b?c\\d  ", QStringLiteral("a_b_c_d")},
        {"   ", QStringLiteral("Отчёт")},
        {"'цитата'", QStringLiteral("_цитата_")},
        {std::string(35, 'y'), QString(31, QLatin1Char('y'))},
    };
    for (const auto& [title, name] : cases) {
        EXPECT_EQ(app::sheet_name(title), name) << title;
    }
}

TEST_F(ReportWorkbookTest, FailedWriteKeepsTheOlderFileAndLeavesNoTemporaryFile) {
    const QString target = path(QStringLiteral("deep/er/report.xlsx"));
    export_report_to_excel(target, "Первый", "", {"A"}, {{"старый"}});
    std::vector<std::vector<json>> many(5000, std::vector<json>{"новый"});
    const auto stop = [](std::size_t, std::size_t) { throw std::runtime_error("диск полон"); };
    EXPECT_THROW(
        export_report_to_excel(target, "Второй", "", {"A"}, many, json::object(), {}, stop),
        std::runtime_error);
    const json book = read_workbook(target);
    EXPECT_EQ(book[0]["rows"][0][0]["value"], "Первый");
    EXPECT_EQ(book[0]["rows"][4][0]["value"], "старый");
    EXPECT_EQ(QDir(path(QStringLiteral("deep/er")))
                  .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("report.xlsx")});
}

}  // namespace
}  // namespace vendello::test
