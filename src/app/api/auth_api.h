#pragma once

// The organisation's PIN and its recovery code. The server checks them and counts wrong
// attempts; the desktop never sees what is stored. Each call sends exactly its request and
// returns the record the server answers with.

#include <optional>
#include <string>

#include "app/api/api_client.h"
#include "backend/wire/auth_records.h"

namespace vendello::app {

class AuthApi {
public:
    explicit AuthApi(ApiClient& client) : m_client(client) {}

    backend::AuthStatusOut status();
    backend::AuthAttemptOut unlock(const std::string& pin);
    // The first PIN needs neither proof; a later one the current PIN or the recovery code.
    backend::AuthAttemptOut set_pin(const std::string& pin,
                                    const std::optional<std::string>& current_pin,
                                    const std::optional<std::string>& recovery_code);
    backend::RecoveryCodeOut create_recovery_code(const std::string& pin);

private:
    ApiClient& m_client;
};

}  // namespace vendello::app
