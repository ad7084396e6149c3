#include "backend/config/network_config.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sodium.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>
#include <mutex>
#include <stdexcept>

#include "backend/config/request_guard.h"
#include "backend/config/storage.h"
#include "backend/db/secret_hash.h"
#include "backend/db/service_helpers.h"
#include "backend/db/text_fold.h"
#include "backend/wire/errors.h"

namespace vendello::backend {

namespace {

constexpr std::array<std::string_view, 3> kModes = {"standalone", "server", "client"};

bool is_mode(const std::string& mode) {
    return std::find(kModes.begin(), kModes.end(), mode) != kModes.end();
}

// A text value of the file, trimmed; anything that is not text reads as empty.
std::string text_value(const nlohmann::json& config, const char* key) {
    const auto it = config.find(key);
    if (it == config.end() || !it->is_string()) {
        return {};
    }
    return trim(it->get<std::string>());
}

// A whole number from a JSON number or from numeric text ("8080", " 8080 ", "+8080").
std::optional<long long> whole_number(const nlohmann::json& value) {
    if (value.is_number_integer()) {
        return value.get<long long>();
    }
    if (value.is_number_float()) {
        const double number = value.get<double>();
        if (std::isfinite(number) && number == std::trunc(number) && std::fabs(number) < 1e15) {
            return static_cast<long long>(number);
        }
        return std::nullopt;
    }
    if (!value.is_string()) {
        return std::nullopt;
    }
    std::string text = trim(value.get<std::string>());
    if (!text.empty() && text[0] == '+') {
        text.erase(0, 1);
    }
    long long number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return number;
}

bool valid_port(long long port) {
    return port >= 1 && port <= 65535;
}

NetworkConfig read_network_config(const nlohmann::json& config) {
    NetworkConfig result;
    const std::string mode = ascii_lower(text_value(config, "network_mode"));
    result.network_mode = is_mode(mode) ? mode : "standalone";
    result.server_host = text_value(config, "server_host");
    if (const auto it = config.find("api_port"); it != config.end()) {
        const auto port = whole_number(*it);
        result.api_port = port && valid_port(*port) ? static_cast<int>(*port) : DEFAULT_API_PORT;
    }
    result.api_token = text_value(config, "api_token");
    if (const auto it = config.find("cors_origins"); it != config.end() && it->is_array()) {
        for (const auto& entry : *it) {
            if (!entry.is_string()) {
                continue;
            }
            auto origin = canonical_origin(trim(entry.get<std::string>()));
            if (origin && std::find(result.cors_origins.begin(), result.cors_origins.end(),
                                    *origin) == result.cors_origins.end()) {
                result.cors_origins.push_back(std::move(*origin));
            }
        }
    }
    return result;
}

// Each entry must be a web origin; a mistyped one is refused rather than dropped, so that what
// the list shows is what the server allows.
std::vector<std::string> origins_to_save(const nlohmann::json& entries) {
    if (!entries.is_array()) {
        throw RuleError("Список сайтов должен быть списком");
    }
    std::vector<std::string> out;
    for (const auto& entry : entries) {
        const std::string text = entry.is_string() ? trim(entry.get<std::string>()) : "";
        if (text.empty()) {
            continue;
        }
        auto origin = canonical_origin(text);
        if (!origin) {
            throw RuleError("Некорректный адрес сайта: " + text +
                            ". Нужен вид https://example.ru или http://192.168.1.5:8080");
        }
        if (std::find(out.begin(), out.end(), *origin) == out.end()) {
            out.push_back(std::move(*origin));
        }
    }
    return out;
}

std::string ipv4_text(const in_addr& address) {
    char buffer[INET_ADDRSTRLEN] = {};
    if (!inet_ntop(AF_INET, &address, buffer, sizeof buffer)) {
        return {};
    }
    return buffer;
}

bool is_listed_address(const std::string& address) {
    return !address.empty() && address.rfind("127.", 0) != 0 && address != "0.0.0.0";
}

void add_host_name_addresses(std::vector<std::string>& out) {
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0) {
        return;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(name, nullptr, &hints, &found) != 0) {
        return;
    }
    for (const addrinfo* it = found; it; it = it->ai_next) {
        if (it->ai_family == AF_INET && it->ai_addr) {
            const auto* address = reinterpret_cast<const sockaddr_in*>(it->ai_addr);
            out.push_back(ipv4_text(address->sin_addr));
        }
    }
    freeaddrinfo(found);
}

// Connecting a UDP socket sends nothing; it only makes the system pick the interface that
// would carry traffic outwards, whose address is then the socket's own.
void add_outgoing_interface_address(std::vector<std::string>& out) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) {
        return;
    }
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(80);
    inet_pton(AF_INET, "8.8.8.8", &remote.sin_addr);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&remote), sizeof remote) == 0) {
        sockaddr_in local{};
        socklen_t size = sizeof local;
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &size) == 0) {
            out.push_back(ipv4_text(local.sin_addr));
        }
    }
    ::close(fd);
}

}  // namespace

