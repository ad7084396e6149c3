#include "app/api/settings_model.h"

#include <exception>

#include "app/api/api_client.h"
#include "app/api/app_events.h"
#include "app/api/call_runner.h"
#include "app/api/settings_api.h"

namespace vendello::app {

namespace {

using SettingsMap = std::map<std::string, std::string>;

const QString kReload = QStringLiteral("reload");

// One write call per set of keys: a newer write of the same keys takes the older one's place.
QString write_key(const SettingsModel::Values& values) {
    QString key = QStringLiteral("set");
    for (const auto& [name, value] : values) {
        key += QLatin1Char(' ') + QString::fromStdString(name);
    }
    return key;
}

}  // namespace

SettingsModel& SettingsModel::instance() {
    static SettingsModel model;
    return model;
}

SettingsModel::SettingsModel() {
    connect(&app_events(), &AppEvents::settings_changed, this, &SettingsModel::on_settings_changed);
}

bool SettingsModel::read_from_current_client() const {
    return m_loaded && m_source == api_generation();
}

bool SettingsModel::loaded() const {
    return read_from_current_client();
}

const SettingsMap& SettingsModel::values() {
    if (!read_from_current_client()) {
        if (!call_runner().busy(this, kReload)) {
            reload();
        }
        if (!read_from_current_client()) {
            // Another server's map is no answer for this one.
            static const SettingsMap kNone;
            return kNone;
        }
    }
    return m_values;
}

std::string SettingsModel::value(const std::string& key, const std::string& fallback) {
    const SettingsMap& map = values();
    const auto it = map.find(key);
    return it == map.end() ? fallback : it->second;
}

void SettingsModel::reload() {
    const std::uint64_t source = api_generation();
    call_runner().run<SettingsMap>(
        this, kReload,
        {.work = [](ApiClient& api) { return SettingsApi(api).settings_map(); },
         .done =
             [this, source](SettingsMap map) {
                 m_values = std::move(map);
                 m_source = source;
                 m_loaded = true;
                 emit settings_reloaded();
             },
         .failed =
             [this, source](const QString&) {
                 // A failed read keeps the map of the same server, and drops another's.
                 if (m_source != source) {
                     m_values.clear();
                     m_loaded = false;
                 }
             }});
}

void SettingsModel::reload_and_wait() {
    reload();
    call_runner().wait_for(this, kReload);
}

namespace {

void write_values(ApiClient& api, const SettingsModel::Values& values) {
    SettingsApi settings(api);
    for (const auto& [name, value] : values) {
        settings.set_setting(name, value);
    }
}

}  // namespace

void SettingsModel::written(const Values& values, std::uint64_t target) {
    // Written to the server the map was read from: the map has them too.
    if (read_from_current_client() && m_source == target) {
        for (const auto& [name, value] : values) {
            m_values[name] = value;
        }
    }
    m_announcing = true;
    for (const auto& [name, value] : values) {
        emit app_events().settings_changed(QString::fromStdString(name));
    }
    m_announcing = false;
}

void SettingsModel::write(const std::string& key, const std::string& value, SettingWrite on) {
    write(Values{{key, value}}, std::move(on));
}

void SettingsModel::write(Values values, SettingWrite on) {
    if (values.empty()) {
        return;
    }
    const std::uint64_t target = api_generation();
    const QPointer<QObject> owner = on.owner;
    const bool owned = on.owner != nullptr;
    const auto caller_there = [owner, owned] { return !owned || owner; };
    const QString key = write_key(values);
    call_runner().run<bool>(
        this, key,
        {.work =
             [values](ApiClient& api) {
                 write_values(api, values);
                 return true;
             },
         .done =
             [this, values, target, caller_there, done = std::move(on.done)](bool) {
                 written(values, target);
                 if (done && caller_there()) {
                     done();
                 }
             },
         .failed =
             [this, several = values.size() > 1, caller_there,
              failed = std::move(on.failed)](const QString& error) {
                 // The first of several may be on the server already.
                 if (several) {
                     reload();
                 }
                 if (failed && caller_there()) {
                     failed(error);
                 }
             },
         .busy = on.busy});
}

void SettingsModel::set(const std::string& key, const std::string& value) {
    const Values values{{key, value}};
    const std::uint64_t target = api_generation();
    const QString call = QStringLiteral("set and wait ") + QString::fromStdString(key);
    // The client's own exception, to be thrown here as it was there.
    std::exception_ptr error;
    bool answered = false;
    call_runner().run<std::exception_ptr>(this, call,
                                          {.work = [values](ApiClient& api) -> std::exception_ptr {
                                               try {
                                                   write_values(api, values);
                                               } catch (...) {
                                                   return std::current_exception();
                                               }
                                               return nullptr;
                                           },
                                           .done =
                                               [&error, &answered](std::exception_ptr thrown) {
                                                   error = std::move(thrown);
                                                   answered = true;
                                               }});
    call_runner().wait_for(this, call);
    if (error) {
        std::rethrow_exception(error);
    }
    if (answered) {
        written(values, target);
    }
}

void SettingsModel::on_settings_changed() {
    if (!m_announcing) {
        reload();
    }
}

}  // namespace vendello::app
