#pragma once

// Statistics and reports. Each call sends exactly its request and returns the record the
// server answers with.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/api/api_client.h"
#include "backend/wire/stats_records.h"

namespace vendello::app {

// A report as the server writes it: the cells are text, whole numbers or money.
struct ReportTable {
    std::string key;
    std::string title;
    std::string description;
    std::string period;
    std::vector<std::string> columns;
    std::vector<std::vector<Json>> rows;
    // Totals named per report, and money_columns (indexes of the money columns), in the order
    // the server lists them: the workbook's "Итоги" shows them so. Read apart from the fields
    // below (StatsApi::report), as a plain Json object would sort the keys.
    nlohmann::ordered_json summary = nlohmann::ordered_json::object();

    static constexpr auto fields() {
        using backend::field;
        return std::tuple{field("key", &ReportTable::key),
                          field("title", &ReportTable::title),
                          field("description", &ReportTable::description),
                          field("period", &ReportTable::period),
                          field("columns", &ReportTable::columns),
                          field("rows", &ReportTable::rows)};
    }
};

class StatsApi {
public:
    explicit StatsApi(ApiClient& client) : m_client(client) {}

    backend::StatsOverview stats_overview();
    backend::StatsDashboard stats_dashboard(
        const std::string& period = "day",
        const std::optional<std::string>& date_from = std::nullopt,
        const std::optional<std::string>& date_to = std::nullopt);
    ReportTable report(const std::string& key,
                       const std::optional<std::string>& date_from = std::nullopt,
                       const std::optional<std::string>& date_to = std::nullopt);

private:
    ApiClient& m_client;
};

}  // namespace vendello::app
