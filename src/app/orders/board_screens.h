#pragma once

// The monitors the board can go to, and which one it takes. The list comes through a seam, so
// tests can offer any set of screens (a virtual display offers one).

#include <QList>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace vendello::app {

struct DisplayScreen {
    QString name;
    QRect geometry;
    bool primary = false;
    // The system's screen; null for the screens tests make up.
    QPointer<QScreen> screen;
};

using ScreenLister = std::function<QList<DisplayScreen>()>;

QList<DisplayScreen> display_screens();

// Shows a window meant for others (the TV board, the buyer's display) on `screen`: full-screen on
// a monitor of its own; on the only monitor, which shows the program too, a window of about
// 1280 × 760 in its middle, so the program stays reachable.
void show_window_on_screen(QWidget& window, const DisplayScreen& screen);
// An empty lister restores the system's own list.
void set_screen_lister(ScreenLister lister);

// The index of the board's screen: none without screens; the primary one (else the first) with
// one screen or without a preference; otherwise the first that is not the primary, else the last.
std::optional<int> pick_display_screen(const QList<DisplayScreen>& screens, bool prefer_secondary);
// True when the board would go to a screen of its own, not the one of the main window.
bool has_secondary_screen(const QList<DisplayScreen>& screens);

// The page's line about the monitors and where the board goes.
QString screens_info(const QList<DisplayScreen>& screens);

}  // namespace vendello::app
