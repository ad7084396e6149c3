/*
 * Builds a light or dark palette and applies it to combo boxes, date edits and menus. PopupFilter
 * watches events and calls paint_popup_widget when such a widget is polished or shown. The theme
 * is read at each painting, so a widget follows a theme change the next time it is shown.
 */
#include "app/ui/popup_palette.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QMenu>

#include "app/ui/theme.h"

namespace vendello::app {

// Starts from a default QPalette, so a role or group not set below keeps its default colour.
// Shadow, for instance, is set only for the dark theme.
QPalette popup_palette(bool dark) {
    QPalette palette;
    // Covers the active and inactive groups together, so colours do not change when the window
    // loses focus. The disabled group is handled separately at the end.
    const auto set = [&palette](QPalette::ColorRole role, const char* colour) {
        for (const auto group : {QPalette::Active, QPalette::Inactive}) {
            palette.setColor(group, role, QColor(colour));
        }
    };
    const char* text = dark ? "#E8EAED" : "#1E2330";
    set(QPalette::Window, dark ? "#171A22" : "#FFFFFF");
    set(QPalette::ToolTipBase, dark ? "#171A22" : "#FFFFFF");
    for (const auto role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::BrightText,
          QPalette::ToolTipText, QPalette::HighlightedText}) {
        set(role, text);
    }
    set(QPalette::Base, dark ? "#12141C" : "#FFFFFF");
    set(QPalette::AlternateBase, dark ? "#1C2030" : "#F3F4F8");
    set(QPalette::Button, dark ? "#1C2030" : "#F3F4F8");
    set(QPalette::PlaceholderText, dark ? "#9AA3B5" : "#9CA3AF");
    set(QPalette::Highlight, dark ? "#2A2440" : "#EDE9FE");
    set(QPalette::Link, dark ? "#8B72FF" : "#6E4BF8");
    set(QPalette::Light, dark ? "#1C2030" : "#FFFFFF");
    set(QPalette::Mid, dark ? "#2C3140" : "#E8EAF2");
    set(QPalette::Dark, dark ? "#2C3140" : "#E8EAF2");
    // The dark theme also needs disabled backgrounds, since the defaults may be light; the light
    // theme changes only the disabled text colours.
    if (dark) {
        set(QPalette::Shadow, "#0A0B10");
        const auto disabled = [&palette](QPalette::ColorRole role, const char* colour) {
            palette.setColor(QPalette::Disabled, role, QColor(colour));
        };
        disabled(QPalette::Window, "#171A22");
        disabled(QPalette::Base, "#12141C");
        disabled(QPalette::Button, "#1C2030");
        disabled(QPalette::Highlight, "#2C3140");
        for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText,
                                QPalette::HighlightedText}) {
            disabled(role, "#9AA3B5");
        }
    } else {
        for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
            palette.setColor(QPalette::Disabled, role, QColor("#9CA3AF"));
        }
    }
    return palette;
}

void paint_popup_widget(QWidget* widget) {
    const bool dark = is_dark();
    const QPalette palette = popup_palette(dark);
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        combo->setPalette(palette);
        // The list is a separate widget shown in its own popup, so it is painted in addition to
        // the combo box.
        if (QAbstractItemView* view = combo->view()) {
            view->setPalette(palette);
            view->setAutoFillBackground(true);
            const QString fg = dark ? "#E8EAED" : "#1E2330";
            // The numbered places are filled in one arg call: %1 background, %2 text, %3 border,
            // %4 selection. %2 occurs twice, so selected text keeps the normal text colour.
            view->setStyleSheet(
                QStringLiteral("background-color: %1; color: %2; border: 1px solid %3; "
                               "selection-background-color: %4; selection-color: %2; "
                               "outline: 0;")
                    .arg(dark ? "#12141C" : "#FFFFFF", fg, dark ? "#2C3140" : "#E5E7EB",
                         dark ? "#2A2440" : "#EDE9FE"));
        }
    } else if (auto* date = qobject_cast<QDateEdit*>(widget)) {
        date->setPalette(palette);
        // Null unless the date edit has its calendar popup enabled and shows a date section.
        if (QCalendarWidget* calendar = date->calendarWidget()) {
            calendar->setPalette(palette);
            calendar->setAutoFillBackground(true);
        }
    } else if (auto* menu = qobject_cast<QMenu*>(widget)) {
        menu->setPalette(palette);
        menu->setAutoFillBackground(true);
    }
}

bool PopupFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show || event->type() == QEvent::Polish) {
        // An application-wide filter also receives events of objects that are not widgets; this
        // check makes the static_cast below valid.
        if (watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (qobject_cast<QComboBox*>(widget) || qobject_cast<QDateEdit*>(widget) ||
                qobject_cast<QMenu*>(widget)) {
                paint_popup_widget(widget);
            }
        }
    }
    // The event goes on to its receiver, which still does its own polishing or showing.
    return false;
}

}  // namespace vendello::app
