/*
 * Turns settings, data directory and database transfer calls into requests on the ApiClient. The
 * typed calls go through ask, which returns the answer as a backend record, while settings_map
 * takes the raw JSON and builds its map itself. Nothing is cached here.
 */
#include "app/api/settings_api.h"

#include "app/api/api_answer.h"
#include "app/api/request_parts.h"

namespace vendello::app {

namespace {

constexpr auto kDetail = ApiClient::ErrorStyle::detail;
constexpr auto kStatus = ApiClient::ErrorStyle::status;

}  // namespace

std::vector<backend::SettingOut> SettingsApi::settings() {
    return ask<std::vector<backend::SettingOut>>(m_client, "GET", "/api/settings", {}, std::nullopt,
                                                 kStatus);
}

// The value travels as a query parameter and the body stays nullopt. The key becomes part of the
// path, so it goes through path_segment first: a raw '/' or '?' in it would change the route.
backend::SettingOut SettingsApi::set_setting(const std::string& key, const std::string& value) {
    return ask<backend::SettingOut>(m_client, "PUT", "/api/settings/" + path_segment(key),
                                    {{"value", value}}, std::nullopt, kDetail);
}

backend::DataDirOut SettingsApi::data_dir() {
    return ask<backend::DataDirOut>(m_client, "GET", "/api/data-dir", {}, std::nullopt, kStatus);
}

backend::DataDirSetOut SettingsApi::set_data_dir(const std::string& path) {
    return ask<backend::DataDirSetOut>(m_client, "PUT", "/api/data-dir", {{"path", path}},
                                       std::nullopt, kDetail);
}

backend::ExportOut SettingsApi::export_database(const std::string& path) {
    return ask<backend::ExportOut>(m_client, "POST", "/api/data/export", {{"path", path}},
                                   std::nullopt, kDetail);
}

backend::ImportOut SettingsApi::import_database(const std::string& path) {
    return ask<backend::ImportOut>(m_client, "POST", "/api/data/import", {{"path", path}},
                                   std::nullopt, kDetail);
}

// Read leniently, key by key: a value that is null, absent or not text still maps.
std::map<std::string, std::string> SettingsApi::settings_map() {
    std::map<std::string, std::string> out;
    const Json rows = m_client.call("GET", "/api/settings", {}, std::nullopt, kStatus);
    if (!rows.is_array()) {
        return out;
    }
    for (const Json& row : rows) {
        // The order matters: the const operator[] may only be used on a key that exists. A row
        // that fails is skipped, so the others still reach the map.
        if (!row.is_object() || !row.contains("key") || !row["key"].is_string()) {
            continue;
        }
        const Json value = row.value("value", Json());
        // Other types are kept as their JSON text: true becomes "true" and 12.5 becomes "12.5".
        // When a key comes twice, the later row wins.
        out[row["key"].get<std::string>()] = value.is_null()     ? std::string()
                                             : value.is_string() ? value.get<std::string>()
                                                                 : value.dump();
    }
    return out;
}

}  // namespace vendello::app
