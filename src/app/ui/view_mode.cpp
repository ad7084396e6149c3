#include "app/ui/view_mode.h"

#include "app/api/settings_model.h"

namespace vendello::app {

bool is_view_mode(const QString& mode) {
    return mode == QLatin1String("cards") || mode == QLatin1String("rows");
}

QString load_view_mode(const QString& key, const QString& default_mode) {
    const QString fallback = is_view_mode(default_mode) ? default_mode : QStringLiteral("cards");
    // Trimming and lower-casing accept a stored " Rows " as "rows"; an empty or unknown value
    // gives the fallback.
    const QString stored =
        QString::fromStdString(settings_model().value(key.toStdString())).trimmed().toLower();
    return is_view_mode(stored) ? stored : fallback;
}

void save_view_mode(const QString& key, const QString& mode) {
    if (!is_view_mode(mode)) {
        return;
    }
    // Off the UI thread. A failure is not worth a message: the choice still applies on screen,
    // it just is not remembered.
    settings_model().write(key.toStdString(), mode.toStdString());
}

}  // namespace vendello::app
