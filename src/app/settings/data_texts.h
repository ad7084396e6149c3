#pragma once

// The texts and sizes of the data tab that do not depend on a widget.

#include <QDate>
#include <QString>
#include <QtGlobal>

namespace vendello::app {

// The export and import dialogs' filters, in the order they are offered.
QString database_file_filters();

// "48 КБ" below 0.1 MB (whole kilobytes), else megabytes with two decimals: "1.91 МБ".
QString export_size_text(qint64 bytes);

// "vendello_2026-03-15.sqlite3" inside `folder`, or the bare name without one.
QString default_export_path(const QString& folder, const QDate& day);

// Export and import hold the server for as long as a copy of the whole file takes: the
// client's usual ten seconds would report a failure while the copy goes on (and an import
// could still replace the data after it). Sized for a slow disk.
int data_job_timeout_seconds(qint64 bytes);

}  // namespace vendello::app
