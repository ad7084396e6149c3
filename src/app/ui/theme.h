#pragma once

// The process-wide light/dark theme: colour helpers for inline styles, the listeners that
// screens subscribe, and applying, switching and storing the theme (`dark_theme`).

#include <functional>
#include <optional>

#include <QColor>
#include <QString>

class QObject;

namespace vendello::app {

bool is_dark();

// Colours (#RRGGBB) of the current theme for inline styles.
QString ink();
QString muted();
QString panel();
QString soft();
QString border();

// The light or the dark colour by the current theme, for what is painted by hand.
QColor themed(const char* light, const char* dark);
// `accent` laid thinly over the dark panel, as the dark purple soft colour is: the fill of an
// accent's tile in the dark theme, dark but still of the accent's hue.
QColor dark_soft(const QColor& accent);

// "color: {ink}; background: transparent[; font-weight: W][; font-size: S];"
QString ink_style(const std::optional<QString>& weight = std::nullopt,
                  const std::optional<QString>& size = std::nullopt);
// "color: {muted}; background: transparent[; font-size: S];"
QString muted_style(const std::optional<QString>& size = std::nullopt);

using ThemeListener = std::function<void(bool dark)>;

// One listener per owner: subscribing the same owner again keeps the first entry. The listener
// goes away by itself when the owner is destroyed.
void subscribe(QObject* owner, ThemeListener listener);
void unsubscribe(QObject* owner);

// Applies the current theme to the running application (palette, stylesheet, open popups).
// Does nothing without an application object; never throws.
void apply_stylesheet();
// Changes the theme; persist stores `dark_theme` through the API (failures ignored); notify
// calls the listeners in subscription order, then announces theme_changed on the app events.
void set_dark(bool enabled, bool persist = true, bool notify = true);
// Reads `dark_theme` ("1" means dark, anything else or a failed read light), applies it and
// notifies; never writes.
bool load_from_settings();
// Flips the theme, stores it, notifies; returns the new value.
bool toggle();

}  // namespace vendello::app
