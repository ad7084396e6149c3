#pragma once

// A table of products as a file holds it, before its columns mean anything: rows of cell texts,
// each with the number the user sees for it (the spreadsheet's row number, the CSV's record).

#include <QString>
#include <QStringList>

#include <stdexcept>
#include <vector>

namespace vendello::app {

struct SheetRow {
    int number = 0;
    QStringList cells;
};

struct ImportSheet {
    std::vector<SheetRow> rows;
    // The most cells any row has.
    int columns() const;
};

// A file that cannot be read as a table; what() is the Russian sentence the user reads.
class SheetReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// True when every cell is empty or blanks; such rows are not part of a table.
bool blank_row(const QStringList& cells);

// The rows of an .xlsx or .csv (.txt) file, chosen by its suffix. Empty rows are left out.
ImportSheet read_import_sheet(const QString& path);

}  // namespace vendello::app
