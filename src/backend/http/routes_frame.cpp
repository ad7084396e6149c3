#include "backend/config/network_config.h"
#include "backend/http/http_frame.h"
#include "backend/service/backend_service.h"

namespace vendello::backend {

namespace {

struct NetworkInfoOut {
    std::string mode;
    std::string mode_label;
    std::int64_t port = 0;
    std::vector<std::string> addresses;

    static constexpr auto fields() {
        return std::tuple{
            field("mode", &NetworkInfoOut::mode), field("mode_label", &NetworkInfoOut::mode_label),
            field("port", &NetworkInfoOut::port), field("addresses", &NetworkInfoOut::addresses)};
    }
};

}  // namespace

void register_frame_routes(ApiRouter& router, BackendService& service) {
    router.get("/api/health", Errors::plain,
               [&service](const ApiRequest&) { return ApiResponse::record(service.health()); });
    router.describe_last().answers<HealthOut>();
    router.get("/api/network/info", Errors::plain, [](const ApiRequest&) {
        NetworkInfoOut out;
        out.mode = get_network_mode();
        out.mode_label = network_mode_label(out.mode);
        out.port = get_api_port();
        out.addresses = local_ipv4_addresses();
        return ApiResponse::record(out);
    });
    router.describe_last().answers<NetworkInfoOut>();
}

}  // namespace vendello::backend
