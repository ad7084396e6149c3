/*
 * Caches one server's settings together with a weak reference to the client they came from.
 * Readers compare that client with the current one and load synchronously on a mismatch, while
 * reload fills the same cache through the call runner. A write goes to the server first, then to
 * the cache, then out as an event.
 */
#include "app/api/settings_model.h"

#include "app/api/api_client.h"
#include "app/api/app_events.h"
#include "app/api/call_runner.h"
#include "app/api/settings_api.h"

namespace vendello::app {

using SettingsMap = std::map<std::string, std::string>;

SettingsModel& SettingsModel::instance() {
    static SettingsModel model;
    return model;
}

SettingsModel::SettingsModel() {
    connect(&app_events(), &AppEvents::settings_changed, this, &SettingsModel::on_settings_changed);
}

bool SettingsModel::read_from_current_client() const {
    // m_loaded is tested first because an empty m_source locks to null, which must not pass for a
    // match.
    return m_loaded && m_source.lock() == get_api();
}

const SettingsMap& SettingsModel::values() {
    if (!read_from_current_client()) {
        load_now();
    }
    return m_values;
}

std::string SettingsModel::value(const std::string& key, const std::string& fallback) {
    const SettingsMap& map = values();
    const auto it = map.find(key);
    return it == map.end() ? fallback : it->second;
}

bool SettingsModel::load_now() {
    const std::shared_ptr<ApiClient> api = get_api();
    try {
        m_values = SettingsApi(*api).settings_map();
    } catch (const std::exception&) {
        // Another server's map is no answer for this one.
        if (m_source.lock() != api) {
            // A failure with the same client keeps the old map and m_loaded, but after a switch
            // both are reset, so the next values() tries again.
            m_values.clear();
            m_loaded = false;
        }
        return false;
    }
    m_source = api;
    m_loaded = true;
    return true;
}

void SettingsModel::reload() {
    call_runner().run<SettingsMap>(
        this, QStringLiteral("reload"),
        {.work = [](ApiClient& api) { return SettingsApi(api).settings_map(); },
         .done =
             [this, source = std::weak_ptr<ApiClient>(get_api())](SettingsMap map) {
                 m_values = std::move(map);
                 m_source = source;
                 m_loaded = true;
                 emit settings_reloaded();
             }});
}

void SettingsModel::set(const std::string& key, const std::string& value) {
    SettingsApi(*get_api()).set_setting(key, value);
    // If the write throws, neither the map nor the listeners are touched. A map from another
    // client is left alone, since adding one key would mix two servers' settings.
    if (read_from_current_client()) {
        m_values[key] = value;
    }
    // The flag works because on_settings_changed runs inside the emit when both are on the same
    // thread.
    m_announcing = true;
    emit app_events().settings_changed(QString::fromStdString(key));
    m_announcing = false;
}

void SettingsModel::on_settings_changed() {
    if (!m_announcing) {
        reload();
    }
}

}  // namespace vendello::app
