#pragma once

// Colours for popups (combo-box lists, calendars, menus) that the stylesheet alone does not reach
// on every platform: an application palette and an event filter that paints popups as they show.

#include <QObject>
#include <QPalette>

class QWidget;

namespace vendello::app {

QPalette popup_palette(bool dark);

// Gives a combo box, date edit or menu the popup palette of the current theme (and, for a combo
// box, its list view the matching inline style).
void paint_popup_widget(QWidget* widget);

// Installed once on the application; never consumes an event.
class PopupFilter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace vendello::app
