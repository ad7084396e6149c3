// Report rows are written as JSON text while they are added; the text must be the very text
// the tree writer gives for the same cells, whatever the cells hold and however many rows.
#include <gtest/gtest.h>

#include "backend/wire/report_records.h"

namespace vendello::backend {
namespace {

std::string tree_text(const ReportOut& report) {
    return write_record(report).dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

TEST(ReportRowsTest, CellsAreWrittenAsTheTreeWritesThem) {
    ReportOut report;
    report.columns = {"Текст", "Сумма", "Счёт", "Пусто"};
    const std::string owned = "quote \" and \\ and \n";
    report.rows.add({"Выручка", 1500.0, std::int64_t{3}, nullptr});
    report.rows.add({owned, -0.5, 0, ReportCell()});
    report.rows.add({std::string_view("bad \xff byte"), 1e16, -7, 0.1});
    report.summary["count"] = report.rows.size();

    const std::string text = write_record_text(report);
    EXPECT_EQ(text, tree_text(report));
    const auto rows = ordered_json::parse(text)["rows"];
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].dump(), R"(["Выручка",1500.0,3,null])");
    EXPECT_EQ(rows[1][0], owned);
    EXPECT_EQ(rows[2][0], "bad \xEF\xBF\xBD byte");
    EXPECT_EQ(ordered_json::parse(text)["summary"]["count"], 3);
}

TEST(ReportRowsTest, NoRowsAndManyRowsStayOneList) {
    ReportOut empty;
    EXPECT_EQ(ordered_json::parse(write_record_text(empty))["rows"], ordered_json::array());

    // Several pieces of text: the rows must join across them with exactly one comma.
    ReportOut many;
    constexpr int kRows = 60000;
    for (int i = 0; i < kRows; ++i) {
        const std::string label = "Строка " + std::to_string(i);
        many.rows.add({label, i * 0.25, i});
    }
    EXPECT_EQ(many.rows.size(), static_cast<std::size_t>(kRows));
    const std::string text = write_record_text(many);
    EXPECT_GT(text.size(), std::size_t{2} << 20);
    EXPECT_EQ(text, tree_text(many));
    const auto rows = ordered_json::parse(text)["rows"];
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(kRows));
    for (const int i : {0, 1, kRows / 2, kRows - 1}) {
        EXPECT_EQ(rows[i][0], "Строка " + std::to_string(i));
        EXPECT_EQ(rows[i][1], i * 0.25);
        EXPECT_EQ(rows[i][2], i);
    }
}

TEST(ReportRowsTest, PiecesJoinToTheSameText) {
    const auto make = [](int rows) {
        ReportOut report;
        report.key = "sales";
        report.columns = {"Текст", "Сумма"};
        for (int i = 0; i < rows; ++i) {
            report.rows.add({"Строка \"" + std::to_string(i) + "\"", i * 0.5});
        }
        report.summary["rows"] = rows;
        return report;
    };
    for (const int rows : {0, 1, 60000}) {
        SCOPED_TRACE(rows);
        ReportOut handed = make(rows);
        const std::vector<std::string> pieces = write_record_pieces(handed);
        std::string joined;
        for (const std::string& piece : pieces) {
            joined += piece;
        }
        EXPECT_EQ(joined, write_record_text(make(rows)));
        // The rows' own pieces (two megabytes: at least two) are handed over, not copied into
        // the text around them.
        EXPECT_GE(pieces.size(), rows == 60000 ? 4u : 2u);
        EXPECT_EQ(handed.rows.size(), 0u);
    }
}

}  // namespace
}  // namespace vendello::backend
