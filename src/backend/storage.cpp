#include "backend/storage.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "backend/schema.h"
#include "backend/service_helpers.h"

namespace vendello::backend {

namespace fs = std::filesystem;

namespace {

std::atomic<std::uint64_t> g_app_config_saves{0};

// An unset variable and an empty one look the same to callers, so both lead to the default.
std::string env_text(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// HOME wins over the account's entry in the user database; the current directory is the last
// resort.
fs::path home_dir() {
    const std::string home = env_text("HOME");
    if (!home.empty()) {
        return home;
    }
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) {
        return entry->pw_dir;
    }
    return fs::current_path();
}

// Creates the directory; with `probe`, also proves that a file can be written in it.
bool make_usable_dir(const fs::path& dir, bool probe) {
    std::error_code ec;
    // The return value is no use here: it is false for a directory that already exists. Only the
    // error code and the check below tell success from failure.
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir, ec)) {
        return false;
    }
    if (!probe) {
        return true;
    }
    const fs::path test_file = dir / ".write_test";
    {
        std::ofstream out(test_file, std::ios::binary | std::ios::trunc);
        out << "ok";
        // Closed by hand because the two bytes may sit in the stream's buffer until now; a full
        // disk would show up only in the state tested next.
        out.close();
        if (!out) {
            fs::remove(test_file, ec);
            return false;
        }
    }
    return fs::remove(test_file, ec) && !ec;
}

// Reads errno on entry, so callers that clean up first must put the saved value back.
[[noreturn]] void throw_errno(const std::string& what, const fs::path& path) {
    throw fs::filesystem_error(what, path, std::error_code(errno, std::generic_category()));
}

}  // namespace

void replace_file(const fs::path& target, const std::string& text) {
    // The temporary file shares the target's directory because rename() cannot cross file systems.
    // For app_config.json the pattern is ".app_config.json.XXXXXX", and mkstemp() replaces the X's
    // with a unique ending, so two writers never share a file.
    std::string temp =
        (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = mkstemp(temp.data());
    if (fd < 0) {
        throw_errno("cannot create a temporary file", target.parent_path());
    }
    std::size_t written = 0;
    // write() may take only part of the text: if 4096 of 10000 bytes go through, the next turn
    // starts at 4096 and asks for 5904. Empty text skips the loop and yields an empty file.
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0) {
            // A signal arrived before anything was written, so the same part is tried again.
            if (errno == EINTR) {
                continue;
            }
            // close() and unlink() may overwrite errno, which still has to name the failed write.
            const int saved = errno;
            ::close(fd);
            ::unlink(temp.c_str());
            errno = saved;
            throw_errno("cannot write", temp);
        }
        written += static_cast<std::size_t>(n);
    }
    // The content must reach the disk before the rename; otherwise a crash could leave the
    // target's name on a file whose data was never stored.
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        const int saved = errno;
        ::unlink(temp.c_str());
        errno = saved;
        throw_errno("cannot write", temp);
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        const int saved = errno;
        ::unlink(temp.c_str());
        errno = saved;
        throw_errno("cannot replace", target);
    }
}

fs::path user_app_dir() {
#if defined(_WIN32)
    fs::path base = env_text("LOCALAPPDATA");
    if (base.empty()) {
        base = home_dir() / "AppData" / "Local";
    }
#elif defined(__APPLE__)
    const fs::path base = home_dir() / "Library" / "Application Support";
#else
    fs::path base = env_text("XDG_DATA_HOME");
    if (base.empty()) {
        base = home_dir() / ".local" / "share";
    }
#endif
    return base / "Vendello";
}

fs::path fallback_data_dir() {
    std::error_code ec;
    // This link exists on Linux; where it cannot be read, the current directory stands in for the
    // program's own.
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    const fs::path program_dir = ec ? fs::current_path() : program.parent_path();
    return program_dir / "data";
}

fs::path expand_user(const std::string& path) {
    if (path.empty() || path[0] != '~') {
        return path;
    }
    const std::size_t slash = path.find('/');
    // In "~user/shop" the slash is at 5, so the 4 characters after the tilde are the name; in
    // "~/shop" the name is empty and means the current user.
    const std::string user =
        path.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
    fs::path home;
    if (user.empty()) {
        home = home_dir();
    } else if (const passwd* entry = getpwnam(user.c_str()); entry && entry->pw_dir) {
        home = entry->pw_dir;
    } else {
        return path;  // an unknown user: left as written
    }
    if (slash == std::string::npos) {
        return home;
    }
    const std::string rest = path.substr(slash + 1);
    // Joining an empty rest would leave a trailing separator on the home path.
    return rest.empty() ? home : home / rest;
}

