#pragma once

// What the columns of a product file mean and what its rows become: the mapping a user sets
// (guessed from the header row), and the batch sent to the server with every row a number could
// not be read from listed by the row number the user sees.

#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <array>
#include <optional>
#include <vector>

#include "app/warehouse/import_sheet.h"

namespace vendello::app {

enum class ImportField { name, sku, barcode, category, purchase_price, sale_price, stock, unit };
inline constexpr int kImportFieldCount = 8;

// "Название", "Артикул", ...: the labels of the mapping step.
QString import_field_title(ImportField field);

// The column of each field, in ImportField order; kNotLoaded leaves a field out.
inline constexpr int kNotLoaded = -1;
using ImportMapping = std::array<int, kImportFieldCount>;

inline int& column_of(ImportMapping& mapping, ImportField field) {
    return mapping[static_cast<std::size_t>(field)];
}
inline int column_of(const ImportMapping& mapping, ImportField field) {
    return mapping[static_cast<std::size_t>(field)];
}

// The fields the header's titles name ("Наименование", "Цена продажи, ₽", "Кол-во", "SKU",
// ...), each taken by the first column that names it; every other field is left out.
ImportMapping guess_import_mapping(const QStringList& header);
// True when the row's titles name at least two fields: the first row is then a header.
bool looks_like_header(const QStringList& row);

// Why the mapping cannot import, or an empty text: the name and the article must be loaded.
QString mapping_problem(const ImportMapping& mapping);

// A price or a stock as files write it: "1 234,50", "99.9", "120 ₽", "7 шт". Nothing when it is
// not a number; an empty text is not asked about.
std::optional<double> parse_sheet_number(const QString& text);

struct ImportProblem {
    int row = 0;
    QString message;
};

struct ImportBatch {
    // One entry per product row, as POST /api/products/import takes it: a field is sent only
    // when its column is loaded and its cell is not empty, so a file without a stock column
    // leaves the stock of the products it updates as it is.
    nlohmann::json rows = nlohmann::json::array();
    // The sheet row of each entry, to name the server's refused rows as the user sees them.
    std::vector<int> row_numbers;
    std::vector<ImportProblem> problems;
};

ImportBatch build_import_batch(const ImportSheet& sheet, const ImportMapping& mapping,
                               bool first_row_is_header);

// "Строка 7: Укажите артикул".
QString problem_line(const ImportProblem& problem);

}  // namespace vendello::app
