#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "backend/wire/records.h"

namespace vendello::backend {

// The organisation's PIN is 4 ASCII digits; the recovery code that lets a forgotten one be
// replaced is 16. Wrong PINs and wrong codes share one count per installation.
inline constexpr int PIN_LENGTH = 4;
inline constexpr int RECOVERY_CODE_DIGITS = 16;
inline constexpr int MAX_ATTEMPTS = 5;

struct AuthStatusOut {
    // The first set-up chose a PIN: start-up asks for it rather than for a new one.
    bool pin_set = false;
    bool recovery_code_set = false;

    static constexpr auto fields() {
        return std::tuple{field("pin_set", &AuthStatusOut::pin_set),
                          field("recovery_code_set", &AuthStatusOut::recovery_code_set)};
    }
};

struct PinUnlockIn {
    std::string pin;

    static constexpr auto fields() {
        return std::tuple{field("pin", &PinUnlockIn::pin).required()};
    }
};

// A new PIN. The first one needs no proof; any later one the current PIN or, when that is
// forgotten, the recovery code (which is then spent).
struct PinSetIn {
    std::string pin;
    std::optional<std::string> current_pin;
    std::optional<std::string> recovery_code;

    static constexpr auto fields() {
        return std::tuple{field("pin", &PinSetIn::pin).required(),
                          field("current_pin", &PinSetIn::current_pin),
                          field("recovery_code", &PinSetIn::recovery_code)};
    }
};

// A new recovery code, for whoever knows the current PIN.
struct RecoveryCodeCreate {
    std::string pin;

    static constexpr auto fields() {
        return std::tuple{field("pin", &RecoveryCodeCreate::pin).required()};
    }
};

// How a checked PIN or recovery code fared.
struct AuthAttemptOut {
    bool ok = false;
    // Wrong answers left before the cooling-off; 0 while it lasts.
    std::int64_t attempts_left = MAX_ATTEMPTS;
    // Until the cooling-off is over; 0 when answers are checked.
    std::int64_t retry_after_seconds = 0;

    static constexpr auto fields() {
        return std::tuple{field("ok", &AuthAttemptOut::ok),
                          field("attempts_left", &AuthAttemptOut::attempts_left),
                          field("retry_after_seconds", &AuthAttemptOut::retry_after_seconds)};
    }
};

// The check of the PIN as AuthAttemptOut has it, and the new code when the PIN was right: its
// only copy, as the server keeps the hash alone.
struct RecoveryCodeOut {
    bool ok = false;
    std::int64_t attempts_left = MAX_ATTEMPTS;
    std::int64_t retry_after_seconds = 0;
    std::optional<std::string> code;

    static constexpr auto fields() {
        return std::tuple{field("ok", &RecoveryCodeOut::ok),
                          field("attempts_left", &RecoveryCodeOut::attempts_left),
                          field("retry_after_seconds", &RecoveryCodeOut::retry_after_seconds),
                          field("code", &RecoveryCodeOut::code)};
    }
};

}  // namespace vendello::backend
