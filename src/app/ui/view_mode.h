#pragma once

// The cards-or-rows preference of the list screens, kept under `view_mode_*` settings keys.

#include <QString>

namespace vendello::app {

// "cards" or "rows"; an invalid default becomes "cards"; a failed read gives the default.
QString load_view_mode(const QString& key, const QString& default_mode = QStringLiteral("cards"));
// Stores "cards" or "rows" (anything else is ignored); failures are ignored.
void save_view_mode(const QString& key, const QString& mode);
bool is_view_mode(const QString& mode);

}  // namespace vendello::app