NetworkConfig load_network_config() {
    return read_network_config(load_app_config());
}

NetworkConfigWatch::FileStamp NetworkConfigWatch::stamp_of(const std::filesystem::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) {
        return {};
    }
    return {true,
            static_cast<std::uint64_t>(st.st_dev),
            static_cast<std::uint64_t>(st.st_ino),
            static_cast<std::int64_t>(st.st_size),
            static_cast<std::int64_t>(st.st_mtim.tv_sec),
            static_cast<std::int64_t>(st.st_mtim.tv_nsec),
            static_cast<std::int64_t>(st.st_ctim.tv_sec),
            static_cast<std::int64_t>(st.st_ctim.tv_nsec)};
}

NetworkConfig NetworkConfigWatch::current() {
    std::lock_guard lock(m_mutex);
    if (m_file.empty()) {
        m_file = app_config_path();
    }
    // Taken before the file is read: a save in between is caught on the next call.
    const std::uint64_t saves = app_config_saves();
    const FileStamp stamp = stamp_of(m_file);
    if (!m_config || saves != m_saves || stamp != m_stamp) {
        m_config = load_network_config();
        m_saves = saves;
        m_stamp = stamp;
    }
    return *m_config;
}

NetworkConfig save_network_config(const nlohmann::json& updates) {
    if (!updates.is_object()) {
        throw std::invalid_argument("network settings are a JSON object");
    }
    nlohmann::json config = load_app_config();
    NetworkConfig result = read_network_config(config);

    if (const auto it = updates.find("network_mode"); it != updates.end()) {
        if (!it->is_string() && !it->is_null()) {
            throw RuleError("Некорректный режим работы");
        }
        std::string mode = it->is_string() ? ascii_lower(trim(it->get<std::string>())) : "";
        if (mode.empty()) {
            mode = "standalone";
        }
        if (!is_mode(mode)) {
            throw RuleError("Некорректный режим работы");
        }
        result.network_mode = mode;
    }
    if (const auto it = updates.find("server_host"); it != updates.end()) {
        result.server_host = it->is_string() ? trim(it->get<std::string>()) : std::string();
    }
    if (const auto it = updates.find("api_port"); it != updates.end()) {
        const auto port = whole_number(*it);
        if (!port) {
            throw RuleError("Порт должен быть целым числом");
        }
        if (!valid_port(*port)) {
            throw RuleError("Порт должен быть от 1 до 65535");
        }
        result.api_port = static_cast<int>(*port);
    }
    if (const auto it = updates.find("api_token"); it != updates.end()) {
        result.api_token = it->is_string() ? trim(it->get<std::string>()) : std::string();
    }
    if (const auto it = updates.find("cors_origins"); it != updates.end()) {
        result.cors_origins = origins_to_save(*it);
    }
    if (result.network_mode == "server" && result.api_token.empty()) {
        result.api_token = generate_api_token();
    }

    config["network_mode"] = result.network_mode;
    config["server_host"] = result.server_host;
    config["api_port"] = result.api_port;
    config["api_token"] = result.api_token;
    if (updates.contains("cors_origins")) {
        config["cors_origins"] = result.cors_origins;
    }
    save_app_config(config);
    return result;
}

std::string get_network_mode() {
    return load_network_config().network_mode;
}

bool is_client_mode() {
    return get_network_mode() == "client";
}

bool is_server_mode() {
    return get_network_mode() == "server";
}

bool is_standalone_mode() {
    return get_network_mode() == "standalone";
}

bool can_access_app_settings() {
    return !is_client_mode();
}

bool should_start_local_database() {
    return !is_client_mode();
}

bool should_start_local_api() {
    return !is_client_mode();
}

