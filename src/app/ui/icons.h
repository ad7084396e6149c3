#pragma once

// The painted icon set (antialiased strokes on transparent square pixmaps) and the logo.

#include <QColor>
#include <QPixmap>
#include <QString>
#include <optional>

namespace vendello::app {

// Navigation icons: the accent when active, grey otherwise; 20-pixel canvas.
QPixmap icon_terminal(bool active = false);
QPixmap icon_chart(bool active = false);
QPixmap icon_wallet(bool active = false);
QPixmap icon_box(bool active = false);
QPixmap icon_truck(bool active = false);
QPixmap icon_dollar(bool active = false);
QPixmap icon_tasks(bool active = false);
QPixmap icon_layers(bool active = false);
QPixmap icon_calendar(bool active = false);
QPixmap icon_tv(bool active = false);
QPixmap icon_report(bool active = false);
QPixmap icon_user(bool active = false);
QPixmap icon_list(bool active = false);
QPixmap icon_settings(bool active = false);
QPixmap icon_kiosk(bool active = false);
QPixmap icon_menu(bool active = false);
QPixmap icon_orders(bool active = false);

// Fixed-colour icons.
QPixmap icon_logout();
QPixmap icon_moon();
QPixmap icon_sun();
QPixmap icon_pause();
QPixmap icon_close();
QPixmap icon_trash(bool danger = false);
QPixmap icon_backspace();
QPixmap icon_search();
QPixmap icon_chevron(int size = 16, bool expanded = false,
                     const std::optional<QColor>& color = std::nullopt);

using NavIcon = QPixmap (*)(bool active);
// Page key → navigation icon; a key the map lacks gets icon_list.
NavIcon nav_icon(const QString& key);

// "logo_dark.png" or "logo.png" in the resource root.
QString logo_path(bool dark = false);
// The logo file of the theme (the current one when not given) fitted into size × size; the other
// variant's file when the wanted one is missing; the painted "VD" square when neither is usable.
QPixmap icon_logo(int size = 32, std::optional<bool> dark = std::nullopt);
QPixmap fallback_logo(int size);
// The light logo at 64 pixels.
QPixmap app_window_icon();

}  // namespace vendello::app