fs::path data_dir() {
    const nlohmann::json config = load_app_config();
    const auto custom = config.find("data_dir");
    // The type is checked first because get<std::string>() throws on a number or null; such a
    // value counts as no setting.
    if (custom != config.end() && custom->is_string()) {
        const std::string text = trim(custom->get<std::string>());
        if (!text.empty()) {
            const fs::path dir = expand_user(text);
            // A custom directory that fails the probe is passed over but stays in the config, so
            // it is tried again on the next call.
            if (make_usable_dir(dir, true)) {
                return dir;
            }
        }
    }
    const fs::path user_dir = user_app_dir();
    if (make_usable_dir(user_dir, true)) {
        return user_dir;
    }
    const fs::path fallback = fallback_data_dir();
    // The throwing form: no other place is left to try, so the failure goes to the caller.
    fs::create_directories(fallback);
    return fallback;
}

fs::path app_config_path() {
    const fs::path user_dir = user_app_dir();
    // No write probe: a directory that can be read but not written still provides its existing
    // config.
    if (make_usable_dir(user_dir, false)) {
        return user_dir / kAppConfigFileName;
    }
    const fs::path fallback = fallback_data_dir();
    std::error_code ec;
    fs::create_directories(fallback, ec);  // a save reports the failure, a load reads nothing
    return fallback / kAppConfigFileName;
}

nlohmann::json load_app_config() {
    std::ifstream in(app_config_path(), std::ios::binary);
    if (!in) {
        return nlohmann::json::object();
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        return nlohmann::json::object();
    }
    // The last argument turns exceptions off; malformed text gives a discarded value instead.
    nlohmann::json config = nlohmann::json::parse(text.str(), nullptr, false);
    // Valid JSON such as a list is turned down too, since callers look up keys in the result.
    if (config.is_discarded() || !config.is_object()) {
        return nlohmann::json::object();
    }
    return config;
}

void save_app_config(const nlohmann::json& config) {
    if (!config.is_object()) {
        throw std::invalid_argument("app_config.json holds a JSON object");
    }
    const fs::path path = app_config_path();
    // Repeats the creation with the throwing form, because app_config_path() ignores a failure for
    // the fallback.
    fs::create_directories(path.parent_path());
    // dump() throws on strings that are not valid UTF-8, and does so before replace_file() touches
    // the disk.
    replace_file(path, config.dump(2, ' ', false));
    // Counted only after the rename, so a reader that sees the new number finds the new content.
    g_app_config_saves.fetch_add(1);
}

std::uint64_t app_config_saves() {
    return g_app_config_saves.load();
}

fs::path set_data_dir(const std::string& path) {
    fs::path dir = fs::absolute(expand_user(trim(path))).lexically_normal();
    // The second test spares the root: "/" has no file name either, but nothing may be cut from
    // it.
    if (!dir.has_filename() && dir.has_relative_path()) {
        dir = dir.parent_path();  // "/shop/data/" is stored as "/shop/data"
    }
    // Comes before the save, so a path that cannot be created throws and leaves the config as it
    // was.
    fs::create_directories(dir);
    // The loaded object is changed and written back whole, which keeps its other settings.
    nlohmann::json config = load_app_config();
    config["data_dir"] = dir.string();
    save_app_config(config);
    return dir;
}

fs::path db_path() {
    return data_dir() / kDatabaseFileName;
}

Database connect(const std::optional<fs::path>& path) {
    const fs::path file = path ? *path : db_path();
    // A bare file name has no parent, and creating a directory with an empty path is an error.
    if (file.has_parent_path()) {
        fs::create_directories(file.parent_path());
    }
    return Database::open(file);
}

void init_db(Database& db) {
    // One transaction: a failed start leaves the file as it was, and of two start-ups that
    // prepare the same file at once the second reads the version the first wrote.
    Transaction transaction(db);
    prepare_schema(db);
    transaction.commit();
}

Database init_db() {
    Database db = connect();
    init_db(db);
    return db;
}

}  // namespace vendello::backend
