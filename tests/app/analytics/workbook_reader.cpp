#include "app/analytics/workbook_reader.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

namespace vendello::test {

namespace {

using nlohmann::json;

constexpr const char* kPython = "/usr/bin/python3";

// Every sheet: its name, the column widths of its used columns and its first rows' cells with
// value, bold, size, font colour and fill colour.
constexpr const char* kReader = R"py(
import json, sys
from openpyxl import load_workbook
from openpyxl.utils import get_column_letter
book = load_workbook(sys.argv[1])
out = []
for sheet in book.worksheets:
    rows = []
    for row in sheet.iter_rows(min_row=1, max_row=min(sheet.max_row, 12)):
        cells = []
        for cell in row:
            font = cell.font
            fill = cell.fill
            cells.append({
                "value": cell.value,
                "bold": bool(font.b),
                "size": float(font.sz) if font.sz else None,
                "color": font.color.rgb if font.color is not None and isinstance(font.color.rgb, str) else None,
                "fill": fill.fgColor.rgb if fill.fill_type == "solid" else None,
            })
        rows.append(cells)
    widths = [sheet.column_dimensions[get_column_letter(c)].width
              for c in range(1, sheet.max_column + 1)]
    out.append({"name": sheet.title, "rows": rows, "widths": widths, "max_row": sheet.max_row})
print(json.dumps(out, ensure_ascii=False))
)py";

}  // namespace

bool have_openpyxl() {
    if (!QFile::exists(QString::fromLatin1(kPython))) {
        return false;
    }
    return QProcess::execute(QString::fromLatin1(kPython),
                             {QStringLiteral("-c"), QStringLiteral("import openpyxl")}) == 0;
}

json read_workbook(const QString& path) {
    QProcess python;
    python.start(QString::fromLatin1(kPython),
                 {QStringLiteral("-c"), QString::fromUtf8(kReader), path});
    EXPECT_TRUE(python.waitForFinished(60000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return json::parse(python.readAllStandardOutput().toStdString());
}

}  // namespace vendello::test
