#include <map>

#include "backend/http/http_frame.h"
#include "backend/service/backend_service.h"
#include "backend/wire/stats_records.h"

namespace vendello::backend {

namespace {

// The period codes and the labels the statistics screen shows; codes match exactly.
const std::map<std::string, std::string>& period_codes() {
    static const std::map<std::string, std::string> codes = {
        {"day", "day"},           {"week", "week"},        {"month", "month"}, {"year", "year"},
        {"interval", "interval"}, {"День", "day"},         {"Неделя", "week"}, {"Месяц", "month"},
        {"Год", "year"},          {"Интервал", "interval"}};
    return codes;
}

}  // namespace

void register_stats_routes(ApiRouter& router, BackendService& service) {
    router.get("/api/stats/overview", Errors::plain, [&service](const ApiRequest&) {
        return ApiResponse::record(service.stats().stats_overview());
    });
    router.describe_last().answers<StatsOverview>();
    router.get("/api/stats/dashboard", Errors::plain, [&service](const ApiRequest& req) {
        const auto query = req.query<StatsDashboardQuery>();
        const auto code = period_codes().find(query.period);
        if (code == period_codes().end()) {
            throw HttpError(400, "Некорректный period");
        }
        return ApiResponse::record(
            service.stats().stats_dashboard(code->second, query.date_from, query.date_to));
    });
    router.describe_last().query<StatsDashboardQuery>().answers<StatsDashboard>().refuses(
        400, "Некорректный period");
}

}  // namespace vendello::backend
