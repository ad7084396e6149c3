#include "backend/http/http_frame.h"
#include "backend/service/backend_service.h"

namespace vendello::backend {

void register_report_routes(ApiRouter& router, BackendService& service) {
    router.get("/api/reports/{report_key}", Errors::any, [&service](const ApiRequest& req) {
        return ApiResponse::record_pieces(service.reports().build_report(
            req.path_text("report_key"), req.query_param("date_from"), req.query_param("date_to")));
    });
    router.describe_last().query_text("date_from").query_text("date_to").answers<ReportOut>();
}

}  // namespace vendello::backend
