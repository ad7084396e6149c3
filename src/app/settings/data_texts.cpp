#include "app/settings/data_texts.h"

#include <QDir>

#include <algorithm>

namespace vendello::app {

namespace {

constexpr qint64 kMegabyte = 1024 * 1024;
constexpr int kMinimumJobSeconds = 120;
// A disk that copies at least this much per second finishes within the time-out.
constexpr qint64 kSlowestBytesPerSecond = 2 * kMegabyte;

}  // namespace

QString database_file_filters() {
    return QStringLiteral(
        "База Vendello (*.sqlite3);;JSON-экспорт (*.json *.sqlite3);;SQLite (*.db *.sqlite);;"
        "Все файлы (*)");
}

QString export_size_text(qint64 bytes) {
    const double megabytes = static_cast<double>(bytes) / kMegabyte;
    if (megabytes >= 0.1) {
        return QStringLiteral("%1 МБ").arg(megabytes, 0, 'f', 2);
    }
    return QStringLiteral("%1 КБ").arg(bytes / 1024);
}

QString default_export_path(const QString& folder, const QDate& day) {
    const QString name = QStringLiteral("vendello_%1.sqlite3").arg(day.toString(Qt::ISODate));
    return folder.isEmpty() ? name : QDir(folder).filePath(name);
}

int data_job_timeout_seconds(qint64 bytes) {
    const qint64 seconds = kMinimumJobSeconds + std::max<qint64>(bytes, 0) / kSlowestBytesPerSecond;
    return static_cast<int>(std::min<qint64>(seconds, 24 * 3600));
}

}  // namespace vendello::app
