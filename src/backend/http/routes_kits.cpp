#include "backend/http/http_frame.h"
#include "backend/service/backend_service.h"
#include "backend/wire/kit_records.h"

namespace vendello::backend {

namespace {

// Kit quantities must be above 0, which the record declarations (at least / at most) cannot
// say; refused here like any other request-validation failure (422).
void require_above_zero(std::vector<ValidationIssue>& issues, double value, json loc) {
    if (!(value > 0)) {
        issues.push_back({std::move(loc), "Input should be greater than 0", "greater_than"});
    }
}

void check_items(std::vector<ValidationIssue>& issues, const std::vector<KitItemIn>& items) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        require_above_zero(issues, items[i].quantity,
                           json::array({"body", "items", i, "quantity"}));
    }
}

void throw_if_any(std::vector<ValidationIssue> issues) {
    if (!issues.empty()) {
        throw ValidationError(std::move(issues));
    }
}

KitCreate kit_create_body(const ApiRequest& req) {
    auto in = req.body<KitCreate>();
    std::vector<ValidationIssue> issues;
    require_above_zero(issues, in.qty, json::array({"body", "qty"}));
    check_items(issues, in.items);
    throw_if_any(std::move(issues));
    return in;
}

KitUpdate kit_update_body(const ApiRequest& req) {
    auto in = req.body<KitUpdate>();
    std::vector<ValidationIssue> issues;
    if (in.items.value) {
        check_items(issues, *in.items.value);
    }
    throw_if_any(std::move(issues));
    return in;
}

}  // namespace

void register_kit_routes(ApiRouter& router, BackendService& service) {
    KitService& kits = service.kits();
    router.post("/api/kits", Errors::any, [&kits](const ApiRequest& req) {
        return ApiResponse::record(kits.create_kit(kit_create_body(req)), 201);
    });
    router.describe_last().body<KitCreate>().answers<KitOut>(201);
    router.get("/api/kits/{product_id}", Errors::plain, [&kits](const ApiRequest& req) {
        return ApiResponse::record(
            found(kits.get_kit(req.path_id("product_id")), "Комплект не найден"));
    });
    router.describe_last().answers<KitOut>().not_found("Комплект не найден");
    router.patch("/api/kits/{product_id}", Errors::rule, [&kits](const ApiRequest& req) {
        const std::int64_t id = req.path_id("product_id");
        const KitUpdate in = kit_update_body(req);
        return ApiResponse::record(found(kits.update_kit(id, in), "Комплект не найден"));
    });
    router.describe_last().body<KitUpdate>().answers<KitOut>().not_found("Комплект не найден");
    router.post("/api/inventory/apply", Errors::rule, [&kits](const ApiRequest& req) {
        const auto in = req.body<InventoryApplyIn>();
        return ApiResponse::record(kits.apply_inventory(in));
    });
    router.describe_last().body<InventoryApplyIn>().answers<InventoryApplyOut>();
}

}  // namespace vendello::backend
