#include "backend/http/http_frame.h"
#include "backend/service/backend_service.h"
#include "backend/wire/catalog_records.h"

namespace vendello::backend {

namespace {

struct SettingValueQuery {
    std::string value;

    static constexpr auto fields() {
        return std::tuple{field("value", &SettingValueQuery::value).required()};
    }
};

}  // namespace

void register_settings_routes(ApiRouter& router, BackendService& service) {
    SettingsService& settings = service.settings();
    router.get("/api/settings", Errors::plain, [&settings](const ApiRequest&) {
        return ApiResponse::record(settings.list_settings());
    });
    router.describe_last().answers<std::vector<SettingOut>>();
    router.put("/api/settings/{key}", Errors::plain, [&settings](const ApiRequest& req) {
        const std::string key = req.path_text("key");
        const auto query = req.query<SettingValueQuery>();
        return ApiResponse::record(settings.set_setting(key, query.value));
    });
    router.describe_last().query<SettingValueQuery>().answers<SettingOut>().refuses(
        403, "Настройки PIN-кода меняются только через вход в приложение");
}

}  // namespace vendello::backend
