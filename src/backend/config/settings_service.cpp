#include "backend/config/settings_service.h"

#include "backend/wire/errors.h"

namespace vendello::backend {

bool is_auth_setting(std::string_view key) {
    return key.starts_with("app_auth_");
}

SettingsService::SettingsService(ServiceCore& core) : m_core(core) {}

std::optional<std::string> SettingsService::get_setting_in(Operation& op, const std::string& key) {
    return op.db().scalar_text("SELECT value FROM settings WHERE key = ?", key);
}

void SettingsService::set_setting_in(Operation& op, const std::string& key,
                                     const std::string& value) {
    op.db().run(
        "INSERT INTO settings (key, value) VALUES (?, ?) "
        "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
        key, value);
}

void SettingsService::remove_setting_in(Operation& op, const std::string& key) {
    op.db().run("DELETE FROM settings WHERE key = ?", key);
}

std::vector<SettingOut> SettingsService::list_settings() {
    Operation op(m_core, Operation::Kind::read);
    auto rows = op.db().query("SELECT key, value FROM settings ORDER BY key COLLATE BINARY");
    std::vector<SettingOut> out;
    while (rows.step()) {
        std::string key = rows.text(0);
        if (!is_auth_setting(key)) {
            out.push_back({std::move(key), rows.text(1)});
        }
    }
    return out;
}

SettingOut SettingsService::set_setting(const std::string& key, const std::string& value) {
    // Otherwise anyone who may write a setting could put a PIN of their own in place, or lift
    // the count of wrong attempts.
    if (is_auth_setting(key)) {
        throw ForbiddenError("Настройки PIN-кода меняются только через вход в приложение");
    }
    Operation op(m_core);
    set_setting_in(op, key, value);
    op.commit();
    return {key, value};
}

}  // namespace vendello::backend
