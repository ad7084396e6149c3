#include "backend/http/http_frame.h"
#include "backend/service/backend_service.h"

namespace vendello::backend {

void register_shift_routes(ApiRouter& router, BackendService& service) {
    ShiftService& shifts = service.shifts();

    // Before /api/shifts/{shift_id}: "current" is never taken as an id.
    router.get("/api/shifts/current", Errors::plain, [&shifts](const ApiRequest&) {
        return ApiResponse::record(shifts.current_shift());
    });
    router.describe_last().answers<std::optional<ShiftOut>>();
    router.get("/api/shifts", Errors::plain, [&shifts](const ApiRequest& req) {
        const auto query = req.query<ShiftListQuery>();
        return ApiResponse::record(shifts.list_shifts(query.limit, query.status, query.before_id));
    });
    router.describe_last().query<ShiftListQuery>().answers<std::vector<ShiftOut>>();
    router.get("/api/shifts/{shift_id}", Errors::plain, [&shifts](const ApiRequest& req) {
        auto shift = shifts.get_shift(req.path_id("shift_id"));
        return ApiResponse::record(found(std::move(shift), "Смена не найдена"));
    });
    router.describe_last().answers<ShiftDetailOut>().not_found("Смена не найдена");
    router.post("/api/shifts/open", Errors::plain, [&shifts](const ApiRequest&) {
        return ApiResponse::record(shifts.open_shift("Администратор"));
    });
    router.describe_last().answers<ShiftOut>();
    router.post("/api/shifts/close", Errors::plain, [&shifts](const ApiRequest&) {
        auto shift = shifts.close_shift();
        if (!shift) {
            throw HttpError(400, "Нет открытой смены");
        }
        return ApiResponse::record(*shift);
    });
    router.describe_last().answers<ShiftOut>().refuses(400, "Нет открытой смены");
}

}  // namespace vendello::backend
