#pragma once

#include <optional>
#include <string>
#include <vector>

#include "backend/wire/catalog_records.h"
#include "backend/db/service_core.h"

namespace vendello::backend {

// The key/value settings store. Values are text; each key's meaning belongs to its reader.
class SettingsService {
public:
    explicit SettingsService(ServiceCore& core);

    // Every key with its value, by key in character-code order.
    std::vector<SettingOut> list_settings();
    SettingOut set_setting(const std::string& key, const std::string& value);

    // For other domains inside their own operation (static: no SettingsService needed):
    // one key's value, nothing when it is not stored.
    static std::optional<std::string> get_setting_in(Operation& op, const std::string& key);
    // Inserts the key or replaces its value. Never commits.
    static void set_setting_in(Operation& op, const std::string& key, const std::string& value);

private:
    ServiceCore& m_core;
};

}  // namespace vendello::backend
