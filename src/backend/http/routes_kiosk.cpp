#include "backend/http/http_frame.h"
#include "backend/service/backend_service.h"

namespace vendello::backend {

namespace {

// Dishes: a missing dish is 404 only when read; editing and deleting answer 400 for it.
void register_menu(ApiRouter& router, MenuService& menu) {
    router.get("/api/menu/dishes", Errors::plain,
               [&menu](const ApiRequest&) { return ApiResponse::record(menu.list_menu_dishes()); });
    router.describe_last().answers<std::vector<MenuDishOut>>();
    router.get("/api/menu/dishes/{dish_id}", Errors::plain, [&menu](const ApiRequest& req) {
        auto dish = menu.get_menu_dish(req.path_id("dish_id"));
        return ApiResponse::record(found(std::move(dish), "Блюдо не найдено"));
    });
    router.describe_last().answers<MenuDishOut>().not_found("Блюдо не найдено");
    router.post("/api/menu/dishes", Errors::any, [&menu](const ApiRequest& req) {
        return ApiResponse::record(menu.create_menu_dish(req.body<MenuDishCreate>()), 201);
    });
    router.describe_last().body<MenuDishCreate>().answers<MenuDishOut>(201);
    router.patch("/api/menu/dishes/{dish_id}", Errors::any, [&menu](const ApiRequest& req) {
        const std::int64_t id = req.path_id("dish_id");
        return ApiResponse::record(menu.update_menu_dish(id, req.body<MenuDishUpdate>()));
    });
    router.describe_last().body<MenuDishUpdate>().answers<MenuDishOut>();
    router.del("/api/menu/dishes/{dish_id}", Errors::any, [&menu](const ApiRequest& req) {
        menu.delete_menu_dish(req.path_id("dish_id"));
        return ApiResponse::ok_true();
    });
    router.describe_last().answers_ok();
}

// Orders: a missing order is 400 on a status change, 404 on deletion.
void register_orders(ApiRouter& router, KioskService& kiosk) {
    router.get("/api/orders", Errors::plain, [&kiosk](const ApiRequest& req) {
        return ApiResponse::record(kiosk.list_kiosk_orders(req.query<KioskOrderQuery>()));
    });
    router.describe_last().query<KioskOrderQuery>().answers<std::vector<KioskOrderOut>>();
    router.get("/api/orders/summary", Errors::plain, [&kiosk](const ApiRequest&) {
        return ApiResponse::record(kiosk.summarize_kiosk_orders());
    });
    router.describe_last().answers<KioskOrderSummaryOut>();
    router.post("/api/orders", Errors::any, [&kiosk](const ApiRequest& req) {
        return ApiResponse::record(kiosk.create_kiosk_order(req.body<KioskOrderCreate>()), 201);
    });
    router.describe_last().body<KioskOrderCreate>().answers<KioskOrderOut>(201).refuses(
        409, "Этот request_id уже использован для другого запроса");
    router.patch("/api/orders/{order_id}", Errors::any, [&kiosk](const ApiRequest& req) {
        const std::int64_t id = req.path_id("order_id");
        const auto in = req.body<KioskOrderStatusUpdate>();
        return ApiResponse::record(kiosk.update_kiosk_order_status(id, in.status, in.refund));
    });
    router.describe_last().body<KioskOrderStatusUpdate>().answers<KioskOrderOut>();
    router.del("/api/orders/{order_id}", Errors::plain, [&kiosk](const ApiRequest& req) {
        // ?refund=true returns the order's sale with the deletion.
        const auto refund = req.query_param("refund");
        const bool returns_sale = refund && (*refund == "true" || *refund == "1");
        found(kiosk.delete_kiosk_order(req.path_id("order_id"), returns_sale), "Заказ не найден");
        return ApiResponse::ok_true();
    });
    router.describe_last()
        .query_text("refund", {"true", "1", "false", "0"})
        .answers_ok()
        .not_found("Заказ не найден");
}

// Kiosk logins: created with 200, not 201; a missing account is 400.
void register_kiosk_accounts(ApiRouter& router, KioskService& kiosk) {
    router.get("/api/kiosk-accounts", Errors::plain, [&kiosk](const ApiRequest&) {
        return ApiResponse::record(kiosk.list_kiosk_accounts());
    });
    router.describe_last().answers<std::vector<KioskAccountOut>>();
    router.post("/api/kiosk-accounts", Errors::any, [&kiosk](const ApiRequest& req) {
        return ApiResponse::record(kiosk.create_kiosk_account(req.body<KioskAccountCreate>()));
    });
    router.describe_last().body<KioskAccountCreate>().answers<KioskAccountOut>();
    router.del("/api/kiosk-accounts/{account_id}", Errors::any, [&kiosk](const ApiRequest& req) {
        kiosk.delete_kiosk_account(req.path_id("account_id"));
        return ApiResponse::ok_true();
    });
    router.describe_last().answers_ok();
    // A refused sign-in is 401 whichever of the two was wrong; 429 while a cooling-off lasts.
    router.post("/api/kiosk/login", Errors::rule, [&kiosk](const ApiRequest& req) {
        try {
            return ApiResponse::record(kiosk.check_kiosk_login(req.body<KioskLoginIn>()));
        } catch (const KioskLoginRefused& e) {
            throw HttpError(e.retry_after_seconds() > 0 ? 429 : 401, e.what());
        }
    });
    router.describe_last()
        .body<KioskLoginIn>()
        .answers<KioskAccountOut>()
        .refuses(401, "Неверный логин или пароль")
        .refuses(429, "Слишком много попыток, подождите");
}

}  // namespace

void register_kiosk_routes(ApiRouter& router, BackendService& service) {
    register_menu(router, service.menu());
    register_orders(router, service.kiosk());
    register_kiosk_accounts(router, service.kiosk());
}

}  // namespace vendello::backend
