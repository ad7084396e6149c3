#pragma once

#include <QString>
#include <QWidget>

namespace vendello::app {

// One page of the main window's stack: the screen of one navigation key. The window creates it
// through the navigation table, keeps it for its own lifetime and tells it each time it comes on
// screen. Pages learn about changes made elsewhere from the app events (app_events.h).
class Page : public QWidget {
    Q_OBJECT
public:
    Page(const QString& key, const QString& title, QWidget* parent = nullptr);

    QString key() const { return m_key; }
    QString title() const { return m_title; }

    // Reloads what the page shows from the API.
    virtual void refresh() {}
    // The window calls this each time it brings the page on screen. By default the page
    // refreshes on the next turn of the event loop, so the switch is painted first.
    virtual void on_shown();
    // Runs refresh() on the next turn of the event loop; several requests before then make one.
    void schedule_refresh();

private:
    QString m_key;
    QString m_title;
    bool m_refresh_scheduled = false;
};

}  // namespace vendello::app
