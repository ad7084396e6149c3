/*
 * Fetches the overview, the dashboard and named reports, all with GET requests that carry no body.
 * The date bounds are optional and go into the query as the caller's text, without parsing or an
 * order check. The first two answers map to backend records, while a report maps to ReportTable,
 * whose cells stay JSON.
 */
#include "app/api/stats_api.h"

#include "app/api/api_answer.h"
#include "app/api/request_parts.h"

namespace vendello::app {

namespace {

constexpr auto kDetail = ApiClient::ErrorStyle::detail;
constexpr auto kStatus = ApiClient::ErrorStyle::status;

}  // namespace

backend::StatsOverview StatsApi::stats_overview() {
    return ask<backend::StatsOverview>(m_client, "GET", "/api/stats/overview", {}, std::nullopt,
                                       kStatus);
}

backend::StatsDashboard StatsApi::stats_dashboard(const std::string& period,
                                                  const std::optional<std::string>& date_from,
                                                  const std::optional<std::string>& date_to) {
    // The period is sent even when dates are given too, so the server receives both and decides
    // how they combine.
    ApiClient::Query query{{"period", period}};
    add_when_set(query, "date_from", date_from);
    add_when_set(query, "date_to", date_to);
    return ask<backend::StatsDashboard>(m_client, "GET", "/api/stats/dashboard", query,
                                        std::nullopt, kStatus);
}

ReportTable StatsApi::report(const std::string& key, const std::optional<std::string>& date_from,
                             const std::optional<std::string>& date_to) {
    ApiClient::Query query;
    add_when_set(query, "date_from", date_from);
    add_when_set(query, "date_to", date_to);
    // The report key selects the route, so it is passed through path_segment before it joins the
    // path. Unlike the other two reads, this one asks for kDetail errors.
    return ask<ReportTable>(m_client, "GET", "/api/reports/" + path_segment(key), query,
                            std::nullopt, kDetail);
}

}  // namespace vendello::app
