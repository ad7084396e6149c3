#include "backend/http/http_frame.h"
#include "backend/service/backend_service.h"

namespace vendello::backend {

// The PIN and its recovery code. A wrong PIN or code is an answer, not an error: it says how
// many attempts are left. Choosing a PIN and making a code are main-PC-only (the access check).
void register_auth_routes(ApiRouter& router, BackendService& service) {
    AuthService& auth = service.auth();
    router.get("/api/auth/status", Errors::plain,
               [&auth](const ApiRequest&) { return ApiResponse::record(auth.status()); });
    router.describe_last().answers<AuthStatusOut>();
    router.post("/api/auth/unlock", Errors::rule, [&auth](const ApiRequest& req) {
        return ApiResponse::record(auth.unlock(req.body<PinUnlockIn>()));
    });
    router.describe_last().body<PinUnlockIn>().answers<AuthAttemptOut>();
    router.post("/api/auth/pin", Errors::rule, [&auth](const ApiRequest& req) {
        return ApiResponse::record(auth.set_pin(req.body<PinSetIn>()));
    });
    router.describe_last().body<PinSetIn>().answers<AuthAttemptOut>();
    router.post("/api/auth/recovery-code", Errors::rule, [&auth](const ApiRequest& req) {
        return ApiResponse::record(auth.create_recovery_code(req.body<RecoveryCodeCreate>()));
    });
    router.describe_last().body<RecoveryCodeCreate>().answers<RecoveryCodeOut>();
}

}  // namespace vendello::backend
