#include "backend/http/http_frame.h"

namespace vendello::backend {

// Within each domain file, fixed paths are registered before parameter paths that share their
// method, so that, for example, /api/shifts/current is never read as shift "current".
void register_routes(ApiRouter& router, BackendService& service) {
    register_frame_routes(router, service);
    register_catalog_routes(router, service);
    register_settings_routes(router, service);
    register_auth_routes(router, service);
    register_kit_routes(router, service);
    register_money_routes(router, service);
    register_sales_routes(router, service);
    register_shift_routes(router, service);
    register_supply_routes(router, service);
    register_task_routes(router, service);
    register_kiosk_routes(router, service);
    register_expense_routes(router, service);
    register_stats_routes(router, service);
    register_report_routes(router, service);
    register_data_routes(router, service);
    register_board_routes(router, service);
    register_display_routes(router, service);
    // Last: the description is made from the routes above.
    register_description_routes(router);
}

}  // namespace vendello::backend
