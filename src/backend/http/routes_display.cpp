#include <memory>

#include "backend/http/display_page.h"
#include "backend/http/http_frame.h"
#include "backend/orders/till_displays.h"
#include "backend/service/backend_service.h"

namespace vendello::backend {

// The customer displays: each till publishes what its buyer should see (with the access key,
// like any write); the display's web page and its feed open with the board token as well.
void register_display_routes(ApiRouter& router, BackendService& service) {
    ServiceCore& core = service.core();
    auto displays = std::make_shared<TillDisplays>();
    router.put("/api/display/{till}", Errors::rule, [displays](const ApiRequest& req) {
        displays->publish(req.path_id("till"), req.body<DisplayReceipt>());
        return ApiResponse::ok_true();
    });
    router.describe_last().body<DisplayReceipt>().answers_ok();
    router.get("/api/display/{till}", Errors::rule, [&core, displays](const ApiRequest& req) {
        return ApiResponse::record(read_display(core, *displays, req.path_id("till")));
    });
    router.describe_last().answers<DisplayOut>();
    router.get("/display", Errors::plain,
               [](const ApiRequest&) { return ApiResponse::html(display_page_html()); });
    router.describe_last().answers_page();
}

}  // namespace vendello::backend
