#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/db/service_core.h"
#include "backend/wire/catalog_records.h"

namespace vendello::backend {

// The app_auth_* keys (the PIN, the recovery code, the count of wrong attempts) belong to
// AuthService and its routes alone: the settings routes neither list nor write them, in any
// network mode.
bool is_auth_setting(std::string_view key);

// The key/value settings store. Values are text; each key's meaning belongs to its reader.
class SettingsService {
public:
    explicit SettingsService(ServiceCore& core);

    // Every key with its value, by key in character-code order; app_auth_* keys left out.
    std::vector<SettingOut> list_settings();
    // Throws ForbiddenError for an app_auth_* key.
    SettingOut set_setting(const std::string& key, const std::string& value);

    // For other domains inside their own operation (static: no SettingsService needed):
    // one key's value, nothing when it is not stored.
    static std::optional<std::string> get_setting_in(Operation& op, const std::string& key);
    // Inserts the key or replaces its value. Never commits.
    static void set_setting_in(Operation& op, const std::string& key, const std::string& value);
    // Removes the key when it is stored. Never commits.
    static void remove_setting_in(Operation& op, const std::string& key);

private:
    ServiceCore& m_core;
};

}  // namespace vendello::backend
