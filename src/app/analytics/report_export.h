#pragma once

// Where the reports page offers to save a workbook.

#include <QDate>
#include <QString>

namespace vendello::app {

// The user's download folder, or "Downloads" in the home folder when the system names none.
QString downloads_folder();
// "{downloads}/report_{key}_{YYYY-MM-DD}.xlsx".
QString default_report_path(const QString& key, QDate today);
// A name typed without ".xlsx" (any letter case) gets it.
QString with_xlsx_suffix(const QString& path);

}  // namespace vendello::app
