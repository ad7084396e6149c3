#include "backend/config/auth_service.h"

#include <sodium.h>

#include <algorithm>
#include <charconv>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "backend/config/settings_service.h"
#include "backend/db/secret_hash.h"
#include "backend/db/service_helpers.h"
#include "backend/wire/errors.h"

namespace vendello::backend {

namespace {

constexpr const char* kPinHashKey = "app_auth_pin_hash";
// Only a PIN kept in the old form, a SHA-256 digest of "{salt}:{pin}", has a salt of its own.
constexpr const char* kPinSaltKey = "app_auth_pin_salt";
// "1" once a PIN is stored, for whoever reads the data itself (an export opened by hand).
constexpr const char* kSetupKey = "app_auth_setup";
constexpr const char* kRecoveryHashKey = "app_auth_recovery_hash";
// Wrong answers in a row since the last right one or the last cooling-off.
constexpr const char* kFailuresKey = "app_auth_failures";
// The end of the cooling-off, in seconds since the epoch.
constexpr const char* kLockedUntilKey = "app_auth_locked_until";
// Cooling-offs since the last right answer; each one lasts twice the one before.
constexpr const char* kLockoutsKey = "app_auth_lockouts";

// Five minutes are a short wait for a cashier who mistyped; doubling up to a day a time, ten
// thousand PINs take years to try.
constexpr std::int64_t kFirstLockSeconds = 5 * 60;
constexpr std::int64_t kLongestLockSeconds = 24 * 60 * 60;

constexpr std::size_t kLegacyDigestChars = 64;

struct Secrets {
    std::string pin_hash;
    std::string pin_salt;
    std::string recovery_hash;

