// app_config.json as the fuzz input, in a private XDG_DATA_HOME, read by everything that takes
// values out of it: the file itself, the network settings and their getters, the API address,
// the data directory, and a save of network settings over the file.

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "backend/config/network_config.h"
#include "backend/config/request_guard.h"
#include "backend/config/storage.h"
#include "backend/db/service_helpers.h"
#include "backend/wire/errors.h"
#include "fuzz_support.h"

namespace {

namespace fs = std::filesystem;
using namespace vendello::backend;
using nlohmann::json;
using vendello::fuzz::expect;

const std::array<std::string, 4> kNetworkKeys = {"network_mode", "server_host", "api_port",
                                                 "api_token"};

struct Sandbox {
    fs::path root;
    fs::path work;  // the current directory, so relative paths stay inside
};

const Sandbox& sandbox() {
    static const Sandbox box = [] {
        Sandbox b;
        b.root = vendello::fuzz::scratch_root();
        b.work = b.root / "work";
        setenv("XDG_DATA_HOME", (b.root / "xdg").c_str(), 1);
        setenv("HOME", (b.root / "home").c_str(), 1);
        return b;
    }();
    return box;
}

// Every input starts from the same empty installation.
void reset(const Sandbox& box) {
    std::error_code ec;
    for (const char* part : {"xdg", "home", "work"}) {
        fs::remove_all(box.root / part, ec);
    }
    fs::create_directories(user_app_dir());
    fs::create_directories(box.root / "home");
    fs::create_directories(box.work);
    if (chdir(box.work.c_str()) != 0) {
        vendello::fuzz::fail("cannot enter " + box.work.string());
    }
}

bool is_trimmed(const std::string& text) {
    return trim(text) == text;
}

bool inside(const fs::path& path, const fs::path& root) {
    const auto [root_end, path_it] =
        std::mismatch(root.begin(), root.end(), path.begin(), path.end());
    return root_end == root.end();
}

// The data directory is created and probed wherever the file points; only a path that lands
// inside the sandbox is followed (an embedded NUL ends the name the system sees).
std::optional<fs::path> custom_dir_inside(const json& config, const Sandbox& box) {
    const auto it = config.find("data_dir");
    if (it == config.end() || !it->is_string()) {
        return fs::path();
    }
    std::string text = trim(it->get<std::string>());
    if (text.empty()) {
        return fs::path();
    }
    const fs::path seen = expand_user(text.substr(0, text.find('\0')));
    if (!inside(fs::absolute(seen).lexically_normal(), box.root)) {
        return std::nullopt;
    }
    return expand_user(text);
}

void check_network(const NetworkConfig& net) {
    expect(net.network_mode == "standalone" || net.network_mode == "server" ||
               net.network_mode == "client",
           "unknown network mode " + net.network_mode);
    expect(net.api_port >= 1 && net.api_port <= 65535,
           "port out of range: " + std::to_string(net.api_port));
    expect(is_trimmed(net.server_host), "untrimmed host");
    expect(is_trimmed(net.api_token), "untrimmed token");
    for (const std::string& origin : net.cors_origins) {
        expect(canonical_origin(origin) == origin,
               "allowed origin not in its exact form: " + origin);
    }
}

void check_getters(const NetworkConfig& net) {
    expect(get_network_mode() == net.network_mode, "mode getter differs");
    expect(get_api_port() == net.api_port, "port getter differs");
    expect(get_api_token() == net.api_token, "token getter differs");
    expect(get_client_server_host() == net.server_host, "host getter differs");
    const int modes = int(is_client_mode()) + int(is_server_mode()) + int(is_standalone_mode());
    expect(modes == 1, "not exactly one network mode");
    expect(should_start_local_api() == !is_client_mode(), "a client starts its own API");
    expect(get_api_bind_host() == (is_server_mode() ? "0.0.0.0" : "127.0.0.1"), "bind host");
    expect(!network_mode_label().empty(), "empty mode label");

    const std::string port = std::to_string(net.api_port);
    expect(build_api_url("") == "http://127.0.0.1:" + port, "local API address");
    try {
        expect(get_client_api_url() == "http://" + net.server_host + ":" + port, "main PC address");
        expect(!net.server_host.empty(), "an address without a host");
    } catch (const RuleError& e) {
        expect(net.server_host.empty(), "a host refused");
        expect(std::string(e.what()) == "Не указан IP главного компьютера", e.what());
    }
}

void check_data_dir(const json& config, const Sandbox& box) {
    const auto custom = custom_dir_inside(config, box);
    if (!custom) {
        return;
    }
    const fs::path dir = data_dir();
    expect(fs::is_directory(dir), "data directory not created: " + dir.string());
    expect(dir == user_app_dir() || (!custom->empty() && dir == *custom),
           "data directory from nowhere: " + dir.string());
    expect(inside(fs::absolute(dir).lexically_normal(), box.root), "data directory outside");
}

// The input as network settings saved over the file: refused with one of the rule messages,
// or saved so that a later read gives the same values and other keys survive.
void check_save(const json& before, const json& updates) {
    NetworkConfig saved;
    try {
        saved = save_network_config(updates);
    } catch (const RuleError& e) {
        const std::string message = e.what();
        expect(message == "Некорректный режим работы" ||
                   message == "Порт должен быть от 1 до 65535" ||
                   message == "Порт должен быть целым числом",
               "unexpected refusal: " + message);
        return;
    }
    check_network(saved);
    const NetworkConfig read = load_network_config();
    expect(read.network_mode == saved.network_mode && read.server_host == saved.server_host &&
               read.api_port == saved.api_port && read.api_token == saved.api_token,
           "saved network settings read back differently");
    expect(saved.network_mode != "server" || !saved.api_token.empty(), "a server without a key");
    const json after = load_app_config();
    for (const auto& [key, value] : before.items()) {
        if (std::find(kNetworkKeys.begin(), kNetworkKeys.end(), key) == kNetworkKeys.end()) {
            expect(after.contains(key) && after[key] == value, "save dropped key " + key);
        }
    }
}

}  // namespace

// The sandbox is thrown away after every input, so the file's durability is not under test;
// skipping the flush to disk makes the run many times faster.
extern "C" int fsync(int) {
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Sandbox& box = sandbox();
    reset(box);
    vendello::fuzz::write_file(user_app_dir() / kAppConfigFileName, data, size);

    const json config = load_app_config();
    expect(config.is_object(), "the config is not an object");
    const NetworkConfig net = load_network_config();
    check_network(net);
    check_getters(net);
    check_data_dir(config, box);
    if (config.is_object() && !config.empty()) {
        check_save(config, config);
    }
    return 0;
}
