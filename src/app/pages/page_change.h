#pragma once

// A change a page sends to the server (a save, a deletion, a completion): off the UI thread,
// then the page's follow-up, or a warning that starts with what failed.

#include <QList>
#include <QString>

#include <functional>

class QWidget;

namespace vendello::app {

class ApiClient;

struct PageChange {
    // Runs on a worker thread with its own client.
    std::function<void(ApiClient&)> work;
    // On the UI thread once the server has taken the change.
    std::function<void()> done;
    // The warning's first line, "Не удалось …:\n"; the error's text follows it.
    QString failure;
    QList<QWidget*> busy;
};

// Sends `change` under `key`; the warning is titled `title`.
void run_page_change(QWidget* page, const QString& key, const QString& title, PageChange change);

}  // namespace vendello::app
