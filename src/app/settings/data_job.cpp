#include "app/settings/data_job.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "app/ui/message_box.h"

namespace vendello::app {

DataJobProgress::DataJobProgress(const QString& text, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dataJobProgress"));
    setWindowTitle(QStringLiteral("Vendello"));
    setWindowModality(Qt::ApplicationModal);
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    style_app_dialog(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(12);
    auto* label = new QLabel(text, this);
    label->setObjectName(QStringLiteral("dataJobText"));
    label->setWordWrap(true);
    layout->addWidget(label);
    // The server reports no progress of a copy: the bar only shows that it is under way.
    auto* bar = new QProgressBar(this);
    bar->setObjectName(QStringLiteral("dataJobBar"));
    bar->setAccessibleName(text);
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    layout->addWidget(bar);
    setMinimumWidth(380);
}

ClientTarget data_job_target(qint64 bytes) {
    ClientTarget target = process_client_target();
    target.timeout_seconds = data_job_timeout_seconds(bytes);
    return target;
}

QString database_file_in(const QString& folder) {
    return QDir(folder).filePath(QStringLiteral("vendello.sqlite3"));
}

qint64 database_bytes(const QString& folder) {
    const QString file = database_file_in(folder);
    return QFileInfo(file).size() + QFileInfo(file + QStringLiteral("-wal")).size();
}

}  // namespace vendello::app
