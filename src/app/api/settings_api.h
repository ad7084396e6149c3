#pragma once

// Settings, the data directory, export and import. Each call sends exactly its request and returns
// the record the server answers with.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/api/api_client.h"
#include "backend/wire/catalog_records.h"
#include "backend/wire/data_transfer_records.h"

namespace vendello::app {

class SettingsApi {
public:
    explicit SettingsApi(ApiClient& client) : m_client(client) {}

    std::vector<backend::SettingOut> settings();
    backend::SettingOut set_setting(const std::string& key, const std::string& value);
    backend::DataDirOut data_dir();
    backend::DataDirSetOut set_data_dir(const std::string& path);
    backend::ExportOut export_database(const std::string& path);
    backend::ImportOut import_database(const std::string& path);
    // Every setting as text; a missing value becomes "".
    std::map<std::string, std::string> settings_map();

private:
    ApiClient& m_client;
};

}  // namespace vendello::app
