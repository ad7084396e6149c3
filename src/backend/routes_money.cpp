#include "backend/backend_service.h"
#include "backend/http_frame.h"

namespace vendello::backend {

void register_money_routes(ApiRouter& router, BackendService& service) {
    (void)router;
    (void)service;
}

}  // namespace vendello::backend
