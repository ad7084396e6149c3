#pragma once

// Workbooks read back by another program's reader (openpyxl of the system Python), so a test
// sees what a spreadsheet would, not what the writer meant.

#include <QString>

#include <nlohmann/json.hpp>

namespace vendello::test {

// False when /usr/bin/python3 or its openpyxl is missing.
bool have_openpyxl();

// Every sheet as {"name", "rows", "widths", "max_row"}: the column widths of its used columns
// and its first twelve rows' cells with value, bold, size, font colour and fill colour.
nlohmann::json read_workbook(const QString& path);

}  // namespace vendello::test
