#include "app/warehouse/import_sheet.h"

#include <QFileInfo>

#include <algorithm>

#include "app/warehouse/csv_sheet.h"
#include "app/warehouse/xlsx_sheet.h"

namespace vendello::app {

int ImportSheet::columns() const {
    int out = 0;
    for (const SheetRow& row : rows) {
        out = std::max(out, static_cast<int>(row.cells.size()));
    }
    return out;
}

bool blank_row(const QStringList& cells) {
    return std::all_of(cells.begin(), cells.end(),
                       [](const QString& cell) { return cell.trimmed().isEmpty(); });
}

ImportSheet read_import_sheet(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("xlsx")) {
        return read_xlsx_sheet(path);
    }
    if (suffix == QLatin1String("csv") || suffix == QLatin1String("txt")) {
        return read_csv_sheet(path);
    }
    throw SheetReadError("Выберите файл Excel (.xlsx) или CSV (.csv)");
}

}  // namespace vendello::app
