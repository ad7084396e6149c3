#include "app/startup/pin_verifier.h"

#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>
#include <string>

#include "backend/config/storage.h"

namespace vendello::app {

namespace {

std::string read_verifier(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string text;
    std::getline(in, text);
    return text;
}

}  // namespace

std::filesystem::path pin_verifier_path() {
    return backend::app_config_path().parent_path() / "pin_check";
}

void save_pin_verifier(const QString& pin, const std::filesystem::path& path) {
    if (sodium_init() < 0) {
        throw std::runtime_error("libsodium не запускается");
    }
    const std::string secret = pin.toStdString();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, secret.data(), secret.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
        throw std::runtime_error("Не хватает памяти для проверки PIN");
    }
    std::filesystem::create_directories(path.parent_path());
    const std::string temporary = path.string() + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) {
        throw std::runtime_error("Не удалось записать " + temporary);
    }
    const std::string line = std::string(hash) + "\n";
    const bool written = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    ::fsync(fd);
    ::close(fd);
    if (!written) {
        throw std::runtime_error("Не удалось записать " + temporary);
    }
    std::filesystem::rename(temporary, path);
}

bool has_pin_verifier(const std::filesystem::path& path) {
    return read_verifier(path).rfind("$argon2", 0) == 0;
}

bool pin_matches_verifier(const QString& pin, const std::filesystem::path& path) {
    const std::string stored = read_verifier(path);
    if (stored.rfind("$argon2", 0) != 0 || sodium_init() < 0) {
        return false;
    }
    const std::string secret = pin.toStdString();
    return crypto_pwhash_str_verify(stored.c_str(), secret.data(), secret.size()) == 0;
}

}  // namespace vendello::app
