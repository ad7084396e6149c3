// Product files as other programs write them: workbooks from libxlsxwriter (shared strings and,
// in its constant-memory mode, inline strings), CSV by hand in UTF-8 and Windows-1251, and what
// their columns and cells become.
#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/warehouse/csv_sheet.h"
#include "app/warehouse/import_mapping.h"
#include "app/warehouse/import_sheet.h"
#include "app/warehouse/xlsx_sheet.h"

namespace vendello::test {
namespace {

using namespace vendello::app;

// Turns the rows into standard pairs, so one EXPECT_EQ compares a whole sheet. The row number is
// kept because blank rows leave gaps in it.
std::vector<std::pair<int, QStringList>> rows_of(const ImportSheet& sheet) {
    std::vector<std::pair<int, QStringList>> out;
    for (const SheetRow& row : sheet.rows) {
        out.emplace_back(row.number, row.cells);
    }
    return out;
}

class ImportSheetTest : public ::testing::Test {
protected:
    QString path(const char* name) const { return m_dir.filePath(QString::fromUtf8(name)); }
    // The file is closed and its buffer written out when the QFile goes out of scope, so the bytes
    // are on disk before a test opens the returned path.
    QString write_file(const char* name, const QByteArray& bytes) const {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    // Header, a product with a 13-digit barcode stored as a number, a blank row, a product
    // whose price carries a float's noise and whose column C is left empty; a second sheet
    // that is not read.
    QString write_workbook(const char* name, bool inline_strings) const {
        const QByteArray file = path(name).toUtf8();
        lxw_workbook_options options = {};
        // In constant-memory mode libxlsxwriter writes a row out once a later one begins, so the
        // cells below must be written row by row from the top.
        options.constant_memory = inline_strings ? LXW_TRUE : LXW_FALSE;
        lxw_workbook* book = workbook_new_opt(file.constData(), &options);
        lxw_worksheet* sheet = workbook_add_worksheet(book, "Товары");
        const char* header[] = {"Наименование", "Артикул", "Штрихкод", "Цена продажи"};
        for (int c = 0; c < 4; ++c) {
            worksheet_write_string(sheet, 0, c, header[c], nullptr);
        }
        worksheet_write_string(sheet, 1, 0, "Чай «Зелёный»", nullptr);
        worksheet_write_string(sheet, 1, 1, "T-1", nullptr);
        // A double holds this 13-digit number exactly; the reader has to give all its digits back,
        // with no exponent and no decimal point.
        worksheet_write_number(sheet, 1, 2, 4600123456789.0, nullptr);
        // As a double this sum is 0.30000000000000004, yet the cell is expected to read "0.3".
        worksheet_write_number(sheet, 1, 3, 0.1 + 0.2, nullptr);
        // libxlsxwriter counts rows from 0, so index 3 is row 4 of the sheet. Index 2 is never
        // written, which makes row 3 the blank one.
        worksheet_write_string(sheet, 3, 0, "Кофе", nullptr);
        worksheet_write_string(sheet, 3, 1, "K-1", nullptr);
        worksheet_write_number(sheet, 3, 3, 1250.5, nullptr);
        lxw_worksheet* other = workbook_add_worksheet(book, "Прочее");
        worksheet_write_string(other, 0, 0, "не товар", nullptr);
        // Closing is what creates the file and frees the book with its sheets, so neither pointer
        // may be used afterwards.
        EXPECT_EQ(workbook_close(book), LXW_NO_ERROR);
        return QString::fromUtf8(file);
    }

    QTemporaryDir m_dir;
};

TEST_F(ImportSheetTest, WorkbookFirstSheetWithSharedOrInlineStrings) {
    // Row numbers are those of the sheet: 3 is missing, and Кофе stays at 4. Its unwritten third
    // cell comes back as an empty string, which keeps the price in the fourth column.
    const std::vector<std::pair<int, QStringList>> expected = {
        {1, {"Наименование", "Артикул", "Штрихкод", "Цена продажи"}},
        {2, {"Чай «Зелёный»", "T-1", "4600123456789", "0.3"}},
        {4, {"Кофе", "K-1", "", "1250.5"}}};
    for (const bool inline_strings : {false, true}) {
        SCOPED_TRACE(inline_strings ? "inline strings" : "shared strings");
        const QString file =
            write_workbook(inline_strings ? "inline.xlsx" : "shared.xlsx", inline_strings);
        const ImportSheet sheet = read_import_sheet(file);
        EXPECT_EQ(rows_of(sheet), expected);
        EXPECT_EQ(sheet.columns(), 4);
    }
}

TEST_F(ImportSheetTest, FilesThatAreNoTableAreRefusedWithAReason) {
    struct Case {
        QString file;
        const char* message;
    };
    // The extension chooses how a file is read: text.xlsx holds good CSV text but is refused as a
    // workbook, and list.ods is refused for its type. A missing file gives the same message for
    // both readable types.
    const Case cases[] = {
        {write_file("text.xlsx", "Наименование;Артикул\n"), "Файл не похож на книгу Excel (.xlsx)"},
        {path("missing.csv"), "Не удалось открыть файл"},
        {path("missing.xlsx"), "Не удалось открыть файл"},
        {write_file("list.ods", "x"), "Выберите файл Excel (.xlsx) или CSV (.csv)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        try {
            read_import_sheet(c.file);
            // Reached only when the read returns without throwing. An exception of another type is
            // not caught here and fails the test by itself.
            ADD_FAILURE() << "read";
        } catch (const SheetReadError& e) {
            // Both sides are C strings; EXPECT_EQ would compare their addresses instead of their
            // text.
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST(CsvSheetTest, EncodingsDelimitersAndQuotes) {
    struct Case {
        const char* what;
        QByteArray bytes;
        std::vector<std::pair<int, QStringList>> rows;
    };
    // The Windows-1251 bytes carry no mark, but C8 followed by EC cannot be UTF-8. In the quoted
    // case the blank record is number 3, so the last one is 4, and the line break inside its
    // quotes starts no new record. The UTF-16 text is 14 characters, 28 bytes; its length is given
    // because it contains zero bytes, and it lies in memory in the machine's byte order, which
    // must be the little-endian one its mark declares.
    const Case cases[] = {
        {"UTF-8 with its mark, ';' and decimal commas, CRLF",
         "\xEF\xBB\xBF\xD0\x9D\xD0\xB0\xD0\xB7\xD0\xB2\xD0\xB0\xD0\xBD\xD0\xB8\xD0\xB5;SKU\r\n"
         "\xD0\xA7\xD0\xB0\xD0\xB9;12,50\r\n",
         {{1, {"Название", "SKU"}}, {2, {"Чай", "12,50"}}}},
        {"Windows-1251 with ',' (Ё, №, «»)",
         "\xC8\xEC\xFF,\xB9\n\xA8\xEB\xEA\xE0 \xAB\xCD\xEE\xE2\xE0\xFF\xBB,7\n",
         {{1, {"Имя", "№"}}, {2, {"Ёлка «Новая»", "7"}}}},
        {"quotes holding the delimiter, a line break and a doubled quote; a blank record counted",
         "name,sku\n\"Кабель, 2 м\",\"A\"\"1\"\n\n\"две\nстроки\",B-2",
         {{1, {"name", "sku"}}, {2, {"Кабель, 2 м", "A\"1"}}, {4, {"две\nстроки", "B-2"}}}},
        {"tabs, as Excel's Unicode text",
         "\xFF\xFE" + QByteArray(reinterpret_cast<const char*>(u"a\tb\tc;d\r\n1\t2\t3"), 28),
         {{1, {"a", "b", "c;d"}}, {2, {"1", "2", "3"}}}},
        {"one column", "Чай\n", {{1, {"Чай"}}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // parse_csv() is given no delimiter and has to find it in the text, so each case checks
        // the decoding, the delimiter and the quoting together.
        EXPECT_EQ(rows_of(parse_csv(decode_csv_bytes(c.bytes))), c.rows);
    }
    // The first record decides: decimal commas further down do not make "," the delimiter.
    EXPECT_EQ(detect_csv_delimiter(QStringLiteral("a;b\n1,5;2,5")), QLatin1Char(';'));
    // The semicolon is inside quotes and does not count; the comma after them is the only
    // delimiter left.
    EXPECT_EQ(detect_csv_delimiter(QStringLiteral("\"a;b\",c")), QLatin1Char(','));
}

TEST(ImportMappingTest, HeaderTitlesNameTheirFields) {
    const QStringList header = {"№",         "Наименование товара",
                                "Артикул",   "Штрих-код",
                                "Категория", "Цена закупки, ₽",
                                "Цена",      "Кол-во",
                                "Ед. изм.",  "Цена продажи"};
    // "№" names no field and is passed over. "Цена" and "Цена продажи" both mean the sale price,
    // and the earlier column, 6, is the one kept.
    const ImportMapping mapping = guess_import_mapping(header);
    const std::pair<ImportField, int> expected[] = {
        {ImportField::name, 1},           {ImportField::sku, 2},
        {ImportField::barcode, 3},        {ImportField::category, 4},
        {ImportField::purchase_price, 5}, {ImportField::sale_price, 6},
        {ImportField::stock, 7},          {ImportField::unit, 8}};
    for (const auto& [field, column] : expected) {
        EXPECT_EQ(column_of(mapping, field), column) << import_field_title(field).toStdString();
    }
    EXPECT_TRUE(looks_like_header(header));
    EXPECT_FALSE(looks_like_header({"Чай", "T-1", "120"}));
    EXPECT_EQ(mapping_problem(mapping), "");
    // The name column is found here and only the SKU is missing, yet the message lists both
    // required columns.
    EXPECT_EQ(mapping_problem(guess_import_mapping({"Название", "Цена"})),
              "Укажите столбцы «Название» и «Артикул».");
}

TEST(ImportMappingTest, NumbersAsFilesWriteThem) {
    // Ordinary and no-break spaces group digits, a comma or a point starts the decimals, and a
    // unit after the number is dropped. Two commas leave no single reading, so "1,2,3" gives no
    // value; "nan" gives none either, though C's own parsers accept it.
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"1 234,50", 1234.5}, {"1\u00A0234.5 ₽", 1234.5},
        {"99", 99},           {"7 шт", 7},
        {"120 руб.", 120},    {"-3", -3},
        {"много", {}},        {"1,2,3", {}},
        {"nan", {}}};
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(parse_sheet_number(QString::fromUtf8(text)), value) << text;
    }
}

TEST(ImportMappingTest, BatchSendsLoadedCellsAndListsUnreadableRows) {
    ImportSheet sheet;
    sheet.rows = {{1, {"Название", "Артикул", "Остаток", "Категория", "Штрихкод"}},
                  {2, {" Чай ", "T-1", "5", "Напитки / Чай", ""}},
                  {4, {"Кофе", "K-1", "", "", "4600"}},
                  {5, {"Сахар", "S-1", "много"}},
                  {6, {"Соль"}}};
    ImportMapping mapping = guess_import_mapping(sheet.rows[0].cells);
    // With the header flag set, row 1 only names the columns. Rows 5 and 6 are shorter than it,
    // and their absent cells count as empty.
    const ImportBatch batch = build_import_batch(sheet, mapping, true);
    // Text is trimmed and empty cells are left out, except the SKU, which Соль sends as an empty
    // string. Сахар is dropped whole because its stock is no number.
    EXPECT_EQ(batch.rows, nlohmann::json::parse(R"([
        {"name": "Чай", "sku": "T-1", "stock": 5.0, "category_path": "Напитки / Чай"},
        {"name": "Кофе", "sku": "K-1", "barcode": "4600"},
        {"name": "Соль", "sku": ""}
    ])"));
    // Runs parallel to batch.rows: the object at index 1 came from row 4 of the sheet.
    EXPECT_EQ(batch.row_numbers, (std::vector<int>{2, 4, 6}));
    ASSERT_EQ(batch.problems.size(), 1u);
    EXPECT_EQ(problem_line(batch.problems[0]), "Строка 5: Остаток: «много» — не число");

    // Without a header row the first row is a product too; a field left out is never sent.
    column_of(mapping, ImportField::stock) = kNotLoaded;
    const ImportBatch all = build_import_batch(sheet, mapping, false);
    // Row 5 is back: with the stock column left out, its "много" is no longer read as a number, so
    // there is no problem to report.
    EXPECT_EQ(all.row_numbers, (std::vector<int>{1, 2, 4, 5, 6}));
    EXPECT_TRUE(all.problems.empty());
    // Index 1 is now Чай, since the header row took index 0. Its stock cell holds a readable 5,
    // which is still not sent.
    EXPECT_FALSE(all.rows[1].contains("stock"));
}

}  // namespace
}  // namespace vendello::test
