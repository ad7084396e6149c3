#pragma once

// The organisation's 4-digit PIN: normalised input, a salted SHA-256 digest kept in the settings
// of the machine that holds the data, and constant-time verification. Settings are read and
// written through the API; when that fails, an installation that keeps the database uses its
// file directly. A workstation has no file of its own: there a failure stays a failure.

#include <map>
#include <optional>
#include <stdexcept>
#include <string>

#include <QString>

namespace vendello::app {

inline constexpr int PIN_LENGTH = 4;
inline constexpr int MAX_ATTEMPTS = 5;

inline constexpr const char* kPinHashKey = "app_auth_pin_hash";
inline constexpr const char* kPinSaltKey = "app_auth_pin_salt";
inline constexpr const char* kAuthSetupKey = "app_auth_setup";

// The message of a PIN that could not be saved.
class PinError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws PinError when libsodium cannot start.
void ensure_sodium();

// Decimal digits of any script become ASCII digits; everything else is dropped.
QString normalize_pin(const QString& text);

struct PinDigest {
    QString digest;  // 64 lower-case hex characters
    QString salt;    // 32 lower-case hex characters
};
// SHA-256 of "{salt}:{pin}"; a new random salt when none is given.
PinDigest hash_pin(const QString& pin, const std::optional<QString>& salt = std::nullopt);

// The settings model's map, or the local database's when the API fails or has none.
std::map<std::string, std::string> read_auth_settings();
// Through the settings model; straight into the local database when that fails. On a
// workstation an unreachable main PC throws PinError with the connection's message.
void write_auth_setting(const std::string& key, const std::string& value);

// One value read fresh from the server (a cached map could hold one replaced since), or from
// the local database when the server has none; "" when neither has it.
std::string fresh_auth_setting(const char* key);

// Both read the PIN fresh from the server.
bool pin_settings_available();
bool verify_pin(const QString& pin);
// Throws PinError with the user's message.
void save_pin(const QString& pin);
bool is_app_setup_complete();

}  // namespace vendello::app
