#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace vendello::backend {

inline constexpr int DEFAULT_API_PORT = 8765;
inline constexpr const char* API_TOKEN_HEADER = "X-Vendello-Token";

// The network keys of app_config.json, read by their rules.
struct NetworkConfig {
    std::string network_mode = "standalone";
    std::string server_host;
    int api_port = DEFAULT_API_PORT;
    std::string api_token;
    // Web origins allowed to call the API from a browser, each "scheme://host[:port]" in lower
    // case; entries that are not such an origin are left out.
    std::vector<std::string> cors_origins;
};

NetworkConfig load_network_config();

// The network settings for checks made on every request. The settings file is read again
// only when it may have changed: saved by this process, or another file, size or time on
// disk (an edit by hand or by another program).
class NetworkConfigWatch {
public:
    NetworkConfig current();

private:
    struct FileStamp {
        bool exists = false;
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::int64_t size = 0;
        std::int64_t modified_s = 0;
        std::int64_t modified_ns = 0;
        std::int64_t changed_s = 0;
        std::int64_t changed_ns = 0;
        bool operator==(const FileStamp&) const = default;
    };
    static FileStamp stamp_of(const std::filesystem::path& file);

    std::mutex m_mutex;
    std::filesystem::path m_file;
    std::optional<NetworkConfig> m_config;
    FileStamp m_stamp;
    std::uint64_t m_saves = 0;
};
// Applies the keys present in `updates` (network_mode, server_host, api_port, api_token,
// cors_origins: a list of web origins) and saves; throws RuleError("Некорректный режим работы" /
// "Порт должен быть от 1 до 65535" / "Некорректный адрес сайта: …") or a conversion error
// without writing anything.
NetworkConfig save_network_config(const nlohmann::json& updates);

std::string get_network_mode();
bool is_client_mode();
bool is_server_mode();
bool is_standalone_mode();
bool can_access_app_settings();
bool should_start_local_database();
bool should_start_local_api();
int get_api_port();
std::string get_api_token();
std::string get_client_server_host();
std::string get_api_bind_host();
// "http://{host}:{port}"; an empty host becomes 127.0.0.1; port 0 means the configured one.
std::string build_api_url(const std::string& host, int port = 0);
// The main PC's URL; throws RuleError("Не указан IP главного компьютера") without a host.
std::string get_client_api_url();
std::string ensure_server_api_token();
// 24 random bytes as URL-safe Base64 without padding: 32 characters.
std::string generate_api_token();
bool is_admin_api_path(const std::string& method, const std::string& path);
bool is_local_admin_request(const std::string& host);
bool is_open_api_path(const std::string& path);
std::vector<std::string> local_ipv4_addresses();
std::string network_mode_label(const std::string& mode);
std::string network_mode_label();

// Compares a presented key with the stored one in constant time; a key with bytes outside
// ASCII never matches.
bool token_matches(const std::string& presented, const std::string& expected);

}  // namespace vendello::backend
