#pragma once

// Export and import of the whole database: long calls that hold the server while the file is
// copied. Each runs through the call runner with a time-out sized for the file, and while it is
// out a modal window with a progress bar keeps the rest of the program from sending writes.

#include <QDialog>
#include <QPointer>

#include <functional>
#include <memory>

#include "app/api/api_client.h"
#include "app/api/call_runner.h"
#include "app/settings/data_texts.h"

namespace vendello::app {

// Application-modal: while it is shown no other window of the program takes input.
class DataJobProgress : public QDialog {
    Q_OBJECT
public:
    DataJobProgress(const QString& text, QWidget* parent);

protected:
    // Only the end of the job closes it.
    void reject() override {}
};

// The process-wide client's server and key with a time-out for a file of `bytes`.
ClientTarget data_job_target(qint64 bytes);

// The working database in `folder` and its write-ahead log, in bytes (0 when not there).
qint64 database_bytes(const QString& folder);
// The database file the program opens in `folder`.
QString database_file_in(const QString& folder);

template <class T>
void run_data_job(QWidget* owner, const QString& key, const QString& text, qint64 bytes,
                  ApiCall<T> call) {
    QPointer<DataJobProgress> progress = new DataJobProgress(text, owner->window());
    progress->show();
    const auto close = [progress] {
        if (progress) {
            progress->hide();
            progress->deleteLater();
        }
    };
    call.done = [close, done = std::move(call.done)](T value) {
        close();
        done(std::move(value));
    };
    call.failed = [close, failed = std::move(call.failed)](const QString& error) {
        close();
        failed(error);
    };
    call.client = data_job_target(bytes);
    call_runner().run<T>(owner, key, std::move(call));
    // A call that was never sent (the program is closing) answers nothing.
    if (!call_runner().busy(owner, key)) {
        close();
    }
}

}  // namespace vendello::app
