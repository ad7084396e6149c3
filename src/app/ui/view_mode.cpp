#include "app/ui/view_mode.h"

#include "app/api/api_client.h"

namespace vendello::app {

bool is_view_mode(const QString& mode) {
    return mode == QLatin1String("cards") || mode == QLatin1String("rows");
}

QString load_view_mode(const QString& key, const QString& default_mode) {
    const QString fallback = is_view_mode(default_mode) ? default_mode : QStringLiteral("cards");
    try {
        const auto settings = get_api()->settings_map();
        const auto it = settings.find(key.toStdString());
        if (it == settings.end()) {
            return fallback;
        }
        const QString stored = QString::fromStdString(it->second).trimmed().toLower();
        return is_view_mode(stored) ? stored : fallback;
    } catch (const std::exception&) {
        return fallback;
    }
}

void save_view_mode(const QString& key, const QString& mode) {
    if (!is_view_mode(mode)) {
        return;
    }
    try {
        get_api()->set_setting(key.toStdString(), mode.toStdString());
    } catch (const std::exception&) {
        // The choice still applies on screen; it just is not remembered.
    }
}

}  // namespace vendello::app
