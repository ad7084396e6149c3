#pragma once

// The application's one events object. Whoever changes shared data announces it here once;
// every page, cache and model that shows that data listens, so no part of the window has to
// know which other parts depend on what it changed.

#include <QObject>
#include <QString>

namespace vendello::app {

class AppEvents : public QObject {
    Q_OBJECT
public:
    static AppEvents& instance();

signals:
    // A sale, a task sale, a kiosk order or a return went through: stock and money moved.
    void sale_completed();
    // Products, stock, prices or categories changed (warehouse edits, supplies, stock counts).
    void products_changed();
    // A kiosk or queue order was placed, moved, cancelled or deleted.
    void orders_changed();
    // The cash-desk shift was opened or closed.
    void shift_changed(bool open);
    // One or more settings were written; an empty key means "reload them all".
    void settings_changed(const QString& key);
    void theme_changed(bool dark);

private:
    AppEvents() = default;
};

inline AppEvents& app_events() {
    return AppEvents::instance();
}

}  // namespace vendello::app
