#include "app/startup/pin_lock.h"

#include <sodium.h>

#include <filesystem>
#include <vector>

#include "app/api/api_client.h"
#include "app/api/settings_api.h"
#include "app/api/settings_model.h"
#include "backend/config/network_config.h"
#include "backend/config/storage.h"
#include "backend/data/database_file.h"

namespace vendello::app {

namespace {

QString to_hex(const unsigned char* bytes, std::size_t size) {
    std::vector<char> hex(size * 2 + 1);
    sodium_bin2hex(hex.data(), hex.size(), bytes, size);
    return QString::fromLatin1(hex.data());
}

std::string trimmed(const std::string& text) {
    return QString::fromStdString(text).trimmed().toStdString();
}

std::string value_of(const std::map<std::string, std::string>& settings, const char* key) {
    const auto it = settings.find(key);
    return it == settings.end() ? std::string() : trimmed(it->second);
}

// Only an installation that keeps the database may fall back to its file: a workstation has
// none, and a file made there would hold a PIN that the main PC never sees.
bool owns_database() {
    try {
        return backend::should_start_local_database();
    } catch (const std::exception&) {
        return false;
    }
}

// The local database's settings; empty on a workstation, when there is no database file or
// when it cannot be read.
std::map<std::string, std::string> read_local_settings() {
    std::map<std::string, std::string> out;
    if (!owns_database()) {
        return out;
    }
    try {
        const auto path = backend::db_path();
        if (!std::filesystem::exists(path)) {
            return out;
        }
        backend::Database db = backend::connect(path);
        auto st = db.query("SELECT key, value FROM settings");
        while (st.step()) {
            out[st.text(0)] = st.is_null(1) ? std::string() : st.text(1);
        }
    } catch (const std::exception&) {
        out.clear();
    }
    return out;
}

void write_local_setting(const std::string& key, const std::string& value) {
    backend::Database db = backend::init_db();
    db.run("INSERT OR REPLACE INTO settings(key, value) VALUES (?, ?)", key, value);
}

struct StoredPin {
    std::string hash;
    std::string salt;
};

// Read fresh from the server on every check: a cached map could hold a PIN replaced since.
StoredPin stored_pin() {
    std::map<std::string, std::string> settings;
    try {
        settings = SettingsApi(*get_api()).settings_map();
    } catch (const std::exception&) {
    }
    StoredPin pin{value_of(settings, kPinHashKey), value_of(settings, kPinSaltKey)};
    if (pin.hash.empty() || pin.salt.empty()) {
        settings = read_local_settings();
        pin = {value_of(settings, kPinHashKey), value_of(settings, kPinSaltKey)};
    }
    return pin;
}

}  // namespace

void ensure_sodium() {
    static const bool ready = sodium_init() >= 0;
    if (!ready) {
        throw PinError("libsodium недоступна");
    }
}

std::string fresh_auth_setting(const char* key) {
    std::map<std::string, std::string> settings;
    try {
        settings = SettingsApi(*get_api()).settings_map();
    } catch (const std::exception&) {
    }
    const std::string value = value_of(settings, key);
    return value.empty() ? value_of(read_local_settings(), key) : value;
}

QString normalize_pin(const QString& text) {
    QString out;
    for (const char32_t ucs4 : text.toUcs4()) {
        if (QChar::category(ucs4) == QChar::Number_DecimalDigit) {
            const int value = QChar::digitValue(ucs4);
            if (value >= 0 && value <= 9) {
                out += QChar('0' + value);
            }
        }
    }
    return out;
}

PinDigest hash_pin(const QString& pin, const std::optional<QString>& salt) {
    ensure_sodium();
    PinDigest out;
    if (salt) {
        out.salt = *salt;
    } else {
        unsigned char bytes[16];
        randombytes_buf(bytes, sizeof bytes);
        out.salt = to_hex(bytes, sizeof bytes);
    }
    const QByteArray text = (out.salt + ':' + pin).toUtf8();
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(text.constData()),
                       static_cast<unsigned long long>(text.size()));
    out.digest = to_hex(digest, sizeof digest);
    return out;
}

std::map<std::string, std::string> read_auth_settings() {
    const auto& settings = settings_model().values();
    if (!settings.empty()) {
        return settings;
    }
    return read_local_settings();
}

void write_auth_setting(const std::string& key, const std::string& value) {
    try {
        settings_model().set(key, value);
    } catch (const ApiConnectionError& e) {
        if (!owns_database()) {
            throw PinError(e.what());
        }
        write_local_setting(key, value);
    } catch (const std::exception&) {
        if (owns_database()) {
            write_local_setting(key, value);
        }
    }
}

bool pin_settings_available() {
    const StoredPin pin = stored_pin();
    return !pin.hash.empty() && !pin.salt.empty();
}

bool verify_pin(const QString& pin) {
    try {
        const QString normalized = normalize_pin(pin);
        const StoredPin stored = stored_pin();
        if (stored.hash.empty() || stored.salt.empty() || normalized.size() != PIN_LENGTH) {
            return false;
        }
        const QByteArray computed =
            hash_pin(normalized, QString::fromStdString(stored.salt)).digest.toLatin1();
        if (static_cast<std::size_t>(computed.size()) != stored.hash.size()) {
            return false;
        }
        return sodium_memcmp(computed.constData(), stored.hash.data(), stored.hash.size()) == 0;
    } catch (const std::exception&) {
        return false;
    }
}

void save_pin(const QString& pin) {
    const QString normalized = normalize_pin(pin);
    if (normalized.size() != PIN_LENGTH) {
        throw PinError("PIN должен содержать 4 цифры");
    }
    const PinDigest digest = hash_pin(normalized);
    const std::string hash = digest.digest.toStdString();
    const std::string salt = digest.salt.toStdString();
    try {
        write_auth_setting(kPinHashKey, hash);
        write_auth_setting(kPinSaltKey, salt);
        write_auth_setting(kAuthSetupKey, "1");
    } catch (const PinError&) {
        throw;  // a workstation that cannot reach its main PC
    } catch (const std::exception&) {
        // Verification below decides whether the PIN reached the store.
    }
    if (verify_pin(normalized)) {
        return;
    }
    if (owns_database()) {
        try {
            write_local_setting(kPinHashKey, hash);
            write_local_setting(kPinSaltKey, salt);
            write_local_setting(kAuthSetupKey, "1");
        } catch (const std::exception&) {
        }
    }
    if (!verify_pin(normalized)) {
        throw PinError("Не удалось сохранить PIN. Попробуйте ещё раз.");
    }
}

bool is_app_setup_complete() {
    const auto settings = read_auth_settings();
    return value_of(settings, kAuthSetupKey) == "1" && !value_of(settings, kPinHashKey).empty();
}

}  // namespace vendello::app
