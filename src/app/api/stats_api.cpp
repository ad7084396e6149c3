#include "app/api/stats_api.h"

#include "app/api/api_answer.h"
#include "app/api/error_text.h"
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
    const std::string path = "/api/reports/" + path_segment(key);
    const std::string url = m_client.base_url() + path;
    // The summary's keys are noted in the order the parser meets them, in the same pass: an
    // ordered parse apart would read a year's rows a second time.
    std::string member;
    std::vector<std::string> order;
    const auto note_keys = [&](int depth, Json::parse_event_t event, Json& parsed) {
        if (event == Json::parse_event_t::key) {
            if (depth == 1) {
                member = parsed.get<std::string>();
            } else if (depth == 2 && member == "summary") {
                order.push_back(parsed.get<std::string>());
            }
        }
        return true;
    };
    // The text goes once parsed: a year's report is tens of megabytes of it.
    const Json answer = [&] {
        const std::string text = m_client.call_text("GET", path, query, std::nullopt, kDetail);
        return text.empty() ? Json() : Json::parse(text, note_keys, false);
    }();
    if (answer.is_discarded()) {
        throw ApiError(not_json_answer_text(url));
    }
    ReportTable out = read_answer<ReportTable>(answer, url);
    const auto summary = answer.find("summary");
    if (summary != answer.end() && summary->is_object()) {
        for (const std::string& name : order) {
            const auto entry = summary->find(name);
            // A key written twice stays where it first stood, with the value read last.
            if (entry != summary->end() && !out.summary.contains(name)) {
                out.summary[name] = *entry;
            }
        }
    }
    return out;
}

}  // namespace vendello::app