int get_api_port() {
    return load_network_config().api_port;
}

std::string get_api_token() {
    return load_network_config().api_token;
}

std::string get_client_server_host() {
    return load_network_config().server_host;
}

std::string get_api_bind_host() {
    return is_server_mode() ? "0.0.0.0" : "127.0.0.1";
}

std::string build_api_url(const std::string& host, int port) {
    std::string address = trim(host);
    if (address.empty()) {
        address = "127.0.0.1";
    }
    const int actual_port = port == 0 ? get_api_port() : port;
    return "http://" + address + ":" + std::to_string(actual_port);
}

std::string get_client_api_url() {
    const std::string host = get_client_server_host();
    if (host.empty()) {
        throw RuleError("Не указан IP главного компьютера");
    }
    return build_api_url(host);
}

std::string ensure_server_api_token() {
    const NetworkConfig config = load_network_config();
    if (config.network_mode == "server" && config.api_token.empty()) {
        return save_network_config(nlohmann::json::object({{"network_mode", "server"}})).api_token;
    }
    return config.api_token;
}

std::string generate_api_token() {
    ensure_sodium();
    constexpr std::size_t kBytes = 24;
    constexpr int kVariant = sodium_base64_VARIANT_URLSAFE_NO_PADDING;
    unsigned char random[kBytes];
    randombytes_buf(random, kBytes);
    char text[sodium_base64_ENCODED_LEN(kBytes, kVariant)];
    sodium_bin2base64(text, sizeof text, random, kBytes, kVariant);
    sodium_memzero(random, kBytes);
    return text;
}

bool token_matches(const std::string& presented, const std::string& expected) {
    ensure_sodium();
    // No key is not a key: nothing matches an empty one.
    if (expected.empty() || presented.size() != expected.size()) {
        return false;
    }
    // Looked at in full whatever it holds, so the time taken tells nothing about the content.
    unsigned char high_bits = 0;
    for (const char c : presented) {
        high_bits |= static_cast<unsigned char>(c) & 0x80U;
    }
    const bool same = sodium_memcmp(presented.data(), expected.data(), expected.size()) == 0;
    return same && high_bits == 0;
}

bool is_open_api_path(const std::string& path) {
    return path == "/api/health" || path == "/api/network/info" || path == "/api/openapi.json" ||
           path == "/api/docs" || path == "/openapi.json" || path == "/redoc" || path == "/docs" ||
           path.rfind("/docs/", 0) == 0;
}

bool is_admin_api_path(const std::string& method, const std::string& path) {
    std::string verb = method;
    std::transform(verb.begin(), verb.end(), verb.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (verb == "PUT" && path.rfind("/api/settings/", 0) == 0) {
        return true;
    }
    // Choosing the PIN and its recovery code is a settings write like the others; entering
    // the PIN is not.
    if (verb == "POST" && (path == "/api/auth/pin" || path == "/api/auth/recovery-code")) {
        return true;
    }
    const bool data_path =
        path == "/api/data/export" || path == "/api/data/import" || path == "/api/data-dir";
    return data_path && (verb == "GET" || verb == "POST" || verb == "PUT");
}

bool is_local_admin_request(const std::string& host) {
    const std::string address = ascii_lower(trim(host));
    // A dual-stack server reports an IPv4 peer in its IPv4-mapped IPv6 form.
    return address == "::1" || address == "127.0.0.1" || address == "localhost" ||
           address == "::ffff:127.0.0.1";
}

std::vector<std::string> local_ipv4_addresses() {
    std::vector<std::string> found;
    add_host_name_addresses(found);
    add_outgoing_interface_address(found);
    std::vector<std::string> addresses;
    std::copy_if(found.begin(), found.end(), std::back_inserter(addresses), is_listed_address);
    std::sort(addresses.begin(), addresses.end());
    addresses.erase(std::unique(addresses.begin(), addresses.end()), addresses.end());
    return addresses;
}

std::string network_mode_label(const std::string& mode) {
    if (mode == "standalone") {
        return "Один компьютер";
    }
    if (mode == "server") {
        return "Главный ПК (сервер)";
    }
    if (mode == "client") {
        return "Рабочее место (клиент)";
    }
    return mode;
}

std::string network_mode_label() {
    return network_mode_label(get_network_mode());
}

}  // namespace vendello::backend