    bool pin_set() const {
        return is_secret_hash(pin_hash) || (!pin_hash.empty() && !pin_salt.empty());
    }
};

// Where one check stands once its attempt is counted.
struct Reservation {
    Secrets secrets;
    // Set while a cooling-off lasts: the answer, given without checking.
    std::optional<AuthAttemptOut> refused;
    // The answer should the check fail.
    AuthAttemptOut wrong;
};

std::string stored_text(Operation& op, const char* key) {
    return trim(SettingsService::get_setting_in(op, key).value_or(""));
}

std::int64_t stored_number(Operation& op, const char* key) {
    const std::string text = stored_text(op, key);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

void store_number(Operation& op, const char* key, std::int64_t value) {
    SettingsService::set_setting_in(op, key, std::to_string(value));
}

Secrets read_secrets(Operation& op) {
    return {stored_text(op, kPinHashKey), stored_text(op, kPinSaltKey),
            stored_text(op, kRecoveryHashKey)};
}

bool all_digits(std::string_view text, std::size_t count) {
    return text.size() == count &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string checked_pin(const std::string& text) {
    const std::string pin = trim(text);
    if (!all_digits(pin, PIN_LENGTH)) {
        throw RuleError("PIN должен содержать 4 цифры");
    }
    return pin;
}

std::string checked_code(const std::string& text) {
    const std::string code = trim(text);
    if (!all_digits(code, RECOVERY_CODE_DIGITS)) {
        throw RuleError("Код восстановления состоит из 16 цифр.");
    }
    return code;
}

bool given(const std::optional<std::string>& text) {
    return text && !trim(*text).empty();
}

std::string sha256_hex(const std::string& text) {
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(text.data()), text.size());
    char hex[sizeof digest * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    return hex;
}

bool pin_matches(const Secrets& secrets, const std::string& pin) {
    if (is_secret_hash(secrets.pin_hash)) {
        return secret_matches(secrets.pin_hash, pin);
    }
    if (secrets.pin_salt.empty() || secrets.pin_hash.size() != kLegacyDigestChars) {
        return false;
    }
    ensure_sodium();
    const std::string digest = sha256_hex(secrets.pin_salt + ":" + pin);
    return sodium_memcmp(digest.data(), secrets.pin_hash.data(), digest.size()) == 0;
}

// The Argon2id hash that replaces a PIN of the old form once it was entered right; nothing
// when the PIN already has one. Made before the write, outside the service lock.
std::optional<std::string> upgraded_hash(const Secrets& secrets, const std::string& pin) {
    return is_secret_hash(secrets.pin_hash) ? std::nullopt : std::optional(hash_secret(pin));
}

void store_pin_hash(Operation& op, const std::string& hash) {
    SettingsService::set_setting_in(op, kPinHashKey, hash);
    SettingsService::remove_setting_in(op, kPinSaltKey);
    SettingsService::set_setting_in(op, kSetupKey, "1");
}

std::string new_recovery_code() {
    ensure_sodium();
    std::string digits;
    for (int i = 0; i < RECOVERY_CODE_DIGITS; ++i) {
        digits += static_cast<char>('0' + randombytes_uniform(10));
    }
    return digits;
}

std::int64_t lock_seconds(std::int64_t lockouts) {
    const std::int64_t doublings = std::clamp<std::int64_t>(lockouts - 1, 0, 16);
    return std::min(kFirstLockSeconds << doublings, kLongestLockSeconds);
}

RecoveryCodeOut with_code(const AuthAttemptOut& attempt, std::optional<std::string> code) {
    return {attempt.ok, attempt.attempts_left, attempt.retry_after_seconds, std::move(code)};
}

enum class Proof { pin, recovery_code };

// Counts the attempt before the check is made, so checks sent side by side cannot outrun the
// limit; a right answer takes it back (settle). Throws RuleError, counting nothing, when there
// is nothing to check against.
Reservation reserve(ServiceCore& core, Proof proof) {
    Operation op(core);
    Reservation out;
    out.secrets = read_secrets(op);
    if (!out.secrets.pin_set()) {
        throw RuleError("PIN не задан");
    }
    if (proof == Proof::recovery_code && out.secrets.recovery_hash.empty()) {
        throw RuleError("Код восстановления для этой установки ещё не создан");
    }
    const std::int64_t now = op.clock().now();
    std::int64_t locked_until = stored_number(op, kLockedUntilKey);
    if (locked_until > now) {
        // A clock put back must not stretch a cooling-off beyond the longest one.
        if (locked_until - now > kLongestLockSeconds) {
            locked_until = now + kLongestLockSeconds;
            store_number(op, kLockedUntilKey, locked_until);
            op.commit();
        }
        out.refused = AuthAttemptOut{false, 0, locked_until - now};
        return out;
    }
    std::int64_t failures = stored_number(op, kFailuresKey);
    // After a cooling-off a new round of attempts begins.
    failures = failures >= MAX_ATTEMPTS || failures < 0 ? 1 : failures + 1;
    store_number(op, kFailuresKey, failures);
    out.wrong = {false, MAX_ATTEMPTS - failures, 0};
    if (failures == MAX_ATTEMPTS) {
        const std::int64_t lockouts =
            std::max<std::int64_t>(stored_number(op, kLockoutsKey), 0) + 1;
        out.wrong.retry_after_seconds = lock_seconds(lockouts);
        store_number(op, kLockoutsKey, lockouts);
        store_number(op, kLockedUntilKey, now + out.wrong.retry_after_seconds);
    }
    op.commit();
    return out;
}

// The answer of a counted check. A right one clears the count, and with it any cooling-off
// the attempt started, inside the same write as `on_right`.
AuthAttemptOut settle(ServiceCore& core, const Reservation& reservation, bool right,
                      const std::function<void(Operation&)>& on_right) {
    if (!right) {
        return reservation.wrong;
    }
    Operation op(core);
    for (const char* key : {kFailuresKey, kLockedUntilKey, kLockoutsKey}) {
        SettingsService::remove_setting_in(op, key);
    }
    on_right(op);
    op.commit();
    return {true, MAX_ATTEMPTS, 0};
}

}  // namespace

AuthService::AuthService(ServiceCore& core) : m_core(core) {}

AuthStatusOut AuthService::status() {
    Operation op(m_core, Operation::Kind::read);
    const Secrets secrets = read_secrets(op);
    return {secrets.pin_set(), !secrets.recovery_hash.empty()};
}

AuthAttemptOut AuthService::unlock(const PinUnlockIn& in) {
    const std::string pin = checked_pin(in.pin);
    const Reservation reservation = reserve(m_core, Proof::pin);
    if (reservation.refused) {
        return *reservation.refused;
    }
    const bool right = pin_matches(reservation.secrets, pin);
    const std::optional<std::string> upgraded =
        right ? upgraded_hash(reservation.secrets, pin) : std::nullopt;
    return settle(m_core, reservation, right, [&](Operation& op) {
        if (upgraded) {
            store_pin_hash(op, *upgraded);
        }
    });
}

AuthAttemptOut AuthService::set_pin(const PinSetIn& in) {
    const std::string pin = checked_pin(in.pin);
    const std::string hash = hash_secret(pin);
    {
        Operation op(m_core);
        if (!read_secrets(op).pin_set()) {
            store_pin_hash(op, hash);
            op.commit();
            return {true, MAX_ATTEMPTS, 0};
        }
    }
    const bool by_pin = given(in.current_pin);
    if (!by_pin && !given(in.recovery_code)) {
        throw RuleError("Укажите текущий PIN или код восстановления");
    }
    const std::string proof =
        by_pin ? checked_pin(*in.current_pin) : checked_code(*in.recovery_code);
    const Reservation reservation = reserve(m_core, by_pin ? Proof::pin : Proof::recovery_code);
    if (reservation.refused) {
        return *reservation.refused;
    }
    const bool right = by_pin ? pin_matches(reservation.secrets, proof)
                              : secret_matches(reservation.secrets.recovery_hash, proof);
    return settle(m_core, reservation, right, [&](Operation& op) {
        store_pin_hash(op, hash);
        // A code once used is known to more than its paper.
        if (!by_pin) {
            SettingsService::remove_setting_in(op, kRecoveryHashKey);
        }
    });
}

RecoveryCodeOut AuthService::create_recovery_code(const RecoveryCodeCreate& in) {
    const std::string pin = checked_pin(in.pin);
    const Reservation reservation = reserve(m_core, Proof::pin);
    if (reservation.refused) {
        return with_code(*reservation.refused, std::nullopt);
    }
    const bool right = pin_matches(reservation.secrets, pin);
    std::optional<std::string> code;
    std::optional<std::string> code_hash;
    std::optional<std::string> upgraded;
    if (right) {
        code = new_recovery_code();
        code_hash = hash_secret(*code);
        upgraded = upgraded_hash(reservation.secrets, pin);
    }
    const AuthAttemptOut answer = settle(m_core, reservation, right, [&](Operation& op) {
        SettingsService::set_setting_in(op, kRecoveryHashKey, *code_hash);
        if (upgraded) {
            store_pin_hash(op, *upgraded);
        }
    });
    return with_code(answer, code);
}

}  // namespace vendello::backend
