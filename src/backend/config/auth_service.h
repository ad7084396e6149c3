#pragma once

#include "backend/db/service_core.h"
#include "backend/wire/auth_records.h"

namespace vendello::backend {

// The organisation's PIN and its recovery code, kept in the app_auth_* settings as Argon2id
// hashes and checked only here, so that the limit on wrong attempts holds for every caller:
// MAX_ATTEMPTS wrong answers in a row (PINs and recovery codes together) start a cooling-off
// during which nothing is checked. The count lives in the database, so neither a restart nor
// another workstation starts it over; a right answer does.
class AuthService {
public:
    explicit AuthService(ServiceCore& core);

    AuthStatusOut status();
    // A PIN kept in the old SHA-256 form is stored again as Argon2id when it is entered right.
    // Throws RuleError, counting nothing, for a PIN that is not 4 digits and when none is set.
    AuthAttemptOut unlock(const PinUnlockIn& in);
    // The first PIN is stored as it is; a later one only with the current PIN or the recovery
    // code (counted as any attempt). A recovery code that proved it is spent.
    AuthAttemptOut set_pin(const PinSetIn& in);
    // A new code in place of any earlier one, drawn from libsodium's random source. `code` is
    // set when the PIN was right.
    RecoveryCodeOut create_recovery_code(const RecoveryCodeCreate& in);

private:
    ServiceCore& m_core;
};

}  // namespace vendello::backend
