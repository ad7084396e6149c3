#pragma once

// The settings map as the desktop last read it, shared by every part of the window that shows
// a setting (theme, view modes, sidebar, set-up state). It follows the process-wide client: a
// new client (a workstation switched to its main PC) means a new read. Writes go through it and
// announce settings_changed; any settings_changed makes it read the map again.

#include <QObject>
#include <QString>

#include <map>
#include <memory>
#include <string>

namespace vendello::app {

class ApiClient;

class SettingsModel : public QObject {
    Q_OBJECT
public:
    static SettingsModel& instance();

    // The map of the process-wide client's server, read now if it has not been read from that
    // client yet (empty when the server cannot be reached).
    const std::map<std::string, std::string>& values();
    // One value, or `fallback` when the key is absent.
    std::string value(const std::string& key, const std::string& fallback = "");

    // Reads the map on the calling thread (start-up). False, with the map kept, on failure.
    bool load_now();
    // Reads the map off the UI thread; settings_reloaded follows a successful read.
    void reload();
    // Writes one setting through the API (throws what the client throws), keeps it in the map
    // and announces settings_changed(key).
    void set(const std::string& key, const std::string& value);

signals:
    void settings_reloaded();

private:
    SettingsModel();
    bool read_from_current_client() const;
    void on_settings_changed();

    std::map<std::string, std::string> m_values;
    // The client the map was read from; another current client means the map is not its.
    std::weak_ptr<ApiClient> m_source;
    bool m_loaded = false;
    // Set while this model announces its own write, which needs no read back.
    bool m_announcing = false;
};

inline SettingsModel& settings_model() {
    return SettingsModel::instance();
}

}  // namespace vendello::app
