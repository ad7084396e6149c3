#pragma once

// The first worksheet of an .xlsx workbook as cell texts: shared and inline strings, numbers
// written without a float's noise (4600123456789, 12.5), formulas by their stored result.

#include <QString>

#include "app/warehouse/import_sheet.h"

namespace vendello::app {

ImportSheet read_xlsx_sheet(const QString& path);

}  // namespace vendello::app
