#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "backend/config/network_config.h"
#include "backend/config/storage.h"
#include "backend/test_support.h"
#include "backend/wire/errors.h"

namespace vendello::test {
namespace {

using nlohmann::json;

class NetworkConfigTest : public IsolatedTest {
protected:
    fs::path config_file() const { return app_dir() / "app_config.json"; }
    void write_config(const json& config) {
        fs::create_directories(app_dir());
        std::ofstream(config_file(), std::ios::binary) << config.dump();
    }
    std::string config_text() const {
        std::ifstream in(config_file(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Expects the save to be refused with `message` and the file to stay byte for byte.
    void expect_refused(const json& updates, const std::string& message) {
        const std::string before = config_text();
        try {
            backend::save_network_config(updates);
            ADD_FAILURE() << "accepted: " << updates.dump();
        } catch (const backend::RuleError& e) {
            EXPECT_EQ(e.what(), message) << updates.dump();
        }
        EXPECT_EQ(config_text(), before) << updates.dump();
    }
};

const std::regex kTokenShape("[A-Za-z0-9_-]{32}");

// Access checks keep what they read; every kind of change must still reach them at once.
TEST_F(NetworkConfigTest, WatchSeesEveryChangeOfTheFile) {
    backend::NetworkConfigWatch watch;
    EXPECT_EQ(watch.current().network_mode, "standalone");

    // Saves of this process, back to back and of the same size.
    backend::save_network_config({{"network_mode", "server"}, {"api_token", "aaaa"}});
    EXPECT_EQ(watch.current().network_mode, "server");
    EXPECT_EQ(watch.current().api_token, "aaaa");
    backend::save_network_config({{"api_token", "bbbb"}});
    EXPECT_EQ(watch.current().api_token, "bbbb");

    // Written by another program, and removed.
    write_config({{"network_mode", "client"}, {"server_host", "10.0.0.5"}});
    EXPECT_EQ(watch.current().network_mode, "client");
    EXPECT_EQ(watch.current().server_host, "10.0.0.5");
    fs::remove(config_file());
    EXPECT_EQ(watch.current().network_mode, "standalone");
}

TEST_F(NetworkConfigTest, MissingFileGivesDefaults) {
    const backend::NetworkConfig config = backend::load_network_config();
    EXPECT_EQ(config.network_mode, "standalone");
    EXPECT_EQ(config.server_host, "");
    EXPECT_EQ(config.api_port, 8765);
    EXPECT_EQ(config.api_token, "");
    EXPECT_TRUE(config.cors_origins.empty());
    EXPECT_TRUE(backend::is_standalone_mode());
    EXPECT_EQ(backend::get_api_bind_host(), "127.0.0.1");
    EXPECT_FALSE(fs::exists(config_file()));
}

TEST_F(NetworkConfigTest, ModeIsReadTrimmedAndLowerCased) {
    const std::vector<std::pair<json, std::string>> cases = {
        {"SERVER ", "server"},   {" Client", "client"}, {"standalone", "standalone"},
        {"cloud", "standalone"}, {"", "standalone"},    {42, "standalone"},
        {nullptr, "standalone"}};
    for (const auto& [stored, mode] : cases) {
        write_config({{"network_mode", stored}});
        EXPECT_EQ(backend::get_network_mode(), mode) << stored.dump();
    }
}

TEST_F(NetworkConfigTest, PortIsReadAsWholeNumberInRange) {
    const std::vector<std::pair<json, int>> cases = {
        {"abc", 8765},    {0, 8765},    {70000, 8765},  {-1, 8765},     {"", 8765},
        {nullptr, 8765},  {true, 8765}, {"80.5", 8765}, {8080.5, 8765}, {"8080", 8080},
        {" 9000 ", 9000}, {8080, 8080}, {65535, 65535}, {1, 1},         {8081.0, 8081}};
    for (const auto& [stored, port] : cases) {
        write_config({{"api_port", stored}});
        EXPECT_EQ(backend::get_api_port(), port) << stored.dump();
    }
}

TEST_F(NetworkConfigTest, HostAndTokenAreTrimmed) {
    write_config(
        {{"network_mode", "client"}, {"server_host", " 192.168.1.10 "}, {"api_token", "\tkey \n"}});
    EXPECT_EQ(backend::get_client_server_host(), "192.168.1.10");
    EXPECT_EQ(backend::get_api_token(), "key");
    EXPECT_EQ(backend::get_client_api_url(), "http://192.168.1.10:8765");
}

TEST_F(NetworkConfigTest, CorsOriginsKeepOnlyExactOrigins) {
    write_config({{"cors_origins",
                   {"https://shop.example", " HTTP://Board.Local:8080 ", "http://10.0.0.7:80",
                    "http://[::1]:3000", "https://shop.example", "shop.example",
                    "https://shop.example/", "https://shop.example/path", "ftp://shop.example",
                    "https://user@shop.example", "https://shop.example:0", "https://shop.example:",
                    "https://shop.example:65536", "https://", "null", "*", "", 42, nullptr}}});
    EXPECT_EQ(backend::load_network_config().cors_origins,
              (std::vector<std::string>{"https://shop.example", "http://board.local:8080",
                                        "http://10.0.0.7:80", "http://[::1]:3000"}));

    for (const json& not_a_list : {json("https://shop.example"), json::object(), json(1)}) {
        write_config({{"cors_origins", not_a_list}});
        EXPECT_TRUE(backend::load_network_config().cors_origins.empty()) << not_a_list.dump();
    }

    // Saving the network settings leaves the list as it is in the file.
    write_config({{"cors_origins", {"https://shop.example"}}});
    backend::save_network_config({{"network_mode", "server"}});
    EXPECT_EQ(json::parse(config_text())["cors_origins"], json({"https://shop.example"}));
    EXPECT_EQ(backend::load_network_config().cors_origins,
              std::vector<std::string>{"https://shop.example"});
}

TEST_F(NetworkConfigTest, CorsOriginsAreSavedAsOriginsOrRefused) {
    write_config({{"cors_origins", {"https://old.example"}}, {"data_dir", "/srv/shop"}});
    backend::save_network_config(
        {{"cors_origins",
          {" HTTPS://Shop.Example ", "", "https://shop.example", "http://10.0.0.7:8080"}}});
    EXPECT_EQ(json::parse(config_text())["cors_origins"],
              json({"https://shop.example", "http://10.0.0.7:8080"}));
    EXPECT_EQ(json::parse(config_text())["data_dir"], "/srv/shop");

    for (const json& bad : {json({"shop.example"}), json({"https://shop.example/path"}),
                            json("https://shop.example")}) {
        SCOPED_TRACE(bad.dump());
        const std::string before = config_text();
        EXPECT_THROW(backend::save_network_config({{"cors_origins", bad}}), backend::RuleError);
        EXPECT_EQ(config_text(), before);
    }
    backend::save_network_config({{"cors_origins", json::array()}});
    EXPECT_TRUE(backend::load_network_config().cors_origins.empty());
}

TEST_F(NetworkConfigTest, ModeDecidesWhatStartsLocally) {
    struct Case {
        std::string mode;
        bool local;
        std::string bind;
    };
    for (const Case& c : {Case{"standalone", true, "127.0.0.1"}, Case{"server", true, "0.0.0.0"},
                          Case{"client", false, "127.0.0.1"}}) {
        write_config({{"network_mode", c.mode}});
        EXPECT_EQ(backend::should_start_local_database(), c.local) << c.mode;
        EXPECT_EQ(backend::should_start_local_api(), c.local) << c.mode;
        EXPECT_EQ(backend::can_access_app_settings(), c.local) << c.mode;
        EXPECT_EQ(backend::get_api_bind_host(), c.bind) << c.mode;
        EXPECT_EQ(backend::is_client_mode(), c.mode == "client");
        EXPECT_EQ(backend::is_server_mode(), c.mode == "server");
        EXPECT_EQ(backend::is_standalone_mode(), c.mode == "standalone");
    }
}

TEST_F(NetworkConfigTest, ApiUrlsAreBuiltFromHostAndPort) {
    write_config({{"api_port", 9100}});
    EXPECT_EQ(backend::build_api_url(""), "http://127.0.0.1:9100");
    EXPECT_EQ(backend::build_api_url("  "), "http://127.0.0.1:9100");
    EXPECT_EQ(backend::build_api_url(" 10.0.0.2 ", 8000), "http://10.0.0.2:8000");
    try {
        backend::get_client_api_url();
        FAIL() << "a workstation without an address got a URL";
    } catch (const backend::RuleError& e) {
        EXPECT_STREQ(e.what(), "Не указан IP главного компьютера");
    }
}

TEST_F(NetworkConfigTest, ServerModeGetsAKeyOnceAndKeepsIt) {
    write_config({{"data_dir", ""}, {"theme", {{"name", "Тёмная"}}}});
    const backend::NetworkConfig saved = backend::save_network_config({{"network_mode", "server"}});
    EXPECT_EQ(saved.network_mode, "server");
    EXPECT_TRUE(std::regex_match(saved.api_token, kTokenShape)) << saved.api_token;
    EXPECT_EQ(backend::get_api_token(), saved.api_token);

    const backend::NetworkConfig again =
        backend::save_network_config({{"network_mode", " SERVER"}, {"server_host", " x "}});
    EXPECT_EQ(again.api_token, saved.api_token);
    EXPECT_EQ(again.server_host, "x");
    EXPECT_EQ(backend::ensure_server_api_token(), saved.api_token);

    // Every key of the file survives and the four network keys are all written.
    const json file = json::parse(config_text());
    EXPECT_EQ(file["theme"]["name"], "Тёмная");
    EXPECT_EQ(file["data_dir"], "");
    EXPECT_EQ(file["network_mode"], "server");
    EXPECT_EQ(file["server_host"], "x");
    EXPECT_EQ(file["api_port"], 8765);
    EXPECT_EQ(file["api_token"], saved.api_token);
    EXPECT_NE(config_text().find("\"Тёмная\""), std::string::npos);
    EXPECT_NE(config_text().find("\n  \"api_port\": 8765,"), std::string::npos);
}

TEST_F(NetworkConfigTest, ClearedKeyInServerModeIsReplacedByANewOne) {
    const std::string first = backend::save_network_config({{"network_mode", "server"}}).api_token;
    const std::string second = backend::save_network_config({{"api_token", "  "}}).api_token;
    EXPECT_TRUE(std::regex_match(second, kTokenShape));
    EXPECT_NE(second, first);
    // Outside server mode no key is invented.
    const backend::NetworkConfig standalone =
        backend::save_network_config({{"network_mode", ""}, {"api_token", ""}});
    EXPECT_EQ(standalone.network_mode, "standalone");
    EXPECT_EQ(standalone.api_token, "");
}

TEST_F(NetworkConfigTest, EnsureTokenGeneratesOnlyInServerModeWithoutKey) {
    write_config({{"network_mode", "standalone"}});
    EXPECT_EQ(backend::ensure_server_api_token(), "");
    EXPECT_EQ(json::parse(config_text()).count("api_token"), 0u);

    write_config({{"network_mode", "server"}, {"api_port", 9001}});
    const std::string key = backend::ensure_server_api_token();
    EXPECT_TRUE(std::regex_match(key, kTokenShape));
    EXPECT_EQ(backend::get_api_token(), key);
    EXPECT_EQ(backend::get_api_port(), 9001);
}

TEST_F(NetworkConfigTest, SavedValuesAreStoredAsGiven) {
    const backend::NetworkConfig saved =
        backend::save_network_config({{"network_mode", "client"},
                                      {"server_host", " 10.1.1.1 "},
                                      {"api_port", "8080"},
                                      {"api_token", " abc "}});
    EXPECT_EQ(saved.network_mode, "client");
    EXPECT_EQ(saved.api_port, 8080);
    const json file = json::parse(config_text());
    EXPECT_EQ(file["api_port"], 8080);
    EXPECT_TRUE(file["api_port"].is_number_integer());
    EXPECT_EQ(file["server_host"], "10.1.1.1");
    EXPECT_EQ(file["api_token"], "abc");
    // Keys absent from the update keep their values.
    backend::save_network_config({{"api_port", 9090}});
    EXPECT_EQ(backend::get_client_server_host(), "10.1.1.1");
    EXPECT_EQ(backend::get_network_mode(), "client");
    EXPECT_EQ(backend::get_api_port(), 9090);
}

TEST_F(NetworkConfigTest, BadModeOrPortIsRefusedWithoutWriting) {
    write_config({{"network_mode", "standalone"}, {"api_port", 8765}, {"other", 1}});
    expect_refused({{"network_mode", "cloud"}}, "Некорректный режим работы");
    expect_refused({{"network_mode", 1}}, "Некорректный режим работы");
    expect_refused({{"network_mode", "server"}, {"api_port", 0}}, "Порт должен быть от 1 до 65535");
    expect_refused({{"api_port", 70000}}, "Порт должен быть от 1 до 65535");
    expect_refused({{"api_port", -5}}, "Порт должен быть от 1 до 65535");
    expect_refused({{"api_port", "abc"}}, "Порт должен быть целым числом");
    expect_refused({{"api_port", ""}}, "Порт должен быть целым числом");
    expect_refused({{"api_port", 80.5}}, "Порт должен быть целым числом");
    EXPECT_EQ(backend::get_network_mode(), "standalone");
}

TEST_F(NetworkConfigTest, GeneratedKeysAreUrlSafeAndDiffer) {
    const std::string a = backend::generate_api_token();
    const std::string b = backend::generate_api_token();
    EXPECT_TRUE(std::regex_match(a, kTokenShape)) << a;
    EXPECT_TRUE(std::regex_match(b, kTokenShape)) << b;
    EXPECT_NE(a, b);
}

TEST_F(NetworkConfigTest, TokenComparison) {
    const std::string key = "AbCdEfGhIjKlMnOpQrStUvWxYz012-_9";
    struct Case {
        std::string presented;
        bool matches;
    };
    const std::vector<Case> cases = {
        {key, true},
        {"abcdefghijklmnopqrstuvwxyz012-_9", false},  // wrong case
        {"", false},
        {key + "0", false},
        {key.substr(0, 31), false},
        {"AbCdEfGhIjKlMnOpQrStUvWxYz012-_\xd0", false},  // same length, a non-ASCII byte
        {"Ж" + key.substr(2), false},
        {"AbCdEfGhIjKlMnOpQrStUvWxYz012-_8", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(backend::token_matches(c.presented, key), c.matches) << c.presented;
    }
    EXPECT_FALSE(backend::token_matches("", ""));
    // A key outside ASCII never matches, not even itself.
    EXPECT_FALSE(backend::token_matches("ключ-доступа", "ключ-доступа"));
}

TEST_F(NetworkConfigTest, OpenAndAdministrativePaths) {
    struct Case {
        std::string method;
        std::string path;
        bool admin;
    };
    const std::vector<Case> cases = {
        {"PUT", "/api/settings/dark_theme", true},
        {"PUT", "/api/settings/", true},
        {"GET", "/api/settings/dark_theme", false},
        {"GET", "/api/settings", false},
        {"PUT", "/api/settings", false},
        {"POST", "/api/data/export", true},
        {"GET", "/api/data/export", true},
        {"PUT", "/api/data/import", true},
        {"GET", "/api/data-dir", true},
        {"PUT", "/api/data-dir", true},
        {"put", "/api/data-dir", true},
        {"DELETE", "/api/data-dir", false},
        {"PATCH", "/api/data/export", false},
        {"GET", "/api/data/export/x", false},
        {"GET", "/api/products", false},
        {"POST", "/api/auth/pin", true},
        {"POST", "/api/auth/recovery-code", true},
        {"POST", "/api/auth/unlock", false},
        {"GET", "/api/auth/status", false},
        {"GET", "/api/auth/pin", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(backend::is_admin_api_path(c.method, c.path), c.admin)
            << c.method << " " << c.path;
    }

    for (const std::string path :
         {"/api/health", "/api/network/info", "/api/openapi.json", "/api/docs", "/openapi.json",
          "/redoc", "/docs", "/docs/", "/docs/oauth2-redirect"}) {
        EXPECT_TRUE(backend::is_open_api_path(path)) << path;
    }
    for (const std::string path : {"/api/products", "/api/health/", "/documents", "/api/docs/x",
                                   "/api/openapi.json/", "/api/network", ""}) {
        EXPECT_FALSE(backend::is_open_api_path(path)) << path;
    }
}

TEST_F(NetworkConfigTest, LocalHosts) {
    for (const std::string host :
         {"127.0.0.1", "::1", "localhost", " LocalHost ", "::ffff:127.0.0.1"}) {
        EXPECT_TRUE(backend::is_local_admin_request(host)) << host;
    }
    for (const std::string host :
         {"", "192.168.1.5", "127.0.0.2", "::ffff:192.168.1.5", "localhost.example", "0.0.0.0"}) {
        EXPECT_FALSE(backend::is_local_admin_request(host)) << host;
    }
}

TEST_F(NetworkConfigTest, ModeLabels) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"standalone", "Один компьютер"},
        {"server", "Главный ПК (сервер)"},
        {"client", "Рабочее место (клиент)"},
        {"cloud", "cloud"},
        {"", ""}};
    for (const auto& [mode, label] : cases) {
        EXPECT_EQ(backend::network_mode_label(mode), label) << mode;
    }
    write_config({{"network_mode", "client"}});
    EXPECT_EQ(backend::network_mode_label(), "Рабочее место (клиент)");
}

TEST_F(NetworkConfigTest, LocalAddressesAreSortedUniqueNonLoopbackIpv4) {
    const std::vector<std::string> addresses = backend::local_ipv4_addresses();
    const std::regex ipv4(R"((\d{1,3})\.(\d{1,3})\.(\d{1,3})\.(\d{1,3}))");
    for (const std::string& address : addresses) {
        EXPECT_TRUE(std::regex_match(address, ipv4)) << address;
        EXPECT_NE(address.rfind("127.", 0), 0u) << address;
    }
    EXPECT_TRUE(std::is_sorted(addresses.begin(), addresses.end()));
    EXPECT_EQ(std::adjacent_find(addresses.begin(), addresses.end()), addresses.end());
}

}  // namespace
}  // namespace vendello::test
