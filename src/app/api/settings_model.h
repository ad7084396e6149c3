#pragma once

// The settings map as the desktop last read it, shared by every part of the window that shows
// a setting (theme, view modes, sidebar, set-up state, equipment). It follows the process-wide
// client: a new client (a workstation switched to its main PC) means a new read. Reads and
// writes go through the call runner, so none waits on the UI thread. Writes announce
// settings_changed; any settings_changed from elsewhere makes it read the map again.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QWidget;

namespace vendello::app {

class ApiClient;

// What a write's caller hears back. Without an owner the answers go to whoever gave them.
struct SettingWrite {
    // The answers are dropped once it is gone.
    QObject* owner = nullptr;
    // Disabled until the answer is in.
    QList<QWidget*> busy{};
    std::function<void()> done{};
    // The error's text; without it a failed write is dropped quietly.
    std::function<void(const QString&)> failed{};
};

class SettingsModel : public QObject {
    Q_OBJECT
public:
    using Values = std::vector<std::pair<std::string, std::string>>;

    static SettingsModel& instance();

    // The map read from the process-wide client's server. Never waits: when it has not been
    // read from that client yet, a read is sent and the map is empty until settings_reloaded.
    const std::map<std::string, std::string>& values();
    // One value, or `fallback` when the key is absent.
    std::string value(const std::string& key, const std::string& fallback = "");
    // True once the map of the current client has been read.
    bool loaded() const;

    // Reads the map through the call runner; settings_reloaded follows a successful read, and
    // a failed one keeps the map (another server's map is dropped).
    void reload();
    // The same, handling events until the answer is in: start-up, before anything shows a
    // setting (the splash keeps painting meanwhile).
    void reload_and_wait();
    // Writes one setting, or several in their order, through the call runner; once the server
    // has them they are in the map, settings_changed(key) is announced for each and
    // `write.done` runs. A failed write is passed to `on.failed`; after a failed write of
    // several the map is read again, since the first of them may have been written.
    void write(const std::string& key, const std::string& value, SettingWrite on = {});
    void write(Values values, SettingWrite on = {});
    // The same for one setting, handling events until the answer is in, and throwing what the
    // client throws: for steps that may go on only after the write. Screens use write().
    void set(const std::string& key, const std::string& value);

signals:
    void settings_reloaded();

private:
    SettingsModel();
    bool read_from_current_client() const;
    void on_settings_changed();
    // The server `target` has them: into the map when it is the map's, and announced.
    void written(const Values& values, std::uint64_t target);

    std::map<std::string, std::string> m_values;
    // The client the map was read from (api_generation); another current client means the map
    // is not its.
    std::uint64_t m_source = 0;
    bool m_loaded = false;
    // Set while this model announces its own write, which needs no read back.
    bool m_announcing = false;
};

inline SettingsModel& settings_model() {
    return SettingsModel::instance();
}

}  // namespace vendello::app
