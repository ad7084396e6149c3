// How the reports table writes cells: money columns, money cells, counts and other cells.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/analytics/report_cells.h"
#include "app/analytics/report_table_model.h"

namespace vendello::test {
namespace {

using nlohmann::json;
using namespace vendello::app;

TEST(ReportCellsTest, MoneyCellTexts) {
    const std::pair<json, QString> cases[] = {
        {json(nullptr), QStringLiteral("—")},
        {json(""), QStringLiteral("—")},
        {json(0.004), QStringLiteral("—")},
        {json(-0.004), QStringLiteral("—")},
        {json(1234567.8), QStringLiteral("1 234 568 ₽")},
        {json(-50.0), QStringLiteral("-50 ₽")},
        {json(-1500.0), QStringLiteral("-1 500 ₽")},
        {json(2.5), QStringLiteral("2 ₽")},  // halves to even
        {json("нет данных"), QStringLiteral("нет данных")},
        // Whole numbers are counts, as the company report's "Количество продаж".
        {json(12), QStringLiteral("12")},
        {json(0), QStringLiteral("0")},
        {json(123456), QStringLiteral("123 456")},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(money_cell_text(value), text) << value.dump();
    }
}

TEST(ReportCellsTest, PlainCellTexts) {
    const std::pair<json, QString> cases[] = {
        {json(nullptr), QStringLiteral("—")}, {json(""), QStringLiteral("—")},
        {json(3.0), QStringLiteral("3.0")},   {json(12), QStringLiteral("12")},
        {json(-1.5), QStringLiteral("-1.5")}, {json("Чай"), QStringLiteral("Чай")},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(plain_cell_text(value), text) << value.dump();
    }
}

TEST(ReportCellsTest, MoneyColumnsComeFromTheSummaryAndTheMoneyWords) {
    const std::vector<std::string> columns{"Наименование", "Сумма", "Кол-во",
                                           "ВЫРУЧКА",      "Дата",  "Сумма заказа"};
    EXPECT_EQ(money_columns_of(columns, json{{"money_columns", {4, 9, -1}}}),
              (std::vector<bool>{false, true, false, true, true, false}));
    EXPECT_EQ(money_columns_of(columns, json::object()),
              (std::vector<bool>{false, true, false, true, false, false}));
}

TEST(ReportCellsTest, ModelShowsUpperCaseHeadersAlignedAndFillsShortRows) {
    auto report = std::make_shared<ReportTable>();
    report->columns = {"Товар", "Кол-во", "Выручка"};
    report->rows = {{"Чай", 3, 1500.0}, {"Кофе"}};
    ReportTableModel model;
    model.set_report(report);
    ASSERT_EQ(model.rowCount(), 2);
    ASSERT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("ТОВАР"));
    const auto alignment = [&](int row, int column) {
        return model.data(model.index(row, column), Qt::TextAlignmentRole).value<Qt::Alignment>();
    };
    EXPECT_TRUE(alignment(0, 2) & Qt::AlignRight);
    EXPECT_TRUE(alignment(0, 1) & Qt::AlignLeft);
    EXPECT_TRUE(model.headerData(2, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>() &
                Qt::AlignRight);
    const auto text = [&](int row, int column) {
        return model.data(model.index(row, column), Qt::DisplayRole).toString();
    };
    EXPECT_EQ(text(0, 1), QStringLiteral("3"));
    EXPECT_EQ(text(0, 2), QStringLiteral("1 500 ₽"));
    EXPECT_EQ(text(1, 1), QStringLiteral("—"));
    EXPECT_EQ(text(1, 2), QStringLiteral("—"));
}

}  // namespace
}  // namespace vendello::test
