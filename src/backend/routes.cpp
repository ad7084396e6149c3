#include "backend/http_frame.h"

namespace vendello::backend {

// Fixed paths are registered before parameter paths that share their method, so that, for
// example, /api/shifts/current is never read as shift "current".
void register_routes(ApiRouter& router, BackendService& service) {
    register_frame_routes(router, service);
}

}  // namespace vendello::backend
