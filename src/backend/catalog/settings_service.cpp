#include "backend/catalog/settings_service.h"

namespace vendello::backend {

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

std::vector<SettingOut> SettingsService::list_settings() {
    Operation op(m_core, Operation::Kind::read);
    auto rows = op.db().query("SELECT key, value FROM settings ORDER BY key COLLATE BINARY");
    std::vector<SettingOut> out;
    while (rows.step()) {
        out.push_back({rows.text(0), rows.text(1)});
    }
    return out;
}

SettingOut SettingsService::set_setting(const std::string& key, const std::string& value) {
    Operation op(m_core);
    set_setting_in(op, key, value);
    op.commit();
    return {key, value};
}

}  // namespace vendello::backend
