#include "backend/http/http_frame.h"
#include "backend/service/backend_service.h"
#include "backend/wire/data_transfer_records.h"

namespace vendello::backend {

void register_data_routes(ApiRouter& router, BackendService& service) {
    DataTransferService& data = service.data_transfer();
    router.get("/api/data-dir", Errors::plain,
               [&data](const ApiRequest&) { return ApiResponse::record(data.data_dir_info()); });
    router.describe_last().answers<DataDirOut>();
    router.put("/api/data-dir", Errors::any, [&data](const ApiRequest& req) {
        const auto query = req.query<DataPathQuery>();
        return ApiResponse::record(data.set_data_directory(query.path));
    });
    router.describe_last().query<DataPathQuery>().answers<DataDirSetOut>();
    router.post("/api/data/export", Errors::any, [&data](const ApiRequest& req) {
        const auto query = req.query<DataPathQuery>();
        return ApiResponse::record(data.export_database(query.path));
    });
    router.describe_last().query<DataPathQuery>().answers<ExportOut>();
    router.post("/api/data/import", Errors::any, [&data](const ApiRequest& req) {
        const auto query = req.query<DataPathQuery>();
        return ApiResponse::record(data.import_database(query.path));
    });
    router.describe_last().query<DataPathQuery>().answers<ImportOut>();
}

}  // namespace vendello::backend
