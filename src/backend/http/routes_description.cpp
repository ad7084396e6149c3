#include <memory>

#include "backend/http/api_docs_page.h"
#include "backend/http/http_frame.h"
#include "backend/http/openapi_document.h"

namespace vendello::backend {

void register_description_routes(ApiRouter& router) {
    // Written once at start, after these two routes are in the table, so they describe
    // themselves too.
    auto document = std::make_shared<std::string>();
    auto page = std::make_shared<std::string>();
    router.get("/api/openapi.json", Errors::plain, [document](const ApiRequest&) {
        return ApiResponse{200, nullptr, *document, {}};
    });
    router.describe_last().answers<ordered_json>();
    router.get("/api/docs", Errors::plain,
               [page](const ApiRequest&) { return ApiResponse::html(*page); });
    router.describe_last().answers_page();
    const ordered_json described = openapi_document(router);
    *document = described.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
    *page = api_docs_html(described);
}

}  // namespace vendello::backend
