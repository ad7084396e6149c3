#include "app/analytics/report_export.h"

#include <QDir>
#include <QStandardPaths>

namespace vendello::app {

QString downloads_folder() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    return folder.isEmpty() ? QDir::home().filePath(QStringLiteral("Downloads")) : folder;
}

QString default_report_path(const QString& key, QDate today) {
    return QDir(downloads_folder())
        .filePath(QStringLiteral("report_%1_%2.xlsx").arg(key, today.toString(Qt::ISODate)));
}

QString with_xlsx_suffix(const QString& path) {
    return path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive)
               ? path
               : path + QStringLiteral(".xlsx");
}

}  // namespace vendello::app
