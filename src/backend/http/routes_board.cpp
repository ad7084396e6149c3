#include <string_view>

#include "backend/config/board_token.h"
#include "backend/http/board_page.h"
#include "backend/http/http_frame.h"
#include "backend/orders/board_feed.h"
#include "backend/service/backend_service.h"

namespace vendello::backend {

bool is_board_path(const std::string& path) {
    static constexpr std::string_view kDisplayFeed = "/api/display/";
    if (path == "/board" || path == "/api/board" || path == "/display") {
        return true;
    }
    // One till's feed, and nothing under it.
    return path.starts_with(kDisplayFeed) && path.size() > kDisplayFeed.size() &&
           path.find('/', kDisplayFeed.size()) == std::string::npos;
}

// The board's feed and its web page; the token routes serve the board's settings and, unlike
// the two board paths, need the access key like every other route.
void register_board_routes(ApiRouter& router, BackendService& service) {
    ServiceCore& core = service.core();
    router.get("/api/board", Errors::plain, [&core](const ApiRequest& req) {
        return ApiResponse::record(read_board(core, req.query<BoardQuery>().limit));
    });
    router.describe_last().query<BoardQuery>().answers<BoardOut>();
    router.get("/board", Errors::plain,
               [](const ApiRequest&) { return ApiResponse::html(board_page_html()); });
    router.describe_last().answers_page();
    router.get("/api/board/token", Errors::plain, [&core](const ApiRequest&) {
        return ApiResponse::record(BoardTokenOut{board_token(core)});
    });
    router.describe_last().answers<BoardTokenOut>();
    router.post("/api/board/token", Errors::plain, [&core](const ApiRequest&) {
        return ApiResponse::record(BoardTokenOut{issue_board_token(core)});
    });
    router.describe_last().answers<BoardTokenOut>();
}

}  // namespace vendello::backend
