#include "backend/http/http_frame.h"
#include "backend/service/backend_service.h"
#include "backend/wire/supply_records.h"

namespace vendello::backend {

void register_supply_routes(ApiRouter& router, BackendService& service) {
    SupplyService& supplies = service.supplies();

    router.get("/api/supplies", Errors::plain, [&supplies](const ApiRequest& req) {
        const auto query = req.query<SupplyQuery>();
        return ApiResponse::record(
            supplies.list_supplies(query.status, query.before_id, query.limit));
    });
    router.describe_last().query<SupplyQuery>().answers<std::vector<SupplyOut>>();
    router.get("/api/suppliers", Errors::plain, [&supplies](const ApiRequest& req) {
        const auto query = req.query<SupplierQuery>();
        return ApiResponse::record(supplies.list_suppliers(query.q));
    });
    router.describe_last().query<SupplierQuery>().answers<std::vector<SupplierOut>>();
    router.post("/api/suppliers", Errors::rule, [&supplies](const ApiRequest& req) {
        const auto in = req.body<SupplierCreate>();
        return ApiResponse::record(supplies.create_supplier(in), 201);
    });
    router.describe_last().body<SupplierCreate>().answers<SupplierOut>(201);
    router.patch("/api/suppliers/{supplier_id}", Errors::rule, [&supplies](const ApiRequest& req) {
        const auto id = req.path_id("supplier_id");
        const auto in = req.body<SupplierUpdate>();
        return ApiResponse::record(supplies.update_supplier(id, in));
    });
    router.describe_last().body<SupplierUpdate>().answers<SupplierOut>();
    router.del("/api/suppliers/{supplier_id}", Errors::plain, [&supplies](const ApiRequest& req) {
        found(supplies.delete_supplier(req.path_id("supplier_id")), "Поставщик не найден");
        return ApiResponse::ok_true();
    });
    router.describe_last().answers_ok().not_found("Поставщик не найден");
    router.post("/api/supplies", Errors::rule, [&supplies](const ApiRequest& req) {
        const auto in = req.body<SupplyCreate>();
        return ApiResponse::record(supplies.create_supply(in), 201);
    });
    router.describe_last().body<SupplyCreate>().answers<SupplyOut>(201);
    router.post("/api/supplies/{supply_id}/accept", Errors::rule,
                [&supplies](const ApiRequest& req) {
                    auto out = supplies.accept_supply(req.path_id("supply_id"));
                    return ApiResponse::record(
                        found(std::move(out), "Поставка не найдена или уже принята"));
                });
    router.describe_last().answers<SupplyOut>().not_found("Поставка не найдена или уже принята");
    router.del("/api/supplies/{supply_id}", Errors::plain, [&supplies](const ApiRequest& req) {
        found(supplies.delete_supply(req.path_id("supply_id")), "Поставка не найдена");
        return ApiResponse::ok_true();
    });
    router.describe_last().answers_ok().not_found("Поставка не найдена");
}

}  // namespace vendello::backend
