#include "app/api/auth_api.h"

#include "app/api/api_answer.h"

namespace vendello::app {

namespace {

constexpr auto kDetail = ApiClient::ErrorStyle::detail;

}  // namespace

backend::AuthStatusOut AuthApi::status() {
    return ask<backend::AuthStatusOut>(m_client, "GET", "/api/auth/status", {}, std::nullopt,
                                       kDetail);
}

backend::AuthAttemptOut AuthApi::unlock(const std::string& pin) {
    return ask<backend::AuthAttemptOut>(m_client, "POST", "/api/auth/unlock", {},
                                        Json{{"pin", pin}}, kDetail);
}

backend::AuthAttemptOut AuthApi::set_pin(const std::string& pin,
                                         const std::optional<std::string>& current_pin,
                                         const std::optional<std::string>& recovery_code) {
    Json body{{"pin", pin}};
    if (current_pin) {
        body["current_pin"] = *current_pin;
    }
    if (recovery_code) {
        body["recovery_code"] = *recovery_code;
    }
    return ask<backend::AuthAttemptOut>(m_client, "POST", "/api/auth/pin", {}, body, kDetail);
}

backend::RecoveryCodeOut AuthApi::create_recovery_code(const std::string& pin) {
    return ask<backend::RecoveryCodeOut>(m_client, "POST", "/api/auth/recovery-code", {},
                                         Json{{"pin", pin}}, kDetail);
}

}  // namespace vendello::app
